/*
 * Turns a tap on a coin offer into a request left in two static fields of UIController; no video
 * starts and no coins are paid here. Without a ready video those fields stay untouched and a
 * localised message goes to a popup.
 */
#include "ui/ShopCoinOffer.h"

#include <string>

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "localisation/LocalizationController.h"
#include "ui/Popups.h"
#include "ui/UIController.h"

namespace
{
std::string Localised(const char* tag)
{
    if (LocalizationController* texts = LocalizationController::instance())
        return texts->GetLocalizationByTag(tag, {});
    // Without a localisation controller the tag itself becomes the text.
    return tag;
}
} // namespace

bool ShopCoinOffer::BuyCurrencyWithAd(int amount)
{
    AdsManager* ads = AdsManager::instance();
    if (!ads || !ads->IsRewardedReady())
        return false;
    UIController::m_BuyCurrencyViaAdClicked = true;
    UIController::m_BuyCurrencyViaAdAmount = amount;
    engine::Log::Info("[ShopCoinOffer] A video for " + std::to_string(amount) + " coins.");
    return true;
}

bool ShopCoinOffer::Offer()
{
    if (BuyCurrencyWithAd(m_Amount))
        return true;
    const std::string body = Localised("ad_not_ready_body"), heading = Localised("ad_not_ready_heading");
    if (m_ErrorPopup)
        m_ErrorPopup->ShowError(body, heading);
    else if (UIController* ui = UIController::instance())
        ui->ShowError(body, heading);
    return false;
}

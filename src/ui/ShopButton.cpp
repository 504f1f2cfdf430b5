/*
 * Sells a pack of boosts for coins. BuyBoosts passes the price to the currency controller together
 * with a callback that adds the boosts to counters in PlayerPrefs. A refused payment ends in an
 * error popup; a successful one refreshes the HUD, the hint buttons and the shop inventory, then
 * logs the spending to analytics.
 */
#include "ui/ShopButton.h"

#include <string>

#include "analytics/FirebaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "progress/BoostCounters.h"
#include "progress/CurrencyController.h"
#include "ui/Popups.h"
#include "ui/ShopMenu.h"
#include "ui/UIController.h"

namespace
{
// Without a localisation controller the tag itself is returned, so the popup still has text to
// show.
std::string Localised(const char* tag)
{
    if (LocalizationController* texts = LocalizationController::instance())
        return texts->GetLocalizationByTag(tag, {});
    return tag;
}

// A counter not stored yet counts as 0, so a first pack of 3 stores 3.
void AddUses(const char* key, int uses)
{
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + uses);
}
} // namespace

void ShopButton::OnEnable()
{
    if (m_CurrencyIcon)
        m_CurrencyIcon->SetActive(true);
    if (m_PriceLabel)
        m_PriceLabel->SetText(std::to_string(m_PriceInCoins));
}

bool ShopButton::BuyBoosts()
{
    CurrencyController* currency = CurrencyController::instance();
    if (!currency)
    {
        engine::Log::Error("[ShopButton] No currency controller to pay a pack with.");
        return false;
    }
    // The grant travels with the payment as a callback; nothing after this call adds the boosts,
    // so the refused path has nothing to undo.
    const bool bought = currency->BuyWithCurrency(m_PriceInCoins,
                                                  [this]
                                                  {
                                                      // m_Quantity is ordered highlight, solver, remove:
                                                      // {2, 3, 0} adds 3 solver uses and 2 highlight uses.
                                                      AddUses(BoostCounters::kSolverUses, m_Quantity[1]);
                                                      AddUses(BoostCounters::kHighlightUses, m_Quantity[0]);
                                                      AddUses(BoostCounters::kRemoveUses, m_Quantity[2]);
                                                  });
    if (!bought)
    {
        engine::Log::Info("[ShopButton] Not enough coins for a pack of " + std::to_string(m_PriceInCoins));
        // The button's own popup comes first, then the UI controller's; with neither, the refusal
        // is only logged.
        const std::string body = Localised("coin_warning_body"), heading = Localised("coin_warning_heading");
        if (m_ErrorPopup)
            m_ErrorPopup->ShowError(body, heading);
        else if (UIController* ui = UIController::instance())
            ui->ShowError(body, heading);
        else
            engine::Log::Warning("[ShopButton] Not enough coins, and no popup to say so.");
        return false;
    }

    if (UIController* ui = UIController::instance())
    {
        ui->UpdateHUDValues(false);
        // The boost buttons too: a boost bought from a level loses its empty badge at once.
        ui->UpdateHintButtonInteractability();
    }
    if (m_ShopMenu)
        m_ShopMenu->UpdateInventoryValues();

    // Takes the first quantity above zero in the order solver, highlight, remove, so {2, 3, 0} is
    // reported as "3_pack". If none is above zero, the item name and variant are both sent empty.
    std::string variant;
    for (int index : {1, 0, 2})
        if (m_Quantity[std::size_t(index)] > 0)
        {
            variant = std::to_string(m_Quantity[std::size_t(index)]) + "_pack";
            break;
        }
    FirebaseController::GALogEvent(kSpendEvent, {{"item_name", variant.empty() ? "" : "auto_move"},
                                                 {"item_variant", variant},
                                                 {"value", std::to_string(m_PriceInCoins)},
                                                 {"virtual_currency_name", "coins"}});
    return true;
}

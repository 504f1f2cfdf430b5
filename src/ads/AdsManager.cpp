/*
 * Keeps the store settings for later readers, saves the player's consent answer as 1 or 0, and
 * hides the consent dialog through a delayed call.
 */
#include "ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/UIController.h"

void AdsManager::Init(ILocalSettingsProvider& settingsProvider)
{
    // Only the address is kept, so the provider has to outlive its use here.
    _localSettingsProvider = &settingsProvider;
}

void AdsManager::DoConsent(bool consent)
{
    engine::Log::Info(std::string("Handling Consent Data. Consent ") + (consent ? "Granted" : "Denied"));
    engine::PlayerPrefs::SetInt(kKnownConsentKey, consent ? 1 : 0);
    // The dialog stays a moment after the answer.
    Invoke(
        []
        {
            // Looked up when the delay ends, not captured before, because the screen controller
            // may be gone by then.
            if (UIController* ui = UIController::instance())
                ui->HideConsentDialog();
        },
        kHideConsentDelay);
}

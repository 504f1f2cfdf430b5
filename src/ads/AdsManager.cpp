#include "ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

void AdsManager::Init(ILocalSettingsProvider& settingsProvider)
{
    _localSettingsProvider = &settingsProvider;
}

void AdsManager::DoConsent(bool consent)
{
    engine::Log::Info(std::string("Handling Consent Data. Consent ") + (consent ? "Granted" : "Denied"));
    engine::PlayerPrefs::SetInt(kKnownConsentKey, consent ? 1 : 0);
}

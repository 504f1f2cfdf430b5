#include "ads/AdsManager.h"

void AdsManager::Init(ILocalSettingsProvider& settingsProvider)
{
    _localSettingsProvider = &settingsProvider;
}

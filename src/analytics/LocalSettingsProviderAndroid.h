#pragma once
// The settings of the Android store build. The values are deployment settings, not code: they
// come from the settings file "Settings/LocalSettingsAndroid.json", a copy under the data
// folder's gamedata/ taking precedence over the packaged one. Missing values read as "".

#include <string>

#include "analytics/ILocalSettingsProvider.h"

class LocalSettingsProviderAndroid : public ILocalSettingsProvider
{
public:
    LocalSettingsProviderAndroid();
    // Reads the settings from a JSON text; used by the constructor and by tests.
    explicit LocalSettingsProviderAndroid(const std::string& settingsJson);

    std::string AppodealApiKey() const override { return m_appodealApiKey; }
    std::string KochavaApiKey() const override { return m_kochavaApiKey; }

    static constexpr const char* kSettingsName = "Settings/LocalSettingsAndroid.json";

private:
    void Read(const std::string& settingsJson);
    std::string m_appodealApiKey;
    std::string m_kochavaApiKey;
};

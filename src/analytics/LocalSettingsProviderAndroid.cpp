/*
 * Fills the two store keys once, at construction, from a JSON text. The default constructor looks
 * for that text in the override folder and then in the packaged resources; the other is given it
 * directly. Both hand it to Read, and a text that is absent or does not parse is logged and leaves
 * the keys empty, so construction still completes.
 */
#include "analytics/LocalSettingsProviderAndroid.h"

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

LocalSettingsProviderAndroid::LocalSettingsProviderAndroid()
{
    std::optional<std::string> text =
        engine::Resources::ReadFile(engine::Resources::OverrideFolder() / kSettingsName);
    if (!text)
        text = engine::Resources::LoadText(kSettingsName);
    if (!text)
    {
        engine::Log::Warning(std::string("[LocalSettingsProviderAndroid] No settings file ") + kSettingsName +
                             "; the store settings are empty.");
        return;
    }
    Read(*text);
}

LocalSettingsProviderAndroid::LocalSettingsProviderAndroid(const std::string& settingsJson)
{
    Read(settingsJson);
}

void LocalSettingsProviderAndroid::Read(const std::string& settingsJson)
{
    engine::json::Document doc;
    std::string error;
    if (!doc.Parse(settingsJson, error))
    {
        engine::Log::Error(std::string("[LocalSettingsProviderAndroid] The settings file ") + kSettingsName +
                           " cannot be read (" + error + "); the store settings are empty.");
        return;
    }
    // The two keys are read independently, so one that is absent does not keep the other from
    // being taken.
    m_appodealApiKey = engine::json::GetString(doc.root(), "AppodealApiKey").value_or("");
    m_kochavaApiKey = engine::json::GetString(doc.root(), "KochavaApiKey").value_or("");
}

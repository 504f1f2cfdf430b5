/*
 * Looks up a link address by key in a JSON resource and hands it to the platform to open. A
 * missing file, invalid JSON and a blank entry are each logged and become an empty string, so Open
 * has one case to check.
 */
#include "ui/SettingsLinks.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace SettingsLinks
{
std::string AddressIn(const std::string& json, const char* key)
{
    engine::json::Document document;
    std::string error;
    if (!document.Parse(json, error))
    {
        engine::Log::Error(std::string("SettingsLinks: ") + kFile + " is not valid JSON: " + error);
        return std::string();
    }
    // An absent key and an empty value end alike, so they share one error message.
    std::string address = engine::json::GetString(document.root(), key).value_or("");
    if (address.empty())
        engine::Log::Error(std::string("SettingsLinks: ") + kFile + " has no \"" + key + "\"");
    return address;
}

std::string Address(const char* key)
{
    const auto text = engine::Resources::LoadText(kFile);
    if (!text)
    {
        engine::Log::Error(std::string("SettingsLinks: ") + kFile + ".json is missing");
        return std::string();
    }
    return AddressIn(*text, key);
}

bool Open(const char* key)
{
    const std::string address = Address(key);
    return !address.empty() && engine::Application::OpenURL(address);
}
} // namespace SettingsLinks

#pragma once
// The pages the settings screen links to. Their addresses are deployment settings, read from
// the packaged "Settings/Links.json" (a copy in the override folder wins), never written in
// code: {"PrivacyPolicyUrl": "https://...", "TermsUrl": "https://..."}.

#include <string>

namespace SettingsLinks
{
inline constexpr const char* kFile = "Settings/Links";
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicyUrl";
inline constexpr const char* kTerms = "TermsUrl";

// The address under `key`; empty (with a logged error) when the file or the entry is missing.
std::string Address(const char* key);
// The same from a given JSON text.
std::string AddressIn(const std::string& json, const char* key);
// Opens the page in the desktop's browser; false when there is no address or it was refused.
bool Open(const char* key);

// The settings screen's two link controls.
inline bool OnPrivacyPolicyClick()
{
    return Open(kPrivacyPolicy);
}
inline bool OnTermsClick()
{
    return Open(kTerms);
}
} // namespace SettingsLinks

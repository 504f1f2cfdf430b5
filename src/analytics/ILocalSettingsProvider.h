#pragma once
// Store-specific settings the ad and attribution services need.

#include <string>

class ILocalSettingsProvider
{
public:
    virtual ~ILocalSettingsProvider() = default;
    virtual std::string AppodealApiKey() const = 0; // the ad-mediation service's app key
    virtual std::string KochavaApiKey() const = 0;  // the attribution service's app identifier
};

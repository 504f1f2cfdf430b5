#pragma once
// The main scene's advertising controller: starts the ad-mediation service once the player's
// age and consent are known and shows rewarded videos, whose closing pays the reward.
//
// No ad-mediation service is wired in yet: advertising never starts, so no rewarded video is
// ever ready and nothing is shown. The boost buttons already ask this class whether a video
// is ready, and the store settings already reach it through the container.

#include "shell/Singleton.h"

class ILocalSettingsProvider;

class AdsManager : public Singleton<AdsManager>
{
public:
    // True once advertising has been started; false while it is not (the start-up default, and
    // what the age gate leaves for players under 13).
    bool CanUseAppodeal = false;

    // Injection method: the per-store settings (the ad-mediation service's app key).
    void Init(ILocalSettingsProvider& settingsProvider);

    // Whether a rewarded video can be offered now: only once advertising has started.
    bool IsRewardedReady() const { return CanUseAppodeal; }

    ILocalSettingsProvider* settingsProvider() const { return _localSettingsProvider; }

private:
    ILocalSettingsProvider* _localSettingsProvider = nullptr;
};

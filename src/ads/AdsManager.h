#pragma once
// The main scene's advertising controller: starts the ad-mediation service once the player's
// age and consent are known and shows rewarded videos, whose closing pays the reward.
//
// No ad-mediation service is wired in yet: advertising never starts, no rewarded video is ever
// ready and none is shown, so the two events below are never raised. Their listeners are in
// place already (the game controller pays the reward when a video closes, the screen
// controller re-enables the boost buttons when one has loaded), the boost buttons ask this
// class whether a video is ready, and the store settings reach it through the container.

#include "engine/core/Event.h"
#include "shell/Singleton.h"

class ILocalSettingsProvider;

class AdsManager : public Singleton<AdsManager>
{
public:
    // True once advertising has been started; false while it is not (the start-up default, and
    // what the age gate leaves for players under 13).
    bool CanUseAppodeal = false;

    // A rewarded video was closed; true when it was watched to the end (the reward's trigger).
    engine::Event<bool> RewardedVideoClosedEvent;
    // A rewarded video has loaded; true for a precached one.
    engine::Event<bool> RewardedVideoLoadedEvent;

    // The player's last consent answer: 1 granted, 0 declined; absent until answered.
    static constexpr const char* kKnownConsentKey = "KnownConsent";

    // Seconds from the consent answer to the dialog's hiding.
    static constexpr float kHideConsentDelay = 1.5f;

    // Records the player's consent answer and hides the consent dialog shortly after. Starting advertising
    // with it arrives with the ad-mediation service; until then advertising stays off whatever the answer.
    void DoConsent(bool consent);

    // Injection method: the per-store settings (the ad-mediation service's app key).
    void Init(ILocalSettingsProvider& settingsProvider);

    // Whether a rewarded video can be offered now: only once advertising has started.
    bool IsRewardedReady() const { return CanUseAppodeal; }

    ILocalSettingsProvider* settingsProvider() const { return _localSettingsProvider; }

private:
    ILocalSettingsProvider* _localSettingsProvider = nullptr;
};

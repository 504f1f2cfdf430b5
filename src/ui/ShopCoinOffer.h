#pragma once
// A coin offer of the shop paid by watching a rewarded video: it records the request, and the
// game controller pays the coins once the video has been watched to the end. With no video to
// show it says so instead.

#include "engine/core/Component.h"

class ErrorPopup;

class ShopCoinOffer : public engine::Behaviour
{
public:
    // Scene settings.
    int m_Amount = 50;
    ErrorPopup* m_ErrorPopup = nullptr; // the screen controller's popup when unset

    // The offer's control. True when a video was asked for.
    bool Offer();

    // Records the request for `amount` coins; false, recording nothing, with no video ready.
    static bool BuyCurrencyWithAd(int amount);
};

#pragma once
// The coin balance's scene face: changes it, writes it to the store after every change and
// announces the changes by events. The balance itself is the progress store's (SaveLoad), which
// loads it and outlives the scene; this controller reads and sets that one value.

#include <functional>

#include "engine/core/Event.h"
#include "shell/Singleton.h"

class CurrencyController : public Singleton<CurrencyController>
{
public:
    int minimumReward = 15; // scene setting: lowest random reward
    int maximumReward = 20; // scene setting: highest random reward (inclusive)

    engine::Event<int> OnReceiveReward;            // amount of a random reward
    engine::Event<int> OnCompleteCurrencyPurchase; // balance after a purchase paid in coins
    engine::Event<int> OnReceiveCurrency;          // amount of a fixed gift

    static int Currency();
    // Sets the balance without writing or announcing it (the start-up load).
    static void SetCurrency(int value);
    // Adds value (negative to spend) and makes the balance durable at once.
    void ModifyCurrency(int value);
    void GiveCurrency(int amount);
    int GiveRandomCurrencyReward();
    int GiveRandomCurrencyReward(int min, int max);
    // False, changing nothing, for a negative price or one above the balance.
    bool BuyWithCurrency(int price);
    // The same purchase with its goods: `deliver` writes them to the store after the price is
    // taken, and one save then makes payment and goods durable together, so that no crash can
    // keep the one without the other.
    bool BuyWithCurrency(int price, const std::function<void()>& deliver);
};

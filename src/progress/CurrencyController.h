#pragma once
// The coin balance: held here, written to the store after every change, announced by events.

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

    // Takes over the balance the progress store loaded, whichever of the two was made first.
    void Awake() override;

    int Currency() const { return m_Currency; }
    // Sets the balance without writing or announcing it (the start-up load).
    void SetCurrency(int value);
    // Adds value (negative to spend) and makes the balance durable at once.
    void ModifyCurrency(int value);
    void GiveCurrency(int amount);
    int GiveRandomCurrencyReward();
    int GiveRandomCurrencyReward(int min, int max);
    // False, changing nothing, for a negative price or one above the balance.
    bool BuyWithCurrency(int price);

private:
    int m_Currency = 0;
};

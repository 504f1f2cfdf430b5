/*
 * Changes the coin balance held by SaveLoad and raises an event for gifts, rewards and purchases.
 * Gifts, rewards and the plain purchase go through ModifyCurrency, which stores the new balance
 * before the event is raised.
 */
#include "progress/CurrencyController.h"

#include <algorithm>
#include <climits>

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/SaveLoad.h"

int CurrencyController::Currency()
{
    return SaveLoad::Currency();
}

void CurrencyController::SetCurrency(int value)
{
    SaveLoad::SetCurrency(value);
}

void CurrencyController::ModifyCurrency(int value)
{
    // Saturate rather than wrap: a balance never flips sign through a huge gift.
    long long sum = static_cast<long long>(Currency()) + value;
    SetCurrency(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
    SaveLoad::SaveCurrency(true);
}

void CurrencyController::GiveCurrency(int amount)
{
    ModifyCurrency(amount);
    OnReceiveCurrency.Raise(amount);
}

int CurrencyController::GiveRandomCurrencyReward()
{
    return GiveRandomCurrencyReward(minimumReward, maximumReward);
}

int CurrencyController::GiveRandomCurrencyReward(int min, int max)
{
    // The upper bound of Range is exclusive, hence max + 1: 15 and 20 give 15 to 20. Equal or
    // reversed bounds give min.
    const int reward = max <= min ? min : engine::Random::Range(min, max + 1);
    ModifyCurrency(reward);
    OnReceiveReward.Raise(reward);
    return reward;
}

bool CurrencyController::BuyWithCurrency(int price)
{
    // Without the first test a negative price would add coins.
    if (price < 0 || Currency() < price)
        return false;
    ModifyCurrency(-price);
    OnCompleteCurrencyPurchase.Raise(Currency());
    return true;
}

bool CurrencyController::BuyWithCurrency(int price, const std::function<void()>& deliver)
{
    if (price < 0 || Currency() < price)
        return false;
    SetCurrency(Currency() - price);
    SaveLoad::SaveCurrency(false);
    if (deliver)
        deliver();
    engine::PlayerPrefs::Save();
    // Read again, so a change that deliver made to the balance is included.
    OnCompleteCurrencyPurchase.Raise(Currency());
    return true;
}

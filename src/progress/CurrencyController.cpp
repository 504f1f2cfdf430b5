#include "progress/CurrencyController.h"

#include <algorithm>
#include <climits>

#include "engine/core/Random.h"
#include "progress/SaveLoad.h"

void CurrencyController::Awake()
{
    m_Currency = SaveLoad::s_currency;
}

void CurrencyController::SetCurrency(int value)
{
    m_Currency = value;
    SaveLoad::s_currency = value;
}

void CurrencyController::ModifyCurrency(int value)
{
    // Saturate rather than wrap: a balance never flips sign through a huge gift.
    long long sum = static_cast<long long>(m_Currency) + value;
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
    const int reward = max <= min ? min : engine::Random::Range(min, max + 1);
    ModifyCurrency(reward);
    OnReceiveReward.Raise(reward);
    return reward;
}

bool CurrencyController::BuyWithCurrency(int price)
{
    if (price < 0 || m_Currency < price)
        return false;
    ModifyCurrency(-price);
    OnCompleteCurrencyPurchase.Raise(m_Currency);
    return true;
}

/*
 * Checks the coin balance that CurrencyController and SaveLoad share, along with the first grant
 * of boost uses. A test builds a controller in the active scene, puts a balance in through
 * PlayerPrefs or a setter, makes a change and compares memory, stored value and raised events. The
 * order of building the controller and loading the progress matters to a caller, so both orders
 * are covered. Reopening the store stands for a restart of the game.
 */
#include "progress/CurrencyController.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "progress/BoostCounters.h"
#include "progress/ProgressFixture.h"
#include "shell/InstanceController.h"

using engine::PlayerPrefs;

namespace
{
// Adds the controller's scene objects and a restart-like read of the balance to the progress
// fixture.
class CurrencyTest : public ProgressTest
{
protected:
    CurrencyController& MakeController()
    {
        // The instance registry is set up first and the currency controller goes on a child of it.
        auto& registry = engine::SceneManager::ActiveScene().CreateObject("Instances");
        registry.AddComponent<InstanceController>();
        return registry.CreateChild("Currency").AddComponent<CurrencyController>();
    }
    // The balance as a restart would find it.
    int StoredBalance()
    {
        // Reopening makes the read come from what was really stored. The fallback of -1 tells a
        // missing key from a balance of zero.
        store.Reopen();
        return PlayerPrefs::GetInt("CURRENCY", -1);
    }
};

// Collects the values of the three currency events. The handlers capture this object's address, so
// it must stay where it was built; its subscriptions end with it.
struct Recorded
{
    std::vector<int> rewards, purchases, gifts;
    std::vector<engine::Subscription> subs;
    explicit Recorded(CurrencyController& c)
    {
        subs.push_back(c.OnReceiveReward.Subscribe([this](int v) { rewards.push_back(v); }));
        subs.push_back(c.OnCompleteCurrencyPurchase.Subscribe([this](int v) { purchases.push_back(v); }));
        subs.push_back(c.OnReceiveCurrency.Subscribe([this](int v) { gifts.push_back(v); }));
    }
};
} // namespace

TEST_F(CurrencyTest, AFreshInstallationHasNoCoinsAndTheFirstBoostGrant)
{
    CurrencyController& coins = MakeController();
    SaveLoad::LoadProgress();
    EXPECT_EQ(coins.Currency(), 0);
    EXPECT_TRUE(BoostCounters::GrantFirstBoosts());
    // The grant has to save by itself, since a crash right after it could otherwise lose the
    // counters or hand them out twice.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(BoostCounters::Uses(BoostType::Automove), 2);
    EXPECT_EQ(BoostCounters::Uses(BoostType::Highlight), 5);
    EXPECT_EQ(BoostCounters::Uses(BoostType::Remove), 1);
    EXPECT_FALSE(BoostCounters::GrantFirstBoosts()); // the second start grants nothing
}

TEST_F(CurrencyTest, AStoredCounterIsNeverGrantedAgain)
{
    // A stored 0 means the uses are spent, not that they are missing, so the grant must go by
    // whether the key exists. Just the absent counter is filled, and that is enough for a true
    // result.
    PlayerPrefs::SetInt("SolverUses", 0);
    PlayerPrefs::SetInt("RemoveUses", 9);
    EXPECT_TRUE(BoostCounters::GrantFirstBoosts());
    EXPECT_EQ(PlayerPrefs::GetInt("SolverUses", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("HighlightUses", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("RemoveUses", -1), 9);
}

TEST_F(CurrencyTest, PurchasesCompareBeforeTheySubtract)
{
    struct Case
    {
        int balance, price;
        bool bought;
        int after;
    };
    // An exact balance is enough. A negative price is refused, as subtracting -5 from 50 would add
    // coins, and a price of 0 counts as a purchase that leaves 50.
    const Case cases[] = {{100, 100, true, 0}, {99, 100, false, 99}, {50, -5, false, 50}, {50, 0, true, 50}};
    CurrencyController& coins = MakeController();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
        coins.SetCurrency(c.balance);
        Recorded events(coins);
        EXPECT_EQ(coins.BuyWithCurrency(c.price), c.bought);
        EXPECT_EQ(coins.Currency(), c.after);
        // The purchase event carries the balance left afterwards, not the price; a refused
        // purchase raises none.
        EXPECT_EQ(events.purchases, c.bought ? std::vector<int>{c.after} : std::vector<int>{});
    }
}

TEST_F(CurrencyTest, EveryChangeButTheStartUpLoadIsDurableAtOnceAndAnnounced)
{
    PlayerPrefs::SetInt("CURRENCY", 30);
    CurrencyController& coins = MakeController();
    SaveLoad::LoadProgress();
    EXPECT_EQ(coins.Currency(), 30);
    EXPECT_EQ(SaveLoad::Currency(), 30);
    Recorded events(coins);

    coins.SetCurrency(31); // the load's path: no write, no event
    // Memory now holds 31 while the store keeps 30, so the next change shows which of the two it
    // builds on.
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENCY"), 30);
    coins.GiveCurrency(20);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // 31 + 20 = 51, counted from the balance in memory. The gift event below carries the amount
    // given, 20.
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENCY"), 51);
    // This change is stored too, but it adds nothing to the gifts, purchases or rewards recorded
    // here.
    coins.ModifyCurrency(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENCY"), 50);
    EXPECT_TRUE(coins.BuyWithCurrency(10));
    EXPECT_EQ(events.gifts, std::vector<int>{20});
    EXPECT_EQ(events.purchases, std::vector<int>{40});
    EXPECT_TRUE(events.rewards.empty());
    EXPECT_EQ(StoredBalance(), 40);
}

TEST_F(CurrencyTest, TheRandomRewardCoversBothEndsOfItsRange)
{
    CurrencyController& coins = MakeController();
    Recorded events(coins);
    // A fixed seed makes the draws repeatable. With 120 draws over six values, each one is
    // expected to turn up about 20 times.
    engine::Random::Seed(7);
    std::set<int> seen;
    int total = 0;
    for (int i = 0; i < 120; ++i)
    {
        int r = coins.GiveRandomCurrencyReward();
        seen.insert(r);
        total += r;
    }
    EXPECT_EQ(seen, (std::set<int>{15, 16, 17, 18, 19, 20}));
    // The returned amount must be the amount really added, so the sum of the returns equals the
    // balance.
    EXPECT_EQ(coins.Currency(), total);
    EXPECT_EQ(events.rewards.size(), 120u);
    EXPECT_EQ(StoredBalance(), total);
}

TEST_F(CurrencyTest, AControllerMadeAfterTheLoadTakesTheLoadedBalance)
{
    PlayerPrefs::SetInt("CURRENCY", 75);
    SaveLoad::LoadProgress(); // no controller yet
    CurrencyController& coins = MakeController();
    // The controller has to pick up 75 when it is created, because no later load will hand it
    // over.
    EXPECT_EQ(coins.Currency(), 75);
    coins.GiveCurrency(5);
    EXPECT_EQ(SaveLoad::Currency(), 80);
}

TEST_F(CurrencyTest, AControllerMadeBeforeTheLoadSeesTheLoadedBalanceAndBothSidesShareEveryChange)
{
    CurrencyController& coins = MakeController();
    PlayerPrefs::SetInt("CURRENCY", 40);
    SaveLoad::LoadProgress();
    EXPECT_EQ(coins.Currency(), 40);
    coins.BuyWithCurrency(15);
    EXPECT_EQ(SaveLoad::Currency(), 25);
    SaveLoad::SetCurrency(12);
    // Writing on the SaveLoad side must reach the controller without another load; a private copy
    // would still say 25 and allow the purchase below.
    EXPECT_EQ(coins.Currency(), 12);
    EXPECT_FALSE(coins.BuyWithCurrency(13)) << "the controller judges the balance it shares";
}

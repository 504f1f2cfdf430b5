// The shop: the tab a shop opens on and the tab changes, the inventory labels, and buying a
// pack (payment and goods durable together, the HUD and the boost badges refreshed at once,
// the spend event, the coin warning).
#include "play/BoostFixture.h"

#include <sqlite3.h>

#include <optional>

#include "engine/anim/Animator.h"
#include "engine/storage/TempStore.h"
#include "play/TouchController.h"
#include "progress/SaveLoad.h"
#include "ui/Popups.h"
#include "ui/ScrollviewController.h"
#include "ui/ShopButton.h"
#include "ui/ShopCoinOffer.h"
#include "ui/ShopMenu.h"

using boosttest::BoostTest;
using namespace boosttest;

namespace
{
// The tests run a real shop menu, scroller and pack on top of the boost fixture's game, so that
// one purchase can be followed from the coin counter through the boost uses to the labels, the
// badge, the captured event and the file. SetUp wires these by hand; SetCoins and the fixture's
// SetUses put the starting amounts in place before the shop is shown or a pack bought. Param reads
// one event parameter and OnDisk reads the stored value past the running program.
std::string Param(const CapturedEvent& e, const std::string& name)
{
    auto it = e.parameters.find(name);
    // Parameters have to be strings, numbers included: std::get throws on another type and fails
    // the test.
    return it == e.parameters.end() ? "<absent>" : std::get<std::string>(it->second);
}

// The value as the file holds it, read by a connection of its own: what survives a kill.
std::optional<long long> OnDisk(const std::filesystem::path& file, const std::string& key)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // SQLite can hand out a connection even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<long long> value;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK)
    {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // An absent key yields no row and leaves the value empty, which equals no number in a
        // comparison.
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
    }
    // The statement goes before its connection, because sqlite3_close refuses while one is open.
    // Finalizing null, after a failed prepare, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}
} // namespace

struct ShopTest : BoostTest
{
    void SetUp() override
    {
        BoostTest::SetUp();
        engine::GameObject& root = scene().CreateObject("Shop");
        // Inactive until a test calls Show, so the menu first opens with its labels, tabs and
        // scroller wired.
        root.SetActive(false);
        shop = &root.AddComponent<ShopMenu>();
        auto label = [&](const char* key)
        {
            engine::Text& text = root.CreateChild(std::string(key) + " label").AddComponent<engine::Text>();
            // A placeholder that shows whether the shop wrote to the label or left it alone.
            text.SetText("scene text");
            shop->m_ShopInventory.push_back({key, &text, 0});
            return &text;
        };
        coinsLabel = label("CURRENCY");
        solveLabel = label(SOLVE);
        neverLabel = label("NeverWrittenUses");
        shop->m_BoostTab =
            &root.CreateChild("Boost tab").AddComponent<engine::Animator>(ShopMenu::MakeTabController());
        shop->m_CurrencyTab =
            &root.CreateChild("Coin tab").AddComponent<engine::Animator>(ShopMenu::MakeTabController());
        scroller = &root.CreateChild("Pages").AddComponent<ScrollviewController>();
        scroller->m_GameMenu = ScrollviewController::GameMenu::Shop;
        scroller->m_ShopMenu = shop;
        shop->m_ScrollviewController = scroller;

        engine::GameObject& popupObject = scene().CreateObject("Error");
        // Starts hidden, so an active popup in a test means that something raised it.
        popupObject.SetActive(false);
        popup = &popupObject.AddComponent<ErrorPopup>();
        popup->m_TitleText = &popupObject.CreateChild("Title").AddComponent<engine::Text>();
        popup->m_BodyText = &popupObject.CreateChild("Body").AddComponent<engine::Text>();

        pack = &root.CreateChild("Pack").AddComponent<ShopButton>();
        pack->m_PriceInCoins = 100;
        // The order is highlight, auto-solve, remove: this pack holds five highlights.
        pack->m_Quantity = {5, 0, 0};
        pack->m_ErrorPopup = popup;
        pack->m_ShopMenu = shop;
    }
    void TearDown() override
    {
        ShopMenu::s_Origin.clear();
        BoostTest::TearDown();
    }
    void SetCoins(int coins)
    {
        CurrencyController::SetCurrency(coins);
        // The labels show stored values, so setting the counter in memory is not enough.
        SaveLoad::SaveCurrency(true);
    }

    ShopMenu* shop = nullptr;
    ScrollviewController* scroller = nullptr;
    ErrorPopup* popup = nullptr;
    ShopButton* pack = nullptr;
    engine::Text *coinsLabel = nullptr, *solveLabel = nullptr, *neverLabel = nullptr;
};

TEST_F(ShopTest, EachOriginOpensItsTabAndPage)
{
    struct Case
    {
        const char* from;
        ShopMenu::LastSelected tab;
        float page;
    };
    for (const Case& c : {Case{"MainScreenClick", ShopMenu::LastSelected::Boosts, 0.0f},
                          Case{"LevelScreenClick", ShopMenu::LastSelected::Boosts, 0.0f},
                          Case{"CurrencyClick", ShopMenu::LastSelected::Coins, 1.0f}})
    {
        shop->Show(c.from);
        Frame(3); // the scroller places itself two frames after showing
        EXPECT_EQ(shop->m_LastSelected, c.tab) << c.from;
        const bool coins = c.tab == ShopMenu::LastSelected::Coins;
        // Opening puts the tabs straight into a steady state; the turning states belong to a tab
        // change.
        EXPECT_EQ(shop->m_CurrencyTab->currentState(), coins ? ShopMenu::kTabOn : ShopMenu::kTabOff)
            << c.from;
        EXPECT_EQ(shop->m_BoostTab->currentState(), coins ? ShopMenu::kTabOff : ShopMenu::kTabOn) << c.from;
        EXPECT_FLOAT_EQ(scroller->Position(), c.page) << c.from;
    }
    // Opened again while open (the coin counter over the shop): the new origin's tab and page.
    shop->Show("MainScreenClick");
    Frame(3);
    EXPECT_EQ(shop->m_LastSelected, ShopMenu::LastSelected::Boosts);
    EXPECT_FLOAT_EQ(scroller->Position(), 0.0f);
}

TEST_F(ShopTest, ATabChangeScrollsOnePageAndTheSameTabChangesNothing)
{
    shop->Show("MainScreenClick");
    Frame(3);
    // Tab 1 is Boosts and tab 2 is Coins.
    shop->SelectTab(1); // already selected
    EXPECT_FALSE(scroller->Moving());
    EXPECT_EQ(shop->m_BoostTab->currentState(), ShopMenu::kTabOn);

    shop->SelectTab(2);
    EXPECT_EQ(shop->m_CurrencyTab->currentState(), ShopMenu::kTabTurningOn);
    EXPECT_EQ(shop->m_BoostTab->currentState(), ShopMenu::kTabTurningOff);
    // Enough time for both the page slide and the tab animation to end.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(scroller->Position(), 1.0f);
    EXPECT_EQ(shop->m_LastSelected, ShopMenu::LastSelected::Coins);
    EXPECT_EQ(shop->m_CurrencyTab->currentState(), ShopMenu::kTabOn)
        << "the turning state ends in the steady one";

    // A tap on the other tab half-way through a change still ends on a page.
    shop->SelectTab(1);
    // Three frames are 0.05 s, so the way back is still running when the other tab is tapped. The
    // end has to be exactly 1, not a spot half-way or past the page.
    Frame(3);
    shop->SelectTab(2);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(scroller->Position(), 1.0f);
    EXPECT_EQ(shop->m_LastSelected, ShopMenu::LastSelected::Coins);
}

TEST_F(ShopTest, TheLabelsShowStoredValuesAndKeepTheirTextForAbsentKeys)
{
    SetCoins(340);
    SetUses(SOLVE, 7);
    shop->Show("MainScreenClick");
    EXPECT_EQ(coinsLabel->text(), "340");
    EXPECT_EQ(solveLabel->text(), "7");
    EXPECT_EQ(neverLabel->text(), "scene text");
    // Coins paid through the game controller refresh the open shop.
    game().m_ShopMenu = shop;
    // Set by hand here, as an accepted coin offer would leave them; the finished video then pays
    // 340 + 60 = 400.
    UIController::m_BuyCurrencyViaAdClicked = true;
    UIController::m_BuyCurrencyViaAdAmount = 60;
    game().AfterRewardedFinish(true);
    EXPECT_EQ(coinsLabel->text(), "400");
}

TEST_F(ShopTest, APackIsBoughtWithExactlyItsPriceAndRefreshesTheBadgeAtOnce)
{
    SetCoins(100);
    SetUses(SOLVE, 2);
    SetUses(HIGHLIGHT, 0);
    SetUses(REMOVE, 1);
    // Brings the badge up to date with the empty highlight count, so that its change after the
    // purchase is visible.
    ui->UpdateHintButtonInteractability();
    ASSERT_TRUE(ui->m_HighlightShopButton->activeSelf()) << "the empty boost leads to the shop";
    shop->Show("LevelScreenClick");

    ASSERT_TRUE(pack->BuyBoosts());
    // A balance equal to the price is enough: 100 - 100 = 0.
    EXPECT_EQ(CurrencyController::Currency(), 0);
    EXPECT_EQ(Uses(HIGHLIGHT), 5);
    EXPECT_EQ(Uses(SOLVE), 2);
    EXPECT_EQ(Uses(REMOVE), 1);
    EXPECT_FALSE(ui->m_HighlightShopButton->activeSelf()) << "the badge no longer leads to the shop";
    EXPECT_EQ(ui->m_HighlightUseCounterText->text(), "5");
    EXPECT_EQ(coinsLabel->text(), "0");
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // One purchase sends exactly one event, with the price as its value.
    ASSERT_EQ(sink->events.size(), 1u);
    const CapturedEvent& spend = sink->events[0];
    EXPECT_EQ(spend.name, "spend_virtual_currency");
    EXPECT_EQ(Param(spend, "item_name"), "auto_move");
    EXPECT_EQ(Param(spend, "item_variant"), "5_pack");
    EXPECT_EQ(Param(spend, "value"), "100");
    EXPECT_EQ(Param(spend, "virtual_currency_name"), "coins");
}

TEST_F(ShopTest, TheVariantNamesTheFirstPositiveQuantityInTheOrderSolveHighlightRemove)
{
    struct Case
    {
        std::array<int, 3> quantity; // highlight, auto-solve, remove
        const char* name;
        const char* variant;
    };
    // The variant takes the auto-solve count before the highlight count although highlight comes
    // first in the array: {5, 3, 1} gives 3_pack. The item name is the same whichever boost is
    // found, and a pack with nothing in it is still sold, with both texts empty.
    for (const Case& c : {Case{{5, 3, 1}, "auto_move", "3_pack"}, Case{{0, 0, 2}, "auto_move", "2_pack"},
                          Case{{0, 0, 0}, "", ""}})
    {
        // Each round pays 10, so the coins are filled up again before it.
        SetCoins(10);
        pack->m_PriceInCoins = 10;
        pack->m_Quantity = c.quantity;
        sink->events.clear();
        ASSERT_TRUE(pack->BuyBoosts());
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(Param(sink->events[0], "item_name"), c.name) << c.variant;
        EXPECT_EQ(Param(sink->events[0], "item_variant"), c.variant);
    }
}

TEST_F(ShopTest, TooFewCoinsOrANegativePriceChangeNothingAndShowTheWarning)
{
    struct Case
    {
        int coins, price;
    };
    // One coin short, no coins at all, and a negative price. A check for enough coins alone would
    // let 50 pass against -5, and paying would then add 5.
    for (const Case& c : {Case{99, 100}, Case{0, 1}, Case{50, -5}})
    {
        SetCoins(c.coins);
        SetUses(HIGHLIGHT, 0);
        pack->m_PriceInCoins = c.price;
        // Hidden again each round, so that the warning seen below belongs to this attempt.
        popup->gameObject().SetActive(false);
        sink->events.clear();
        EXPECT_FALSE(pack->BuyBoosts()) << c.price;
        EXPECT_EQ(CurrencyController::Currency(), c.coins);
        EXPECT_EQ(Uses(HIGHLIGHT), 0);
        EXPECT_TRUE(sink->events.empty());
        EXPECT_TRUE(popup->gameObject().activeSelf());
        // No localisation controller in this scene: the tags stand in for the texts.
        EXPECT_EQ(popup->m_TitleText->text(), "coin_warning_heading");
        EXPECT_EQ(popup->m_BodyText->text(), "coin_warning_body");
    }
}

TEST_F(ShopTest, PaymentAndGoodsAreOnDiskTogetherRightAfterAPurchase)
{
    // Made before the first write, so the amounts below go to its file.
    testing_support::TempStore store;
    SetCoins(250);
    SetUses(HIGHLIGHT, 1);
    engine::PlayerPrefs::Save();
    // Confirms that the second connection reads this store before its later values are trusted.
    ASSERT_EQ(OnDisk(store.file(), "CURRENCY"), 250);

    ASSERT_TRUE(pack->BuyBoosts());
    // Nothing more is saved: a kill now keeps what the file holds.
    EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges());
    // 250 - 100 coins and 1 + 5 highlights, with no Save called here after the purchase: the
    // payment and the goods were written by the purchase itself.
    EXPECT_EQ(OnDisk(store.file(), "CURRENCY"), 150);
    EXPECT_EQ(OnDisk(store.file(), HIGHLIGHT), 6);
}

TEST_F(ShopTest, WhileTheShopIsOpenTheBoardTakesNoNewTouchAndTheClockStands)
{
    Load(FIVE_MOVES);
    shop->Show("LevelScreenClick");
    const float before = GameController::levelTimer;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(GameController::levelTimer, before);
    EXPECT_TRUE(TouchController::m_BoardCovered);

    // Hiding the shop has to uncover the board at once, before a frame is stepped.
    shop->gameObject().SetActive(false);
    EXPECT_FALSE(TouchController::m_BoardCovered);
    Seconds(1.0f);
    // Slightly less than the full second is asked for, which leaves room for a few frames at the
    // restart.
    EXPECT_GT(GameController::levelTimer, before + 0.9f);
}

TEST_F(ShopTest, ACoinOfferAsksForAVideoOnlyWhenOneIsReadyAndPaysAfterIt)
{
    ShopCoinOffer& offer = shop->gameObject().CreateChild("Offer").AddComponent<ShopCoinOffer>();
    offer.m_Amount = 80;
    offer.m_ErrorPopup = popup;
    SetCoins(5);

    SetRewardedReady(false);
    // Without a video the offer must not leave the pending flag set, or a later rewarded video
    // could pay out these coins.
    EXPECT_FALSE(offer.Offer());
    EXPECT_FALSE(UIController::m_BuyCurrencyViaAdClicked);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->m_TitleText->text(), "ad_not_ready_heading");

    popup->gameObject().SetActive(false);
    SetRewardedReady(true);
    EXPECT_TRUE(offer.Offer());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Stands for the video watched to its end; only now are the coins paid, 5 + 80 = 85.
    game().AfterRewardedFinish(true);
    EXPECT_EQ(CurrencyController::Currency(), 85);
}

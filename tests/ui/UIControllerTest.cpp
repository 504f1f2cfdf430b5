// The screen controller's side of the boosts: what a click spends and reports, the first grant
// of the stocks, the counters and shop buttons, the enabling rules and the coins of a video.
#include "play/BoostFixture.h"

#include <functional>

using boosttest::BoostTest;
using namespace boosttest;

namespace
{
// Gives the token name an event carries, or an empty string if the parameter is absent. A value of
// another type than string makes std::get throw, which fails the test.
std::string Token(const CapturedEvent& e)
{
    auto it = e.parameters.find("hint_purchase_type");
    return it == e.parameters.end() ? "" : std::get<std::string>(it->second);
}
} // namespace

TEST_F(BoostTest, AFreshInstallationIsGrantedTwoFiveAndOneUses)
{
    EXPECT_EQ(Uses(SOLVE), 2);
    EXPECT_EQ(Uses(HIGHLIGHT), 5);
    EXPECT_EQ(Uses(REMOVE), 1);
}

TEST_F(BoostTest, EachClickSpendsItsOwnTokenAndReportsItOrReportsNothingWithoutOne)
{
    Load(FIVE_MOVES);
    struct Case
    {
        std::function<void()> click;
        const char* key;
        HintTypes type;
        const char* token;
    };
    const Case cases[] = {
        {[this] { ui->HintButtonClick(); }, SOLVE, HintTypes::Solve, "solver_use_token"},
        {[this] { ui->HighlightHintButtonClick(); }, HIGHLIGHT, HintTypes::Highlight, "highlight_use_token"},
        {[this] { ui->RemoveHintButtonClick(); }, REMOVE, HintTypes::Remove, "remove_use_token"}};
    for (const Case& c : cases)
    {
        // All three stocks start each round at 4, so a 3 afterwards shows which one was spent and
        // a 4 shows that the others were left alone.
        for (const char* key : {SOLVE, HIGHLIGHT, REMOVE})
            SetUses(key, 4);
        sink->events.clear();
        c.click();
        EXPECT_EQ(UIController::m_HintType, c.type) << c.token;
        EXPECT_EQ(AnalyticsController::hintShowFrom, "ButtonClick");
        // This compares pointers, not text, so both sides must come from the same named constants.
        for (const char* key : {SOLVE, HIGHLIGHT, REMOVE})
            EXPECT_EQ(Uses(key), key == c.key ? 3 : 4) << c.token << " / " << key;
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].name, "used_hint");
        EXPECT_EQ(Token(sink->events[0]), c.token);
        Seconds(3.0f); // let an automatic move finish

        // Without a token: nothing is granted, the event goes without its parameter, and the
        // buttons stay off until a boost ends or a video becomes ready.
        SetUses(c.key, 0);
        // Board and move count are taken after the paid boost has finished; any later difference
        // would come from the click without a token.
        const BoardGrid before = board().cells;
        const int movesBefore = GameController::m_MovesTaken;
        sink->events.clear();
        c.click();
        Seconds(0.5f);
        EXPECT_EQ(Uses(c.key), 0);
        EXPECT_EQ(board().cells, before) << c.token;
        EXPECT_EQ(GameController::m_MovesTaken, movesBefore) << c.token;
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].name, "used_hint");
        EXPECT_TRUE(sink->events[0].parameters.empty());
        EXPECT_TRUE(ui->boostIsActive());
        EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false})) << c.token;
        // The refused click left the boost marked active. Both the mark and the changed board are
        // reset here, so the next case starts like the first.
        ui->SetBoostInteractState(true);
        Load(FIVE_MOVES);
    }
}

TEST_F(BoostTest, TheFirstGrantLeavesAStoredCounterAloneWhateverItsValue)
{
    // The grant goes by whether the key exists, not by its value: a stored 0 stays 0 and a 7 stays
    // 7, while the deleted key gets its 5 again.
    SetUses(SOLVE, 0);
    engine::PlayerPrefs::DeleteKey(HIGHLIGHT);
    SetUses(REMOVE, 7);
    // A second screen controller starting, as after a scene reload.
    engine::GameObject& again = scene().CreateObject("UIController again");
    again.AddComponent<UIController>();
    Frame();
    EXPECT_EQ(Uses(SOLVE), 0);
    EXPECT_EQ(Uses(HIGHLIGHT), 5);
    EXPECT_EQ(Uses(REMOVE), 7);
}

TEST_F(BoostTest, TheEnablingRuleFollowsTheStockAndAReadyVideo)
{
    struct Case
    {
        int solve, highlight, remove;
        bool videoReady;
        std::vector<bool> expected;
    };
    // A ready video turns on all three buttons whatever the stock. Without one each button needs
    // its own stock above zero, and -3 counts as empty.
    const Case cases[] = {
        {2, 5, 1, false, {true, true, true}},    {0, 5, 0, false, {false, true, false}},
        {0, 0, 0, false, {false, false, false}}, {0, 0, 0, true, {true, true, true}},
        {-3, 1, 0, false, {false, true, false}},
    };
    for (const Case& c : cases)
    {
        SetUses(SOLVE, c.solve);
        SetUses(HIGHLIGHT, c.highlight);
        SetUses(REMOVE, c.remove);
        SetRewardedReady(c.videoReady);
        ui->SetBoostInteractState(true);
        EXPECT_EQ(Interactable(), c.expected) << c.solve << c.highlight << c.remove << c.videoReady;
        ui->SetBoostInteractState(false);
        EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false}));
        Seconds(0.1f); // fixed steps while a boost is active change nothing
        EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false}));
    }
}

TEST_F(BoostTest, TheFixedStepOnlyEverEnablesAndOnlyWhileNoBoostRuns)
{
    // The stocks are still those of the first grant, 2, 5 and 1, so this call turns all three on.
    ui->SetBoostInteractState(true);
    SetUses(SOLVE, 0);
    SetUses(HIGHLIGHT, 0);
    Seconds(0.1f);
    // A button that was on stays on though its stock ran out: disabling is the boosts' business.
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));

    // Unlike the fixed step, this call also switches off: with stocks of 0, 0 and 1 only the
    // remove button stays on.
    ui->SetBoostInteractState(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, true}));
    SetUses(HIGHLIGHT, 2); // bought in the shop
    Seconds(0.1f);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true, true}));
    SetRewardedReady(true);
    Seconds(0.1f);
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
}

TEST_F(BoostTest, CountersShowTheStockAndAnEmptyStockShowsTheShopButton)
{
    SetUses(SOLVE, 3);
    SetUses(HIGHLIGHT, 0);
    // A missing key is treated like a stock of 0, so the shop button shows for it as well.
    engine::PlayerPrefs::DeleteKey(REMOVE);
    ui->UpdateHintButtonInteractability();
    EXPECT_EQ(ui->solverUseCounterText->text(), "3");
    EXPECT_FALSE(ui->m_HintShopButton->activeSelf());
    EXPECT_TRUE(ui->m_HighlightShopButton->activeSelf());
    EXPECT_TRUE(ui->m_RemoveShopButton->activeSelf());

    // A spent token shows after the grant.
    Load(FIVE_MOVES);
    SetUses(HIGHLIGHT, 2);
    ui->HighlightHintButtonClick();
    EXPECT_EQ(ui->m_HighlightUseCounterText->text(), "1");
    EXPECT_FALSE(ui->m_HighlightShopButton->activeSelf());
}

TEST_F(BoostTest, HintActivateGrantsTheBoostWithoutSpendingAndNeverGivesBackWhatWasNotPaid)
{
    // A solve paid with a token that found moves to play leaves its flag set behind it.
    Load(FIVE_MOVES);
    SetUses(SOLVE, 2);
    ui->HintButtonClick();
    Seconds(2.0f);
    ASSERT_EQ(Uses(SOLVE), 1);
    ASSERT_TRUE(UIController::m_HintUsesUpdated);

    // The flag from the paid solve is still set. If this free grant were taken for a paid one, a
    // refund would raise the stock to 2; it must stay at 1.
    Load(CLEAR);
    ui->HintActivate();
    Seconds(0.5f);
    EXPECT_EQ(Uses(SOLVE), 1);
    EXPECT_TRUE(field.exitGuide->guidesOn());

    Load(FIVE_MOVES);
    // HintActivate takes the boost to run from this static; the call before it used the Solve left
    // by the click. The remove then makes one move while its stock stays at 1.
    UIController::m_HintType = HintTypes::Remove;
    ui->HintActivate();
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_EQ(Uses(REMOVE), 1);
}

TEST_F(BoostTest, AFinishedVideoWatchedForCoinsPaysThemAndRunsNoBoost)
{
    Load(FIVE_MOVES);
    const BoardGrid before = board().cells;
    int received = 0;
    engine::Subscription s = currency->OnReceiveCurrency.Subscribe([&](int amount) { received += amount; });

    // This flag sends a finished video to the coins instead of to a boost, and paying clears it.
    UIController::m_BuyCurrencyViaAdClicked = true;
    game().AfterRewardedFinish(true);
    EXPECT_EQ(currency->Currency(), 50);
    EXPECT_EQ(received, 50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CURRENCY", 0), 50);
    EXPECT_FALSE(UIController::m_BuyCurrencyViaAdClicked);
    // Gives a boost started by mistake time to change the board before it is compared.
    Seconds(1.0f);
    EXPECT_EQ(board().cells, before);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
}

TEST_F(BoostTest, AVideoClosedEarlyPaysNothingAndTheNextBoostRunsAsBought)
{
    Load(FIVE_MOVES);
    UIController::m_BuyCurrencyViaAdClicked = true;
    game().AfterRewardedFinish(false);
    EXPECT_EQ(currency->Currency(), 0);
    EXPECT_EQ(GameController::m_MovesTaken, 0);

    // If the flag outlived the closed video, this purchase could be taken for a coin reward.
    // Instead the stock goes from 1 to 0, one move is made and the balance stays 0.
    SetUses(REMOVE, 1);
    ui->RemoveHintButtonClick();
    EXPECT_EQ(Uses(REMOVE), 0);
    EXPECT_EQ(GameController::m_MovesTaken, 1) << "the remove ran";
    EXPECT_EQ(currency->Currency(), 0) << "no coins for a video not watched";
}

TEST_F(BoostTest, TheHudCountsEveryMoveAndShowsTheBalanceAfterCoinsArrive)
{
    engine::GameObject& hud = scene().CreateObject("HUD");
    // The two labels must be assigned before the first HUD update, which writes to them.
    ui->m_MovesValueText = &hud.CreateChild("Moves").AddComponent<engine::Text>();
    ui->m_CurrencyValueText = &hud.CreateChild("Coins").AddComponent<engine::Text>();
    Load(FIVE_MOVES);
    ui->UpdateHUDValues(true);
    EXPECT_EQ(ui->m_MovesValueText->text(), "0");
    EXPECT_EQ(ui->m_CurrencyValueText->text(), "0");

    SetUses(REMOVE, 1);
    ui->RemoveHintButtonClick(); // a removal counts as a move
    EXPECT_EQ(ui->m_MovesValueText->text(), "1");

    UIController::m_BuyCurrencyViaAdClicked = true;
    // No separate HUD update is called: the payment itself refreshes the balance to 50. The move
    // count stays at 1 because no boost ran.
    game().AfterRewardedFinish(true);
    EXPECT_EQ(ui->m_CurrencyValueText->text(), "50");
    EXPECT_EQ(ui->m_MovesValueText->text(), "1");
}

TEST_F(BoostTest, TheAdManagersVideoEventsPayTheRewardAndReEnableTheButtons)
{
    Load(FIVE_MOVES);
    UIController::m_BuyCurrencyViaAdClicked = true;
    // Raising the event instead of calling the game directly also checks that the game is
    // subscribed to the ad manager.
    ads->RewardedVideoClosedEvent.Raise(false);
    EXPECT_EQ(currency->Currency(), 0) << "a video closed early pays nothing";
    // Set again so that the second result does not depend on what the early close did to the flag.
    UIController::m_BuyCurrencyViaAdClicked = true;
    ads->RewardedVideoClosedEvent.Raise(true);
    EXPECT_EQ(currency->Currency(), 50);

    SetUses(SOLVE, 0);
    SetUses(HIGHLIGHT, 1);
    SetUses(REMOVE, 0);
    ui->SetBoostInteractState(false);
    // The event ends the active boost and applies the enabling rule anew. Its argument alone does
    // not count as a ready video: with stocks of 0, 1 and 0 only the highlight button comes on.
    ads->RewardedVideoLoadedEvent.Raise(true);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(ui->boostIsActive());
}

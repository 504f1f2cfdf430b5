// The paged level select and the shop's pages: paging with stage and difficulty wrapping, the
// carousel of three panels, the stage a first show opens on, page changes of a fixed short
// time, the shop's pages and tabs, and the drag that pages.
#include "play/PlayFixtures.h"

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/SaveLoad.h"
#include "ui/ScrollviewController.h"
#include "ui/ScrollviewPassthrough.h"
#include "ui/ShopMenu.h"

using playtest::EngineTest;

namespace
{
// The tests build a paged screen from bare objects, start page changes or drags on it and step the
// runtime frame by frame, checking the state both on the way and at rest. LevelSelect makes the
// three-panel screen and leaves its content and arrow button in the fixture; RunChange steps time
// until the controller stands still, and MiddleContainer tells which panel the carousel has put in
// the centre. The last stage and difficulty have to be in PlayerPrefs before LevelSelect runs,
// because the first show reads them. A test that builds several screens destroys each and steps a
// frame before the next.
struct ScrollviewTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        // The progress and the flag below are static and outlive a test, so each test starts from
        // an emptied table and a fresh load.
        SaveLoad::progress.Clear();
        SaveLoad::LoadProgress();
        ScrollviewController::m_StartFromLevelSelect = false;
    }
    void TearDown() override
    {
        SaveLoad::progress.Clear();
        ShopMenu::s_Origin.clear();
        EngineTest::TearDown();
    }

    // Three panels in the content, panel i holding button container i with four buttons.
    ScrollviewController& LevelSelect()
    {
        engine::GameObject& root = scene().CreateObject("Paged select");
        // Kept inactive while the references are wired, so the first show at SetActive(true) finds
        // panels, texts, fills and buttons in place.
        root.SetActive(false);
        content = &root.CreateChild("Content");
        ScrollviewController& s = root.AddComponent<ScrollviewController>();
        s.m_VerticalContentContainer = content;
        for (int i = 0; i < 3; ++i)
        {
            engine::GameObject& panel = content->CreateChild("Panel " + std::to_string(i));
            engine::GameObject& buttons = panel.CreateChild("Buttons");
            for (int b = 0; b < 4; ++b)
                buttons.CreateChild("Level " + std::to_string(b + 1));
            // The index in this list stays with its panel, while the order of the content's
            // children changes as the carousel turns. MiddleContainer relies on that difference.
            s.m_LevelButtonContainers.push_back(&buttons);
        }
        s.m_StageText = &root.CreateChild("Stage").AddComponent<engine::Text>();
        s.m_DifficultyHeading = &root.CreateChild("Difficulty").AddComponent<engine::Text>();
        s.m_StageProgress = &root.CreateChild("Stage fill").AddComponent<engine::Image>();
        s.m_DifficultyProgress = &root.CreateChild("Difficulty fill").AddComponent<engine::Image>();
        arrow = &root.CreateChild("Arrow").AddComponent<engine::Button>();
        s.m_Buttons.push_back(arrow);
        root.SetActive(true);
        // The scroller places itself two frames after showing, so after the third it rests and a
        // test can page at once.
        Frame(3);
        return s;
    }
    // The container of the panel in the middle of the content.
    int MiddleContainer(const ScrollviewController& s) const
    {
        // Child 1 is the centre whichever panel stands there; the panel is recognised by its first
        // child, the Buttons object registered as its container.
        engine::GameObject* middle = content->children()[1];
        for (int i = 0; i < 3; ++i)
            if (s.m_LevelButtonContainers[std::size_t(i)] == middle->children()[0])
                return i;
        // No container has this index, so a comparison with ShownContainer() fails instead of
        // passing by chance.
        return -1;
    }
    void Frame(int n = 1, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Get().Step(dt);
    }
    // Frames at `dt` until the change ends; the seconds it took.
    float RunChange(ScrollviewController& s, float dt = 1.0f / 60.0f)
    {
        float seconds = 0.0f;
        // The cap of five seconds turns a change that never ends into a failed expectation instead
        // of a hanging test. The result counts whole frames, so it can exceed the true length by
        // up to one dt.
        while (s.Moving() && seconds < 5.0f)
        {
            Frame(1, dt);
            seconds += dt;
        }
        return seconds;
    }

    engine::GameObject* content = nullptr;
    engine::Button* arrow = nullptr;
};
} // namespace

TEST_F(ScrollviewTest, PagingWrapsOverTheStagesAndTheDifficulties)
{
    struct Case
    {
        const char* name;
        Difficult startDifficulty;
        int startStage;
        // Null means the case scrolls by one page, with the direction taken from the start of its
        // name.
        void (ScrollviewController::*act)();
        Difficult difficulty;
        int stage;
    };
    // Stages run from 1 to 40 and wrap within the same difficulty: left from 1 gives 40, not a
    // stage of another difficulty. A difficulty change wraps between Easy and God and keeps the
    // stage, here 7.
    const Case cases[] = {
        {"left from 1", Difficult::Easy, 1, nullptr, Difficult::Easy, 40},
        {"right from 40", Difficult::Normal, 40, nullptr, Difficult::Normal, 1},
        {"harder from God", Difficult::God, 7, &ScrollviewController::IncreaseDifficulty, Difficult::Easy, 7},
        {"easier from Easy", Difficult::Easy, 7, &ScrollviewController::DecreaseDifficulty, Difficult::God,
         7},
    };
    for (const Case& c : cases)
    {
        engine::PlayerPrefs::SetInt(SaveLoad::kLastDiff, int(c.startDifficulty));
        // The stored stage counts from zero, so stage 7 is stored as 6.
        engine::PlayerPrefs::SetInt(SaveLoad::kLastStage, c.startStage - 1);
        ScrollviewController& s = LevelSelect();
        ASSERT_EQ(s.m_StageNumber, c.startStage) << c.name;
        const std::string name = c.name;
        if (c.act)
            (s.*c.act)();
        else if (name.starts_with("left"))
            s.ScrollLeft(1);
        else
            s.ScrollRight(1);
        // The target panel is filled at once, the heading switches on arrival.
        EXPECT_EQ(s.m_LevelButtons[std::size_t(s.ShownContainer())][3].stage, c.stage) << c.name;
        // Button 3 is the last of the four, so a panel filled only in part would show here.
        EXPECT_EQ(s.m_LevelButtons[std::size_t(s.ShownContainer())][3].difficulty, c.difficulty) << c.name;
        // The heading still names the stage being left, and the arrow stays locked until arrival.
        EXPECT_EQ(s.m_StageText->text(), std::to_string(c.startStage)) << c.name;
        EXPECT_FALSE(arrow->interactable()) << c.name;
        // Left and easier slide toward 0, right and harder toward 1. The view rests at 0.5, so
        // after one frame a distance below 0.5 proves a move to the proper side; a move the wrong
        // way would make it larger.
        const float target = name.starts_with("left") || name.starts_with("easier") ? 0.0f : 1.0f;
        Frame();
        EXPECT_LT(std::fabs(s.Position() - target), 0.5f) << c.name << ": slides toward its side";

        RunChange(s);
        EXPECT_EQ(s.m_StageNumber, c.stage) << c.name;
        EXPECT_EQ(s.m_Difficulty, c.difficulty) << c.name;
        EXPECT_EQ(s.m_StageText->text(), std::to_string(c.stage)) << c.name;
        EXPECT_EQ(s.m_DifficultyHeading->text(), DifficultUpperName(c.difficulty)) << c.name;
        // On arrival the view is back in the centre with the panels reordered around it, which
        // leaves a neighbour on both sides for the next change.
        EXPECT_FLOAT_EQ(s.Position(), 0.5f) << c.name;
        EXPECT_EQ(MiddleContainer(s), s.ShownContainer()) << c.name << ": the filled panel is in the middle";
        EXPECT_TRUE(arrow->interactable()) << c.name;
        // The frame after Destroy lets the old screen go before the next case builds its own.
        engine::Destroy(s.gameObject());
        Frame();
    }
}

TEST_F(ScrollviewTest, ThreePagesInARowKeepTheCarouselInStep)
{
    ScrollviewController& s = LevelSelect();
    // Four changes are one more than there are panels, so the carousel goes once round and reuses
    // a panel it has already shown.
    for (int i = 0; i < 4; ++i)
    {
        s.ScrollRight(1);
        RunChange(s);
        EXPECT_EQ(MiddleContainer(s), s.ShownContainer()) << i;
    }
    EXPECT_EQ(s.m_StageNumber, 5);
    // A press while a change runs ends that one first: no stage is skipped or lost.
    s.ScrollLeft(1);
    // Two frames are about 0.033 s, less than the shortest change the timing test below accepts,
    // so the second press falls inside the first change.
    Frame(2);
    s.ScrollLeft(1);
    RunChange(s);
    // 5 - 1 - 1 = 3. A swallowed second press would leave 4.
    EXPECT_EQ(s.m_StageNumber, 3);
    EXPECT_EQ(MiddleContainer(s), s.ShownContainer());
}

TEST_F(ScrollviewTest, APageChangeTakesUnderFourTenthsOfASecondAtAnyFrameRate)
{
    struct Case
    {
        float multiplier;
        float dt;
    };
    // Used as a plain factor on the speed, 0 would never arrive, -2 would run backwards and 0.01
    // would take a hundred times as long. The same time limits hold for them as for 1.
    for (const Case& c : {Case{1.0f, 1.0f / 30.0f}, Case{1.0f, 1.0f / 144.0f}, Case{0.0f, 1.0f / 60.0f},
                          Case{-2.0f, 1.0f / 60.0f}, Case{0.01f, 1.0f / 60.0f}})
    {
        ScrollviewController& s = LevelSelect();
        s.m_SpeedMultiplier = c.multiplier;
        s.ScrollRight(1);
        const float seconds = RunChange(s, c.dt);
        EXPECT_FALSE(s.Moving()) << c.multiplier;
        // The change ends on a frame boundary, so one frame is allowed on top: at 30 frames a
        // second the limit is about 0.433 s.
        EXPECT_LE(seconds, 0.4f + c.dt) << c.multiplier << " at " << c.dt;
        EXPECT_GE(seconds, 0.05f) << "still an animation, not a jump";
        EXPECT_TRUE(arrow->interactable());
        engine::Destroy(s.gameObject());
        Frame();
    }
}

TEST_F(ScrollviewTest, AFirstShowOpensTheLastStageOrEasyOneWhenThatDoesNotExist)
{
    struct Case
    {
        // Both are stored values; the stage counts from zero, so 9 stands for stage 10.
        int storedDiff, storedStage;
        Difficult difficulty;
        int stage;
    };
    // Difficulties 0 to 5 and stages 0 to 39 exist, and the pair is taken or dropped as a whole:
    // 6/3 opens Easy 1, not Easy 4, and 1/40 falls back as well although its difficulty is valid.
    for (const Case& c :
         {Case{2, 9, Difficult::Hard, 10}, Case{5, 39, Difficult::God, 40}, Case{6, 3, Difficult::Easy, 1},
          Case{-1, 3, Difficult::Easy, 1}, Case{1, 40, Difficult::Easy, 1}, Case{1, -1, Difficult::Easy, 1}})
    {
        engine::PlayerPrefs::SetInt(SaveLoad::kLastDiff, c.storedDiff);
        engine::PlayerPrefs::SetInt(SaveLoad::kLastStage, c.storedStage);
        ScrollviewController& s = LevelSelect();
        EXPECT_EQ(s.m_Difficulty, c.difficulty) << c.storedDiff << "/" << c.storedStage;
        EXPECT_EQ(s.m_StageNumber, c.stage) << c.storedDiff << "/" << c.storedStage;
        EXPECT_EQ(s.m_LevelButtons[std::size_t(s.ShownContainer())][0].stage, c.stage);
        engine::Destroy(s.gameObject());
        Frame();
    }
}

TEST_F(ScrollviewTest, TheFillsAndButtonsShowTheClearedLevels)
{
    // Three levels of stage 10 and one of stage 11, so the two fills have to differ: the stage
    // counts 3 of 100, the difficulty 4 of its 40 x 100 levels.
    for (int level : {1, 3, 4})
        SaveLoad::UpdateProgress(int(Difficult::Hard), 10, level);
    SaveLoad::UpdateProgress(int(Difficult::Hard), 11, 1);
    engine::PlayerPrefs::SetInt(SaveLoad::kLastDiff, int(Difficult::Hard));
    engine::PlayerPrefs::SetInt(SaveLoad::kLastStage, 9);
    ScrollviewController& s = LevelSelect();
    EXPECT_FLOAT_EQ(s.m_StageProgress->fillAmount, 0.03f);
    EXPECT_FLOAT_EQ(s.m_DifficultyProgress->fillAmount, 4.0f / 4000.0f);
    std::vector<bool> cleared;
    for (const auto& button : s.m_LevelButtons[std::size_t(s.ShownContainer())])
    {
        cleared.push_back(button.cleared);
        // Level 2 was never cleared and is open all the same.
        EXPECT_TRUE(button.unlocked);
    }
    EXPECT_EQ(cleared, (std::vector<bool>{true, false, true, true}));
    // Returning after a play shows the same stage; the title screen's entry reads it again.
    s.gameObject().SetActive(false);
    // Changed while the screen is hidden: a show that read the store again would open stage 1
    // instead of keeping 10.
    engine::PlayerPrefs::SetInt(SaveLoad::kLastStage, 0);
    s.gameObject().SetActive(true);
    EXPECT_EQ(s.m_StageNumber, 10);
    ScrollviewController::m_StartFromLevelSelect = true;
    s.StartFromTitlePage();
    EXPECT_FALSE(ScrollviewController::m_StartFromLevelSelect);
    // Hidden and shown once more, since it is the next show that has to pick up the stored 0 as
    // stage 1.
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    EXPECT_EQ(s.m_StageNumber, 1);
}

TEST_F(ScrollviewTest, TheShopPagesStopAtTheirEndsAndTellTheShopItsTab)
{
    engine::GameObject& root = scene().CreateObject("Shop");
    root.SetActive(false);
    ShopMenu& shop = root.AddComponent<ShopMenu>();
    ScrollviewController& s = root.CreateChild("Pages").AddComponent<ScrollviewController>();
    // In this mode there are two pages with fixed ends, Boosts at 0 and Coins at 1, instead of a
    // carousel resting at 0.5.
    s.m_GameMenu = ScrollviewController::GameMenu::Shop;
    s.m_ShopMenu = &shop;
    // The two refer to each other: the shop sets the page for the origin it is opened from, and
    // the scroller reports the tab of the page it reaches.
    shop.m_ScrollviewController = &s;

    // Opened on Coins: the first swipe back to Boosts moves and switches the tab.
    shop.Show("CurrencyClick");
    Frame(3);
    ASSERT_FLOAT_EQ(s.Position(), 1.0f);
    ASSERT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Coins);
    s.ScrollRight(1, true); // already at the right end
    RunChange(s);
    EXPECT_FLOAT_EQ(s.Position(), 1.0f);
    EXPECT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Coins);

    s.ScrollLeft(1, true);
    // One frame in, the view must be strictly between the ends, which shows a slide rather than a
    // jump.
    Frame();
    EXPECT_GT(s.Position(), 0.0f);
    EXPECT_LT(s.Position(), 1.0f);
    EXPECT_LE(RunChange(s), 0.41f);
    EXPECT_FLOAT_EQ(s.Position(), 0.0f);
    EXPECT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Boosts);
    EXPECT_FLOAT_EQ(s.m_CurrentHPos, 0.0f);

    // Already at the left end: neither the position nor the tab may wrap round to Coins.
    s.ScrollLeft(1, true);
    RunChange(s);
    EXPECT_FLOAT_EQ(s.Position(), 0.0f);
    EXPECT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Boosts);
}

TEST_F(ScrollviewTest, OnlyASustainedMostlyHorizontalDragPages)
{
    struct Step
    {
        glm::vec2 delta;
        float seconds;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> drag;
        int stage; // shown after the drag; 1 when it did not page
    };
    // Paging needs more than half a second of dragging with little vertical travel in proportion.
    // Over 200 across, 15 up passes (0.075) and 25 up does not (0.125); once the same drag reaches
    // 400 across, 25 up is only 0.0625 and it pages. Dragging right goes back, from 1 to 40, and
    // dragging left goes on to 2.
    const Case cases[] = {
        {"0.4 s, all across", {{{150, 0}, 0.2f}, {{150, 0}, 0.2f}}, 1},
        {"200 right, 15 up after 0.5 s", {{{100, 15}, 0.3f}, {{100, 0}, 0.3f}}, 40},
        {"200 left, 15 up after 0.5 s", {{{-100, 15}, 0.3f}, {{-100, 0}, 0.3f}}, 2},
        {"200 right, 25 up", {{{100, 25}, 0.3f}, {{100, 0}, 0.3f}}, 1},
        {"200 right, 25 up, then more right", {{{100, 25}, 0.3f}, {{100, 0}, 0.3f}, {{200, 0}, 0.6f}}, 40},
    };
    for (const Case& c : cases)
    {
        ScrollviewController& s = LevelSelect();
        ScrollviewPassthrough& drag =
            s.gameObject().CreateChild("Panel view").AddComponent<ScrollviewPassthrough>();
        drag.m_ScrollViewController = &s;
        bool passedOn = true;
        // The steps add up to one drag, and only the last answer is kept: true leaves the drag to
        // the panel's own scrolling, false means it was used to page.
        for (const Step& step : c.drag)
            passedOn = drag.Evaluate(step.delta, true, step.seconds);
        EXPECT_EQ(passedOn, c.stage == 1) << c.name;
        RunChange(s);
        EXPECT_EQ(s.m_StageNumber, c.stage) << c.name;
        engine::Destroy(s.gameObject());
        Frame();
    }
}

TEST_F(ScrollviewTest, ASecondSwipeDuringAChangeScrollsThePanelInstead)
{
    ScrollviewController& s = LevelSelect();
    ScrollviewPassthrough& drag =
        s.gameObject().CreateChild("Panel view").AddComponent<ScrollviewPassthrough>();
    drag.m_ScrollViewController = &s;
    // A single step is enough when it is long and level: 300 across in 0.6 s pages at once and
    // raises the debounce flag.
    ASSERT_FALSE(drag.Evaluate({300, 0}, true, 0.6f));
    ASSERT_TRUE(s.m_DebounceDrag);
    // Emptying the summed drag makes the next call a new swipe, so that the debounce alone decides
    // its fate.
    drag.m_DragDelta = {};
    EXPECT_TRUE(drag.Evaluate({300, 0}, true, 0.6f));
    RunChange(s);
    // One page back from 1 wraps to 40; had the second swipe paged too, it would be 39. The flag
    // falls when the change ends, which frees the next swipe.
    EXPECT_EQ(s.m_StageNumber, 40);
    EXPECT_FALSE(s.m_DebounceDrag);
}

TEST_F(ScrollviewTest, ALevelChosenStartsPlayFromTheSelectAndTheSelectKeepsItsStage)
{
    ScrollviewController& s = LevelSelect();
    engine::GameObject& outro = s.gameObject().CreateChild("Outro");
    engine::GameObject& intro = s.gameObject().CreateChild("Intro");
    s.m_TweenOutro = &outro;
    s.m_TweenIntro = &intro;
    // The outro starts off and the intro on, so choosing a level has to flip both to pass.
    outro.SetActive(false);
    // Three stages in one change: 1 + 3 = 4.
    s.ScrollRight(3);
    RunChange(s);
    std::vector<std::tuple<Difficult, int, int>> chosen;
    engine::Subscription sub = s.OnLevelChosen.Subscribe([&](Difficult d, int stage, int level)
                                                         { chosen.emplace_back(d, stage, level); });
    s.ChooseLevel(101); // no such level
    EXPECT_TRUE(chosen.empty());
    // During a page change the tapped tile may be on the page being left.
    s.ScrollRight(1);
    s.ChooseLevel(42);
    EXPECT_TRUE(chosen.empty());
    RunChange(s);
    // Stage 4 went to 5 in the change above, and this brings it back to 4, where the same level is
    // accepted once the view is at rest.
    s.ScrollLeft(1);
    RunChange(s);
    s.ChooseLevel(42);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], std::make_tuple(Difficult::Easy, 4, 42));
    // The flag records that play was started from here; SetUp clears it for the next test.
    EXPECT_TRUE(ScrollviewController::m_StartFromLevelSelect);
    EXPECT_TRUE(outro.activeSelf());
    EXPECT_FALSE(intro.activeSelf());

    // Home after the play shows the select on the same stage at once.
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    // Returns without the transition: the view is centred and the outro that the choice switched
    // on is off again.
    s.ActivateImmediate();
    Frame(3);
    EXPECT_EQ(s.m_StageNumber, 4);
    EXPECT_FLOAT_EQ(s.Position(), 0.5f);
    EXPECT_FALSE(outro.activeSelf());
}

// The screens of the Game scene as the program builds them: slides, fades and the input they
// hold back, and the way into a level from the lists.
#include "play/PlayFixtures.h"

#include "common/LevelAddress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "play/KeyboardPlay.h"
#include "progress/PuzzlesLoader.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"
#include "ui/LevelLists.h"
#include "ui/Popups.h"
#include "ui/ScrollviewController.h"
#include "ui/ShopMenu.h"
#include "ui/UIController.h"

#include <functional>
#include <memory>

using playtest::EngineTest;

namespace
{
// Loads the complete Game scene for each test and drives it as a player would, through key
// presses, button clicks and stepped frames, then checks which screens, canvases and popups are
// active. Time passes only when a test steps the runtime, so each wait is chosen to land in the
// middle of an animation or just after its end. UIController handles the navigation,
// GameController the level being played, and ScrollviewController the paged select used by the
// second fixture. Static state such as the skin and the start-from-select flag outlives a scene,
// so TearDown puts it back.
constexpr float FRAME = 1.0f / 60.0f;

// Shared fixture: it brings up the scene with real key input and counts the level starts. The
// helpers find the focused control, walk the focus with Tab, or play a level to its win without a
// pointer.
struct ScreenFlowTest : EngineTest
{
    // The order matters: the input system has to be in the runtime before frames are stepped, the
    // catalogue must be empty before the scene's loader runs, and the scenes must be registered
    // before one is loaded. The UIController is looked up after six frames, when the scene has
    // started.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_input = std::make_unique<engine::InputSystem>(); // keys reach the frame
        engine::Runtime::Get().AddSystem(m_input.get());
        PuzzlesLoader::boardsData.clear(); // the scene's loader reads the game's catalogue
        RegisterScenes(Def());
        engine::SceneManager::LoadScene(scenes::kGame);
        Seconds(0.1f);
        ui = UIController::instance();
        ASSERT_TRUE(ui);
        ASSERT_GE(ui->screens.size(), 4u);
        // Every LevelStart event adds one, which is how the tests tell a single start from a
        // doubled one.
        starts = GameController::LevelStart.Subscribe([this](Difficult, int, int, bool) { ++started; });
    }
    // A derived fixture overrides this to build the scene differently. SetUp calls it, not a
    // constructor, so the override is the one that runs.
    virtual GameSceneDef Def() const { return {}; }
    // The subscription goes first because its callback writes to this fixture. The skin and the
    // select flag are static and would otherwise carry over into the next test.
    void TearDown() override
    {
        starts.Reset();
        SkinManager::skinId = 0;
        ScrollviewController::m_StartFromLevelSelect = false;
        m_input.reset();
        engine::Input::Reset();
        EngineTest::TearDown();
    }
    // Steps whole frames, rounded to the nearest: 0.45 s is 27 frames and 0.05 s is 3. Waits
    // shorter than half a frame step nothing.
    static void Seconds(float s)
    {
        for (int i = 0; i < int(s / FRAME + 0.5f); ++i)
            engine::Runtime::Get().Step(FRAME);
    }
    // Horizontal place of a screen: 0 is in view, one panel width is out to the right, and minus
    // one width is out to the left.
    float X(int screen) const { return ui->screens[std::size_t(screen)]->anchoredPosition().x; }
    float FadeAlpha() const { return ui->fadeImage->color.a; }
    // The topmost element under the middle of the screen.
    static engine::GameObject* TopAtCentre()
    {
        const auto hits = engine::EventSystem::Get().RaycastAll(
            {float(engine::Screen::width()) / 2.0f, float(engine::Screen::height()) / 2.0f});
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    // The key goes down and one frame is stepped, so its effect can be checked on return. That
    // frame counts as animation time too.
    static void Press(engine::KeyCode key, int modifiers = engine::ModNone)
    {
        engine::Input::KeyDown(key, modifiers);
        engine::Runtime::Get().Step(FRAME);
    }
    // The focused control of the screen or popup whose focus reads keys now.
    static engine::GameObject* FocusedControl()
    {
        // A focus component that is active but has no control chosen is passed over here, so null
        // can also mean that a screen is reading keys with nothing focused yet.
        for (engine::GameObject* root : engine::SceneManager::ActiveScene().roots())
            for (auto* focus : root->GetComponentsInChildren<engine::KeyboardFocus>())
                if (focus->enabled() && focus->gameObject().activeInHierarchy() && focus->focused())
                    return &focus->focused()->gameObject();
        return nullptr;
    }
    // The object of the screen or popup whose focus reads keys now.
    static engine::GameObject* Reader()
    {
        // Unlike FocusedControl, this does not ask for a chosen control, so it names the screen or
        // popup that owns the keys even before the first Tab.
        for (engine::GameObject* root : engine::SceneManager::ActiveScene().roots())
            for (auto* focus : root->GetComponentsInChildren<engine::KeyboardFocus>())
                if (focus->enabled() && focus->gameObject().activeInHierarchy())
                    return &focus->gameObject();
        return nullptr;
    }
    // Tabs until the control named `name` has the focus (a bounded number of times).
    static bool TabTo(const std::string& name)
    {
        // The check comes before the key, so a control that already has the focus costs no Tab.
        // The limit turns a missing control into a failed test instead of an endless loop.
        for (int i = 0; i < 12; ++i)
        {
            if (FocusedControl() && FocusedControl()->name() == name)
                return true;
            Press(engine::KeyCode::Tab);
        }
        return false;
    }
    // Plays the loaded level's shortest solution with Tab, the arrows and Enter.
    static void SolveWithKeys()
    {
        GameController* game = GameController::instance();
        ASSERT_TRUE(game && game->board && game->m_CurrentLevel.size() == 3);
        const auto& level = game->m_CurrentLevel;
        // m_CurrentLevel holds difficulty, stage and level in that order. The board text is read
        // from the catalogue, so the solution is worked out for the starting layout and the level
        // must not have been played yet.
        const auto& record = PuzzlesLoader::boardsData.at(
            std::size_t(GameController::GetBoardNumber(Difficult(level[0]), level[1], level[2])));
        const OptimalResult best = FindOptimalSolution(ParseBoardString(record.board).vehicles);
        ASSERT_TRUE(best.solvable);
        KeyboardPlay* keys = game->gameObject().scene().FindObjectOfType<KeyboardPlay>();
        ASSERT_TRUE(keys);
        for (std::size_t m = 0; m < best.solution.size(); ++m)
        {
            const OptimalMove& move = best.solution[m];
            // Solution moves number the vehicles from 1, while the board's list starts at 0.
            Block* target = game->board->blocks[std::size_t(move.vehicle - 1)];
            // Tab moves the focus on until it reaches the wanted vehicle. The count allows one
            // press more than there are vehicles, enough for a full round, and the assertion after
            // it catches a focus that never gets there.
            for (std::size_t tabs = 0; keys->focused() != target && tabs <= game->board->blocks.size();
                 ++tabs)
                Press(engine::KeyCode::Tab);
            ASSERT_EQ(keys->focused(), target);
            // A final move of the player's car to the right is its way out, and Enter sends it
            // there. Any other move is made cell by cell, so a distance of 3 is three presses of
            // the same arrow.
            if (m + 1 == best.solution.size() && target->player && move.direction == Directions::RIGHT)
                Press(engine::KeyCode::Enter);
            else
                for (int cell = 0; cell < move.distance; ++cell)
                    Press(move.direction == Directions::LEFT    ? engine::KeyCode::Left
                          : move.direction == Directions::RIGHT ? engine::KeyCode::Right
                          : move.direction == Directions::UP    ? engine::KeyCode::Up
                                                                : engine::KeyCode::Down);
        }
    }
    // The wait covers the fade to black, about 0.4 s, and the full second of fade from black after
    // it. The last assertion makes sure that input is no longer held back when the caller goes on.
    void StartFirstLevel()
    {
        ui->startScreen->startFirstLevelOnClick();
        Seconds(1.6f);
        ASSERT_EQ(started, 1);
        ASSERT_FALSE(ui->isFaded());
    }
    // Some vehicle other than the player's slid one cell by a key move; null when none can move.
    static Block* SlideAnyVehicle()
    {
        GameController* game = GameController::instance();
        for (Block* block : game->board->blocks)
            for (Directions d : {Directions::LEFT, Directions::RIGHT, Directions::UP, Directions::DOWN})
                if (!block->player && game->KeySlide(*block, d))
                {
                    // Ends the key move, then gives the slide time to finish before the caller
                    // looks at the board.
                    game->EndKeyMove();
                    Seconds(0.3f);
                    return block;
                }
        return nullptr;
    }

    std::unique_ptr<engine::InputSystem> m_input;
    // The popup or screen a case of the Escape test opened: its setUp step stores it and its
    // expect step checks that it has closed.
    engine::GameObject* opened = nullptr;
    UIController* ui = nullptr;
    // Counts LevelStart events. SetUp does not zero it, so a test that calls SetUp again has to do
    // so itself.
    int started = 0;
    engine::Subscription starts;
};

// The scene with the home screen leading to the paged level select.
struct PagedSelectFlowTest : ScreenFlowTest
{
    // Switching the legacy select off gives a scene where home leads to the paged select and the
    // old difficulty screen is inactive.
    GameSceneDef Def() const override
    {
        GameSceneDef def;
        def.legacyLevelSelect = false;
        return def;
    }
};
} // namespace

// Checks both ends and the middle of a slide. Requests made while it runs must return false and
// leave no trace, because currentScreen still names the screen being left.
TEST_F(ScreenFlowTest, ASlideTakesItsTimeAndNavigationWhileItRunsIsIgnored)
{
    const float width = ui->_panelWidth;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(ui->currentScreen, ui->screens[0]);
    EXPECT_FLOAT_EQ(X(1), width);

    ASSERT_TRUE(ui->NextScreen(ui->screens[1]));
    // A second slide asked for at once, or half way, would start from the stale screen.
    EXPECT_FALSE(ui->NextScreen(ui->screens[2]));
    Seconds(0.2f);
    EXPECT_TRUE(ui->isSliding());
    EXPECT_FALSE(ui->BackScreen(ui->screens[0]));
    // The slide takes about 0.4 s, so 0.2 s is half way: the new screen is half a width to the
    // right and the old one half a width to the left. One frame is worth about 4% of the width, so
    // a tolerance of 6% allows for a frame either way.
    EXPECT_NEAR(X(1), width / 2.0f, width * 0.06f);
    EXPECT_NEAR(X(0), -width / 2.0f, width * 0.06f);
    EXPECT_EQ(ui->currentScreen, ui->screens[0]) << "the current screen changes when the slide ends";
    Seconds(0.25f);
    EXPECT_FALSE(ui->isSliding());
    EXPECT_EQ(ui->currentScreen, ui->screens[1]);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(0), -width);
    // Screen 2 was asked for during the slide. If that request had been queued or half carried
    // out, its position would have changed by now.
    EXPECT_FLOAT_EQ(X(2), width) << "the ignored screen never came into view";

    // Back: the home screen comes in from the left, the list leaves to the right.
    ASSERT_TRUE(ui->BackScreen(ui->screens[0]));
    Seconds(0.45f);
    EXPECT_EQ(ui->currentScreen, ui->screens[0]);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), width);
}

// Follows one tile tap through the fade to black, the loading at the dark point and the fade back,
// with extra taps before and during the fade. The third OnClick bypasses the overlay and calls the
// tile directly, so the fade state itself has to refuse it.
TEST_F(ScreenFlowTest, ADoubleTapOnATileLoadsItsLevelOnceInItsSkinBehindAFadeThatHoldsTaps)
{
    ui->FillLevelsList(int(Difficult::Super), 2);
    Seconds(FRAME);
    // Children are counted from 0, so the child at 4 is the tile of level 5.
    auto* tile = ui->levelsList->gameObject().children().at(4)->GetComponent<LevelButtonScript>();
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->number, 5);

    tile->OnClick();
    tile->OnClick();
    EXPECT_TRUE(ui->isFaded());
    Seconds(0.2f);
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.06f);
    EXPECT_EQ(TopAtCentre(), &ui->fadeImage->gameObject()) << "the overlay catches every tap";
    tile->OnClick();
    // Still 0 at half darkness: the level starts only when the screen is fully black, so the
    // player does not see the board being swapped in.
    EXPECT_EQ(started, 0);
    Seconds(0.25f);
    EXPECT_EQ(started, 1);
    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{int(Difficult::Super), 2, 5}));
    EXPECT_EQ(SkinManager::skinId, int(Difficult::Super)) << "the list dresses the level in its skin";
    EXPECT_FALSE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(ui->_gameCanvas->activeSelf());

    // The fade from black takes a second and holds taps until it ends.
    Seconds(0.5f);
    EXPECT_TRUE(ui->isFaded());
    // The dark point was at about 0.4 s and this is 0.95 s after the tap, so the one-second fade
    // is a little over half done and alpha is near 0.45. Another 0.55 s brings the clock to 1.5 s,
    // past its end at about 1.4 s.
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.1f);
    Seconds(0.55f);
    EXPECT_FALSE(ui->isFaded());
    EXPECT_EQ(started, 1);
}

// Two fades overlap here. The older one must not clear the overlay or lower its alpha when its own
// time runs out, or the newer action would happen in full view.
TEST_F(ScreenFlowTest, AFadeToBlackStartedDuringAFadeFromBlackIsNotUndoneByIt)
{
    int ran = 0;
    ASSERT_TRUE(ui->FadeIn([&] { ++ran; }));
    Seconds(0.45f);
    ASSERT_EQ(ran, 1);
    // This fade from black would end one second from here. The next FadeIn is asked for at its
    // half, and the check comes 0.6 s after that, which is 0.1 s beyond the old end.
    ui->FadeOut();
    Seconds(0.5f);
    ASSERT_TRUE(ui->FadeIn([&] { ++ran; }));
    // Past the end the fade from black had: the overlay stays and goes on to black.
    Seconds(0.6f);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(ui->isFaded());
    EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
}

// The home screen picks its button by whether Easy stage 1 has any clear. After each change of
// progress updateButtons is called so that the choice is made again from the stored state.
TEST_F(ScreenFlowTest, HomeShowsTheFirstLevelUntilEasyStageOneHasAClearThenContinues)
{
    ASSERT_TRUE(ui->startScreen);
    EXPECT_FALSE(ui->startScreen->showsContinue());
    SaveLoad::UpdateProgress(int(Difficult::Hard), 1, 1); // other difficulties do not count
    ui->startScreen->updateButtons();
    EXPECT_FALSE(ui->startScreen->showsContinue());
    EXPECT_TRUE(ui->startScreen->firstLevelButton->activeSelf());

    // Level 7 of Easy stage 1 is the only Easy clear, and the continue button offers the one after
    // it, level 8, even though levels 1 to 6 were not cleared.
    SaveLoad::UpdateProgress(int(Difficult::Easy), 1, 7);
    ui->startScreen->updateButtons();
    EXPECT_TRUE(ui->startScreen->showsContinue());
    EXPECT_FALSE(ui->startScreen->firstLevelButton->activeSelf());
    EXPECT_EQ(ui->startScreen->nextDiffStageText->text(), "EASY. STAGE 1");
    EXPECT_EQ(ui->startScreen->nextLevelText->text(), "LEVEL 8/100");
}

TEST_F(ScreenFlowTest, AResizeRescalesTheBoardAtOnceAndKeepsTheOtherScreensOutOfView)
{
    // The screen size is shared by the whole program, so it is kept here and restored at the end
    // for the tests that follow.
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const auto boardScale = [this] { return ui->m_Board->transform().localScale.x; };

    engine::Screen::SetSize(1080, 2340); // a tall phone: the board shrinks to keep the exit in view
    Seconds(0.05f);
    // The expected scale comes from the same function with the same size, so this checks that the
    // resize reached the board. The bound on the next line checks that the scale itself really
    // shrank.
    EXPECT_FLOAT_EQ(boardScale(), SkinManager::BoardScale(1080.0f, 2340.0f));
    EXPECT_LT(boardScale(), 0.9f);
    const float tall = ui->_panelWidth;
    // Screens at the side are placed one panel width away, so they have to be moved whenever that
    // width changes. With the old offset a wider panel would let their edge show.
    EXPECT_FLOAT_EQ(X(1), tall);

    engine::Screen::SetSize(1920, 1080); // landscape: full size, and a wider menu
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(boardScale(), 1.0f);
    EXPECT_GT(ui->_panelWidth, tall);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(3), ui->_panelWidth) << "a screen off to the side stays just out of view";

    engine::Screen::SetSize(width, height);
}

// ShowError takes the message first and the title second. Both calls use the same popup, so the
// second must replace both texts while the popup is still open.
TEST_F(ScreenFlowTest, AnErrorShownTwiceShowsTheSecondTitleAndMessageAndItsControlClosesIt)
{
    ASSERT_TRUE(ui->_errorPopup);
    ui->ShowError("first message", "FIRST");
    // The tables' written line breaks become line breaks; a lone backslash stays.
    ui->ShowError("second\\nmessage \\ end\\n", "SECOND");
    ErrorPopup& popup = *ui->_errorPopup;
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    EXPECT_EQ(popup.m_TitleText->text(), "SECOND");
    // The argument contains a backslash followed by the letter n in two places, and both become
    // real line breaks. The backslash followed by a space is left as it is.
    EXPECT_EQ(popup.m_BodyText->text(), "second\nmessage \\ end\n");
    popup.Close();
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

// The whole path is made with keys alone: home, play, win and home again. It shows that the focus
// passes from the menu to the board and from there to the win popup without a pointer.
TEST_F(ScreenFlowTest, KeysAloneGoFromHomeIntoALevelToItsWinAndBackHome)
{
    ASSERT_TRUE(TabTo("PlayButton")) << "the home screen's play button takes the focus";
    Press(engine::KeyCode::Enter);
    Seconds(1.6f);
    ASSERT_EQ(started, 1);
    EXPECT_TRUE(ui->_gameCanvas->activeSelf());
    // The board has its own key handling in KeyboardPlay. A menu focus still active at this point
    // would answer the same Tab and Enter.
    EXPECT_EQ(FocusedControl(), nullptr) << "no menu focus reads keys during play";

    int reviewEvents = 0;
    engine::Subscription review = engine::Log::AddSink(
        [&](engine::Log::Level, std::string_view line) {
            // Adds 1 for a matching log line and 0 for any other, so a win reported twice would
            // give 2. The subscription is a local and stops counting when the test ends.
            reviewEvents +=
                line.find("[ApplicationRater] User Did Significant Event.") != std::string_view::npos;
        });
    SolveWithKeys();
    Seconds(2.0f);
    ASSERT_TRUE(ui->_endGameCanvas->activeSelf()) << "the win popup is shown";
    EXPECT_EQ(reviewEvents, 1) << "the win counts once towards the review prompt";
    ASSERT_TRUE(TabTo("HomeButton"));
    Press(engine::KeyCode::Enter);
    Seconds(1.6f);
    EXPECT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_FALSE(ui->_endGameCanvas->activeSelf());
    EXPECT_EQ(ui->currentScreen, ui->screens[UIController::kHomeScreen]);
    // Still one start: Enter on the home button did not also set off a new level or a replay.
    EXPECT_EQ(started, 1);
}

// Each case brings the program to one place, presses Escape once, waits and checks where it ended
// up. Every case gets a fresh scene, so none depends on the case before it.
TEST_F(ScreenFlowTest, EscapeGoesBackOneStepFromWhereverItIsPressed)
{
    using Check = std::function<void(ScreenFlowTest&)>;
    // Makes a step that goes straight to the given screen without passing those in between. From
    // the level screen Escape still has to lead to the stage screen, so the way back follows from
    // the screen shown, not from the screens visited.
    const auto onScreen = [](int screen)
    {
        return [screen](ScreenFlowTest& t)
        {
            ASSERT_TRUE(t.ui->NextScreen(t.ui->screens[std::size_t(screen)]));
            Seconds(0.5f);
        };
    };
    const auto expectScreen = [](int screen)
    {
        return [screen](ScreenFlowTest& t)
        {
            EXPECT_TRUE(t.ui->menuCanvas->activeSelf());
            EXPECT_EQ(t.ui->currentScreen, t.ui->screens[std::size_t(screen)]);
        };
    };
    struct Case
    {
        const char* where;
        // The steps take the fixture as an argument because the table is built once, while the ui
        // pointer changes with every SetUp.
        Check setUp;
        Check expect;
    };
    const Case cases[] = {
        {"home screen: stays", [](ScreenFlowTest&) {}, expectScreen(UIController::kHomeScreen)},
        {"difficulties", onScreen(UIController::kDifficultyScreen), expectScreen(UIController::kHomeScreen)},
        {"stages", onScreen(UIController::kStageScreen), expectScreen(UIController::kDifficultyScreen)},
        {"levels", onScreen(UIController::kLevelScreen), expectScreen(UIController::kStageScreen)},
        {"a level", [](ScreenFlowTest& t) { t.StartFirstLevel(); },
         [](ScreenFlowTest& t)
         {
             EXPECT_FALSE(t.ui->_gameCanvas->activeSelf());
             EXPECT_EQ(t.ui->currentScreen, t.ui->screens[UIController::kHomeScreen]);
         }},
        {"the win popup: its home action",
         [](ScreenFlowTest& t)
         {
             t.StartFirstLevel();
             SolveWithKeys();
             Seconds(2.0f);
             ASSERT_TRUE(t.ui->_endGameCanvas->activeSelf());
         },
         [](ScreenFlowTest& t)
         {
             EXPECT_FALSE(t.ui->_endGameCanvas->activeSelf());
             EXPECT_TRUE(t.ui->menuCanvas->activeSelf());
             EXPECT_EQ(t.ui->currentScreen, t.ui->screens[UIController::kHomeScreen]);
         }},
        {"the settings screen over home: closes it",
         [](ScreenFlowTest& t)
         {
             engine::GameObject* button = t.ui->screens[0]->gameObject().FindChild("SettingsButton");
             ASSERT_TRUE(button);
             button->GetComponent<engine::Button>()->Click();
             Seconds(0.1f);
             // Stored so that the expect step can ask about this very object. The check against
             // the home screen makes sure that something new has really taken over the keys.
             t.opened = Reader();
             ASSERT_TRUE(t.opened);
             ASSERT_NE(t.opened, &t.ui->screens[0]->gameObject()) << "the settings take the keys";
         },
         [](ScreenFlowTest& t)
         {
             EXPECT_FALSE(t.opened->activeInHierarchy());
             EXPECT_EQ(Reader(), &t.ui->screens[0]->gameObject()) << "home has the keys again";
         }},
        {"the shop over home: closes it",
         [](ScreenFlowTest& t)
         {
             engine::GameObject* button = t.ui->screens[0]->gameObject().FindChild("ShopButton");
             ASSERT_TRUE(button);
             button->GetComponent<engine::Button>()->Click();
             Seconds(0.1f);
             t.opened = Reader();
             ASSERT_TRUE(t.opened);
             ASSERT_NE(t.opened, &t.ui->screens[0]->gameObject()) << "the shop takes the keys";
         },
         [](ScreenFlowTest& t)
         {
             // Closing the shop must be the whole effect of the key. An Escape that also reached
             // the screen below could change the current screen.
             EXPECT_FALSE(t.opened->activeInHierarchy());
             EXPECT_EQ(t.ui->currentScreen, t.ui->screens[UIController::kHomeScreen]);
         }},
        {"the error popup over a level: closes it, the level stays",
         [](ScreenFlowTest& t)
         {
             t.StartFirstLevel();
             t.ui->ShowError("reason", "heading");
             Seconds(0.1f);
             ASSERT_TRUE(t.ui->_errorPopup->gameObject().activeInHierarchy());
             // Tab, Right and Left could pick and move a vehicle if the board were listening, so
             // an unchanged count shows that the popup keeps the keys to itself.
             const int moves = GameController::instance()->moves;
             // The board's keys are off under the popup.
             Press(engine::KeyCode::Tab);
             Press(engine::KeyCode::Right);
             Press(engine::KeyCode::Left);
             Seconds(0.3f);
             EXPECT_EQ(GameController::instance()->moves, moves);
         },
         [](ScreenFlowTest& t)
         {
             EXPECT_FALSE(t.ui->_errorPopup->gameObject().activeInHierarchy());
             EXPECT_TRUE(t.ui->_gameCanvas->activeSelf());
             EXPECT_FALSE(t.ui->menuCanvas->activeSelf());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        // The test framework calls SetUp only once per test, so the table rebuilds the scene by
        // hand. The start counter is cleared in between because StartFirstLevel expects exactly 1.
        TearDown();
        started = 0;
        SetUp();
        c.setUp(*this);
        // An ASSERT inside a setUp step leaves only that step. Without this check the test would
        // go on to press Escape in a scene that never reached the wanted state.
        if (HasFatalFailure())
            return;
        Press(engine::KeyCode::Escape);
        // Long enough for the slowest way back, a fade to black and out again from a level. The
        // simple slides are over well before that.
        Seconds(1.6f);
        c.expect(*this);
    }
}

// Undo and restart are pressed through their HUD buttons and compared with the layout noted at the
// start. They differ in the move count: undo leaves it alone, while restart sets it to 0.
TEST_F(ScreenFlowTest, TheHudsUndoAndRestartButtonsActAndUndoIsGreyWithNothingToTakeBack)
{
    ui->FillLevelsList(int(Difficult::Super), 2);
    Seconds(FRAME);
    auto* tile = ui->levelsList->gameObject().children().at(4)->GetComponent<LevelButtonScript>();
    ASSERT_TRUE(tile);
    tile->OnClick();
    Seconds(1.6f);
    ASSERT_EQ(started, 1);
    // Both buttons are found by their path in the game canvas, so moving or renaming them in the
    // scene means changing these strings too.
    engine::GameObject* undoObject = ui->_gameCanvas->FindChild("PlayActions/UndoButton");
    engine::GameObject* restartObject = ui->_gameCanvas->FindChild("PlayActions/RestartButton");
    ASSERT_TRUE(undoObject && restartObject);
    auto* undo = undoObject->GetComponent<engine::Button>();
    auto* restart = restartObject->GetComponent<engine::Button>();
    ASSERT_TRUE(undo && restart);
    GameController* game = GameController::instance();
    EXPECT_FALSE(undo->IsInteractable()) << "a fresh level has nothing to undo";
    EXPECT_TRUE(restart->IsInteractable());

    // Row and column of every vehicle in list order. The comparisons below rely on restart keeping
    // that order, because the pairs carry no vehicle number.
    std::vector<std::pair<int, int>> before;
    for (Block* block : game->board->blocks)
        before.emplace_back(block->row, block->column);
    const auto cells = [game]
    {
        std::vector<std::pair<int, int>> now;
        for (Block* block : game->board->blocks)
            now.emplace_back(block->row, block->column);
        return now;
    };
    ASSERT_TRUE(SlideAnyVehicle());
    ASSERT_NE(cells(), before);
    const int moves = game->moves;
    EXPECT_TRUE(undo->IsInteractable());

    // One slide was made, so one undo empties the history and the button turns grey again. The
    // click after that must change nothing.
    undo->Click();
    Seconds(0.4f);
    EXPECT_EQ(cells(), before) << "the button took the slide back";
    EXPECT_EQ(game->moves, moves) << "an undo keeps the count";
    EXPECT_FALSE(undo->IsInteractable());
    undo->Click();
    EXPECT_EQ(cells(), before) << "a grey button does nothing";

    // The second slide may simply reverse the first, so the count is what proves that something
    // was done before the restart; the layout could already be equal.
    ASSERT_TRUE(SlideAnyVehicle());
    ASSERT_TRUE(SlideAnyVehicle());
    ASSERT_GT(game->moves, 0);
    restart->Click();
    Seconds(0.4f);
    EXPECT_EQ(cells(), before) << "restart lays the level out again";
    EXPECT_EQ(game->moves, 0);
    // The static counter has to follow the game's own. It is not part of the controller object, so
    // laying the level out again does not clear it by itself.
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_FALSE(undo->IsInteractable());
}

TEST_F(ScreenFlowTest, OpeningTheDifficultyListRevealsItsEntriesOneByOneEachInItsPlaceFromItsFirstFrame)
{
    engine::GameObject& list = ui->difficultList->gameObject();
    ASSERT_EQ(list.children().size(), 6u);
    // Where the laid-out list keeps each entry at rest.
    std::vector<glm::vec3> rest;
    // Corners are taken relative to the list, because the whole screen is still moving sideways
    // while the first entries appear. The difference cancels that movement and leaves only the
    // entry's place in the list.
    for (engine::GameObject* entry : list.children())
        rest.push_back(entry->GetComponent<engine::RectTransform>()->GetWorldCorners()[0] -
                       ui->difficultList->GetWorldCorners()[0]);

    // The second visit shows that leaving the screen resets the reveal: entries left visible by
    // the first visit must be hidden again and come back at the same pace.
    for (int visit = 0; visit < 2; ++visit)
    {
        ASSERT_TRUE(TabTo("LevelsButton"));
        Press(engine::KeyCode::Enter);
        for (engine::GameObject* entry : list.children())
            EXPECT_FALSE(entry->activeSelf()) << "hidden as the screen slides in";
        // -1 stands for not seen yet. Only the first visible frame of each entry is noted and
        // measured, so an entry that jumped into place a frame later would be caught.
        std::vector<int> shownAtFrame(6, -1);
        // The last entry is due at frame 15 + 15 * 5 = 90, so 120 frames leave half a second to
        // spare.
        for (int frame = 0; frame < 120; ++frame)
        {
            engine::Runtime::Get().Step(FRAME);
            for (std::size_t i = 0; i < 6; ++i)
            {
                engine::GameObject* entry = list.children()[i];
                if (!entry->activeSelf() || shownAtFrame[i] >= 0)
                    continue;
                shownAtFrame[i] = frame;
                const glm::vec3 at = entry->GetComponent<engine::RectTransform>()->GetWorldCorners()[0] -
                                     ui->difficultList->GetWorldCorners()[0];
                EXPECT_NEAR(at.x, rest[i].x, 0.5f) << "entry " << i << ", visit " << visit;
                EXPECT_NEAR(at.y, rest[i].y, 0.5f) << "entry " << i << ", visit " << visit;
            }
        }
        // A quarter second after the tap, then one entry every quarter second, top to bottom.
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(shownAtFrame[i], 15 + 15 * int(i), 1) << "entry " << i << ", visit " << visit;
        Press(engine::KeyCode::Escape);
        Seconds(0.6f);
        ASSERT_EQ(ui->currentScreen, ui->screens[UIController::kHomeScreen]);
    }
}

// The same shop can be opened from home and from the coin counter during play. The origin and the
// selected tab must follow the control pressed last.
TEST_F(ScreenFlowTest, TheHomeShopButtonAndTheCoinCounterOpenTheShopOnTheirTabs)
{
    ASSERT_TRUE(ui->_shopCanvas);
    ShopMenu& shop = *ui->_shopCanvas;
    auto press = [&shop](engine::GameObject* control)
    {
        ASSERT_TRUE(control);
        // Closing the shop first means that the check after the click can only pass if this click
        // opened it.
        shop.gameObject().SetActive(false);
        control->GetComponent<engine::Button>()->Click();
        Seconds(0.1f);
        EXPECT_TRUE(shop.gameObject().activeInHierarchy());
    };
    press(ui->screens[UIController::kHomeScreen]->gameObject().FindChild("ShopButton"));
    EXPECT_EQ(ShopMenu::s_Origin, "MainScreenClick");
    EXPECT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Boosts);

    shop.gameObject().SetActive(false);
    ui->startScreen->startFirstLevelOnClick();
    Seconds(1.5f);
    ASSERT_TRUE(ui->_gameCanvas->activeSelf());
    press(ui->_gameCanvas->FindChild("Coins"));
    EXPECT_EQ(ShopMenu::s_Origin, "CurrencyClick");
    EXPECT_EQ(shop.m_LastSelected, ShopMenu::LastSelected::Coins);
}

// Tells apart two ways into play: from a page of the select, which home must return to, and from
// the home screen's own button, which leads back to the home screen. The next level played in
// between must not change the page remembered.
TEST_F(PagedSelectFlowTest, PlayStartedOnAPageComesHomeToThatPageAfterNextAndOnlyThen)
{
    ASSERT_TRUE(ui->m_NewLevelSelectButton && ui->m_OldLevelSelectButton && ui->m_LevelSelectPages);
    EXPECT_TRUE(ui->m_NewLevelSelectButton->activeInHierarchy());
    EXPECT_FALSE(ui->m_OldLevelSelectButton->activeSelf());
    EXPECT_FALSE(ui->screens[UIController::kDifficultyScreen]->gameObject().activeSelf());
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    EXPECT_FALSE(pages.gameObject().activeInHierarchy());

    ui->m_NewLevelSelectButton->GetComponent<engine::Button>()->Click();
    Seconds(0.1f);
    ASSERT_TRUE(pages.gameObject().activeInHierarchy());
    // Normal, then one page back from stage 1: stage 40.
    pages.IncreaseDifficulty();
    Seconds(0.5f);
    // Paging left from stage 1 wraps round to the last stage, 40. Level 100 is its last level,
    // which sets up the step to the next difficulty further down.
    pages.ScrollLeft(1);
    Seconds(0.5f);
    ASSERT_EQ(pages.m_Difficulty, Difficult::Normal);
    ASSERT_EQ(pages.m_StageNumber, 40);

    pages.ChooseLevel(100);
    EXPECT_EQ(started, 1) << "laid out at once, under the select's exit";
    Seconds(0.45f);
    ASSERT_EQ(started, 1);
    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{int(Difficult::Normal), 40, 100}));
    EXPECT_EQ(SkinManager::skinId, int(Difficult::Normal));
    EXPECT_FALSE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(ui->_gameCanvas->activeSelf());
    EXPECT_FALSE(pages.gameObject().activeSelf()) << "the select's exit hides it";
    Seconds(1.1f);

    // Won; next after the last level of the last stage is the next difficulty's first level.
    game->GameWin();
    Seconds(1.5f);
    ASSERT_TRUE(ui->_endGameCanvas->activeSelf());
    ui->NextLevel();
    Seconds(1.5f);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{int(Difficult::Hard), 1, 1}));

    ui->BackHome(true);
    Seconds(1.5f);
    EXPECT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_FALSE(ui->_gameCanvas->activeSelf());
    ASSERT_TRUE(pages.gameObject().activeInHierarchy()) << "home returns to the paged select";
    // The level just played was Hard 1, but the page is the one play was started from, Normal 40.
    EXPECT_EQ(pages.m_Difficulty, Difficult::Normal);
    EXPECT_EQ(pages.m_StageNumber, 40);
    EXPECT_FALSE(pages.Moving());
    // 0.5 is the scroll position of the middle panel at rest. A page still sliding would give
    // another value and Moving() would be true.
    EXPECT_NEAR(pages.Position(), 0.5f, 0.001f) << "placed on the middle panel, not sliding in";

    // Back to the home screen and into play by its own button: home is the home screen again.
    Press(engine::KeyCode::Escape);
    Seconds(0.5f);
    EXPECT_FALSE(pages.gameObject().activeSelf()) << "Escape leaves the paged select";
    ui->m_NewLevelSelectButton->GetComponent<engine::Button>()->Click();
    Seconds(0.1f);
    ASSERT_TRUE(pages.gameObject().activeInHierarchy());
    engine::GameObject* back = pages.gameObject().FindChild("BackButton");
    ASSERT_TRUE(back);
    // Going back during the entry must cut it short. An entry that carried on would leave the
    // select visible.
    back->GetComponent<engine::Button>()->Click(); // while it is still coming in
    Seconds(0.5f);
    EXPECT_FALSE(pages.gameObject().activeSelf());
    ui->startScreen->startNextLevelOnClick();
    Seconds(1.5f);
    EXPECT_EQ(started, 3);
    // This flag makes the difference: both calls of BackHome(true) are the same, yet the first
    // returned to the select and the next goes to the home screen.
    EXPECT_FALSE(ScrollviewController::m_StartFromLevelSelect);
    ui->BackHome(true);
    Seconds(1.5f);
    EXPECT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_FALSE(pages.gameObject().activeSelf());
}

// Prepares stars in two neighbouring stages and reads the tiles after opening and after paging.
// Tiles are filled anew for each page, so old pictures or doubled click actions would show up
// here.
TEST_F(PagedSelectFlowTest, APageTileShowsTheBestStarsOfItsLevelAndStartsItWithOneClick)
{
    // Marks the level as cleared and then writes its stars straight into the array. The write
    // comes second, so the value stands whatever the clear itself records.
    const auto stars = [](int stage, int level, int best)
    {
        SaveLoad::UpdateProgress(int(Difficult::Hard), stage, level);
        SaveLoad::m_LevelStarsArray[std::size_t(LevelAddress{Difficult::Hard, stage, level}.GlobalNumber() -
                                                1)] = best;
    };
    stars(3, 1, 2);
    stars(3, 2, 3);
    stars(4, 1, 1);
    // Stored but not cleared: the empty strip.
    SaveLoad::m_LevelStarsArray[std::size_t(LevelAddress{Difficult::Hard, 3, 3}.GlobalNumber() - 1)] = 2;
    engine::PlayerPrefs::SetInt(SaveLoad::kLastDiff, int(Difficult::Hard));
    // The stored stage counts from 0, so 2 opens the select on stage 3, as the assertion below
    // confirms.
    engine::PlayerPrefs::SetInt(SaveLoad::kLastStage, 2);
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    int chosen = 0;
    // Counts the choices reported by the select. It is attached before the first opening, so no
    // choice can be missed.
    engine::Subscription counting = pages.OnLevelChosen.Subscribe([&](Difficult, int, int) { ++chosen; });

    ui->m_NewLevelSelectButton->GetComponent<engine::Button>()->Click();
    Seconds(0.5f);
    ASSERT_EQ(pages.m_StageNumber, 3);
    const auto tile = [&](int level)
    {
        // The container is looked up on every call because paging can bring another one into the
        // middle. A tile pointer kept from before a scroll might belong to a page out of view.
        engine::GameObject* container = pages.m_LevelButtonContainers[std::size_t(pages.ShownContainer())];
        return container->children().at(std::size_t(level - 1))->GetComponent<LevelButtonScript>();
    };
    // Returns -1 for no picture, the index of a single one, or 99 for several. It asks for
    // activeInHierarchy, so a picture inside a hidden parent does not count as shown.
    const auto shownStrip = [](const LevelButtonScript* t)
    {
        int shown = -1;
        for (int s = 0; s < 4; ++s)
            if (t->m_StarsImages[std::size_t(s)]->activeInHierarchy())
                shown = shown == -1 ? s : 99;
        return shown;
    };
    ASSERT_TRUE(tile(1) && tile(2) && tile(3));
    EXPECT_EQ(shownStrip(tile(1)), 2);
    EXPECT_EQ(shownStrip(tile(2)), 3);
    EXPECT_EQ(shownStrip(tile(3)), -1);
    EXPECT_TRUE(tile(3)->emptyStarsImage->activeInHierarchy());
    EXPECT_TRUE(tile(1)->clearImage->activeInHierarchy());
    EXPECT_EQ(tile(1)->clearImage->GetComponent<engine::Image>()->sprite,
              engine::Sprite::Load("Ui/Lists/LevelTileClearHard.svg"))
        << "a cleared tile wears its difficulty's colour";

    // Paged on and back: the tiles are filled again and keep one click action each.
    pages.ScrollRight(1);
    Seconds(0.5f);
    // Level 1 has two stars in stage 3 and one in stage 4, so the picture must change with the
    // page.
    EXPECT_EQ(shownStrip(tile(1)), 1);
    pages.ScrollLeft(1);
    Seconds(0.5f);
    pages.ScrollRight(1);
    Seconds(0.5f);
    ASSERT_EQ(pages.m_StageNumber, 4);
    tile(1)->button->Click();
    // The tile has been filled several times by now. If each filling added another click action,
    // one click would report several choices.
    EXPECT_EQ(chosen, 1);
}

// Leaves the select on a far-off page, then plays from the home screen and opens the select again.
// It has to forget the page it was left on and show the stage of the new clear.
TEST_F(PagedSelectFlowTest, PlayEnteredFromHomeMakesTheNextVisitOpenOnTheLastStageCleared)
{
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    engine::Button* open = ui->m_NewLevelSelectButton->GetComponent<engine::Button>();
    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    const auto visitAndLeaveOn = [&](Difficult difficulty, int stage)
    {
        open->Click();
        Seconds(0.6f);
        // The difficulty is set directly and the scroll that follows brings in the stage. The
        // argument is a number of pages: from stage 1 to 9 it is 8.
        pages.m_Difficulty = difficulty;
        pages.ScrollRight(stage - pages.m_StageNumber);
        Seconds(0.5f);
        ASSERT_EQ(pages.m_StageNumber, stage);
        Press(engine::KeyCode::Escape);
        Seconds(0.6f);
        ASSERT_FALSE(pages.gameObject().activeSelf());
    };
    const auto winAndGoHome = [&]
    {
        Seconds(1.5f);
        game->GameWin();
        Seconds(1.5f);
        // Called with false here and with true in other tests; after play begun at home both end
        // on the home screen.
        ui->BackHome(false);
        Seconds(1.5f);
        ASSERT_FALSE(pages.gameObject().activeSelf()) << "play from home returns to the home screen";
    };

    // Both ways into play from home: the first level (nothing cleared yet), then continue.
    const struct
    {
        const char* entry;
        std::vector<int> played;
    } cases[] = {{"FirstLevel/PlayButton", {0, 1, 1}}, {"Continue/ContinueButton", {0, 1, 2}}};
    // The order of the two entries matters. The first needs a game without clears, and its win is
    // what makes the continue button appear and point at level 2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        visitAndLeaveOn(Difficult::Super, 9);
        engine::GameObject* button = ui->startScreen->gameObject().FindChild(c.entry);
        ASSERT_TRUE(button && button->activeInHierarchy());
        button->GetComponent<engine::Button>()->Click();
        winAndGoHome();
        EXPECT_EQ(game->m_CurrentLevel, c.played);

        open->Click();
        Seconds(0.6f);
        EXPECT_EQ(pages.m_Difficulty, Difficult::Easy);
        EXPECT_EQ(pages.m_StageNumber, 1) << "not the Super 9 the select was left on";
        Press(engine::KeyCode::Escape);
        Seconds(0.6f);
    }
}

// Follows the select's animation in each direction by comparing its parts with their resting
// places. Entry and exit move the same objects, so each has to start and end cleanly for the next
// one to look right.
TEST_F(PagedSelectFlowTest, TheSelectComesInOverHomeLeavesByItsExitAndComesBackFromALevelInPlace)
{
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    engine::GameObject& root = pages.gameObject();
    auto* group = root.GetComponent<engine::CanvasGroup>();
    engine::GameObject* headerObject = root.FindChild("Header");
    engine::GameObject* viewObject = root.FindChild("Pages");
    ASSERT_TRUE(group && headerObject && viewObject && !pages.m_Buttons.empty());
    engine::RectTransform& header = *headerObject->GetComponent<engine::RectTransform>();
    engine::RectTransform& view = *viewObject->GetComponent<engine::RectTransform>();
    engine::Button& arrow = *pages.m_Buttons.front();
    // The resting places are taken before the select is first opened, while no animation has moved
    // its parts.
    const glm::vec2 headerHome = header.anchoredPosition();
    const glm::vec2 viewHome = view.anchoredPosition();
    // The comparisons are exact on purpose: a finished entry must put the parts on their final
    // values, not merely close to them, or small errors would remain after each visit.
    const auto inPlace = [&]
    {
        return group->alpha == 1.0f && header.anchoredPosition() == headerHome &&
               view.anchoredPosition() == viewHome && arrow.transform().localScale.x == 1.0f;
    };
    engine::Button* open = ui->m_NewLevelSelectButton->GetComponent<engine::Button>();
    const auto tile = [&](int level)
    {
        engine::GameObject* container = pages.m_LevelButtonContainers[std::size_t(pages.ShownContainer())];
        return container->children().at(std::size_t(level - 1))->GetComponent<LevelButtonScript>();
    };

    // In: not drawn in its final place before the entry starts; the parts travel into place.
    open->Click();
    Seconds(FRAME);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Seconds(0.15f);
    EXPECT_GT(header.anchoredPosition().y, headerHome.y + 1.0f) << "the header is on its way down";
    EXPECT_LT(view.anchoredPosition().y, viewHome.y - 1.0f) << "the pages are on their way up";
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Seconds(0.4f);
    EXPECT_TRUE(inPlace());
    EXPECT_TRUE(group->interactable);

    // Out to home: nothing on it reacts while the exit runs, and the exit hides it.
    Press(engine::KeyCode::Escape);
    Seconds(0.1f);
    EXPECT_TRUE(root.activeSelf());
    EXPECT_TRUE(pages.Leaving());
    // Both clicks come while the select is still active and fading out. Neither a level nor a
    // scroll may start, or it would go on behind the home screen.
    tile(3)->button->Click();
    arrow.Click();
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(pages.Moving());
    Seconds(0.3f);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(ui->currentScreen, ui->screens[UIController::kHomeScreen]);

    // In again: the entry starts afresh from where the exit left the parts.
    open->Click();
    Seconds(0.6f);
    EXPECT_TRUE(inPlace());

    // Into a level: laid out at once, no fade; the select leaves over it, and a second tile
    // tapped meanwhile starts nothing.
    tile(7)->button->Click();
    // The first tile has already started level 7 when this one is clicked. A count of 1 and level
    // 7 below show that the first choice wins.
    tile(8)->button->Click();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(ui->isFaded());
    EXPECT_TRUE(ui->_gameCanvas->activeSelf());
    EXPECT_TRUE(root.activeInHierarchy());
    Seconds(0.4f);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_EQ(started, 1);
    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{0, 1, 7}));

    // Home from the level: back under the fade, in place at once (an entry would still be on
    // its way a tenth of a second after the dark point).
    ui->BackHome(true);
    Seconds(0.5f);
    ASSERT_TRUE(root.activeInHierarchy());
    // Checked at 0.5 s, about 0.1 s after the dark point at 0.4 s. An ordinary entry takes longer
    // than that, so only a select placed without one can pass.
    EXPECT_TRUE(inPlace());
    EXPECT_TRUE(group->interactable);
}

// The content sits in a column narrower than a landscape window, so the backdrop has to reach past
// it on both sides, for the eye as well as for taps.
TEST_F(PagedSelectFlowTest, OnAWideWindowTheSelectCoversTheWholeScreenNotOnlyItsColumn)
{
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetSize(1920, 1080);
    ui->m_NewLevelSelectButton->GetComponent<engine::Button>()->Click();
    Seconds(0.6f);
    engine::GameObject& root = ui->m_LevelSelectPages->gameObject();
    engine::GameObject* backdrop = root.FindChild("Backdrop");
    ASSERT_TRUE(backdrop);
    // The rectangle is compared in screen pixels: its left edge must be at 0 or less and its right
    // edge at 1920 or more.
    const engine::Rect covered = backdrop->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LE(covered.x, 0.0f);
    EXPECT_GE(covered.x + covered.width, 1920.0f);
    // Beside the column a tap lands on the select, not on the home screen under it.
    const auto hits = engine::EventSystem::Get().RaycastAll({20.0f, 540.0f});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, backdrop);
    engine::Screen::SetSize(width, height);
}

// Checks the numbers and the wording of both progress labels together, since the order of words
// differs by language: the count comes first in English and German but last in Chinese.
TEST_F(PagedSelectFlowTest, EachProgressBarIsLabelledWithTheCountItStandsForInThePlayersLanguage)
{
    // Gives 3 clears in Hard 10 and one in Hard 11, so all of Hard has 4. The Super clear lies in
    // stage 10, so Super 11 has none while Super as a whole has 1.
    for (int level : {1, 3, 4})
        SaveLoad::UpdateProgress(int(Difficult::Hard), 10, level);
    SaveLoad::UpdateProgress(int(Difficult::Hard), 11, 1);
    SaveLoad::UpdateProgress(int(Difficult::Super), 10, 1); // another difficulty: not counted
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    ASSERT_TRUE(pages.m_StageProgressText && pages.m_DifficultyProgressText);
    engine::GameObject* header = pages.gameObject().FindChild("Header");
    ASSERT_TRUE(header);
    for (engine::Text* label : {pages.m_StageProgressText, pages.m_DifficultyProgressText})
        EXPECT_EQ(label->transform().parent(), &header->transform()) << "drawn in the header";
    engine::Button* open = ui->m_NewLevelSelectButton->GetComponent<engine::Button>();
    LocalizationController* texts = LocalizationController::instance();
    ASSERT_TRUE(texts);

    // Counts of Hard 10, Hard 11 and all Hard, then Super 11 and all Super.
    const struct
    {
        const char* language;
        // The entries are, in order, the stage label of Hard 10, the stage label of Hard 11, the
        // total of Hard, the stage label of Super 11 and the total of Super.
        std::vector<std::string> shown;
    } cases[] = {
        {"English",
         {"3 / 100 cleared", "1 / 100 cleared", "4 / 4000 cleared", "0 / 100 cleared", "1 / 4000 cleared"}},
        {"German",
         {"3 / 100 geschafft", "1 / 100 geschafft", "4 / 4000 geschafft", "0 / 100 geschafft",
          "1 / 4000 geschafft"}},
        {"Chinese_Simplified",
         {"已完成 3 / 100", "已完成 1 / 100", "已完成 4 / 4000", "已完成 0 / 100", "已完成 1 / 4000"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        texts->UpdateCurrentLocalization(c.language);
        // With the first visit marked as done, the select opens on the difficulty and stage set
        // below instead of choosing its own. The labels are filled while opening, so the language
        // is switched before that.
        pages.m_FirstVisit = false;
        pages.m_Difficulty = Difficult::Hard;
        pages.m_StageNumber = 10;
        open->Click();
        Seconds(0.6f);
        EXPECT_EQ(pages.m_StageProgressText->text(), c.shown[0]);
        EXPECT_EQ(pages.m_DifficultyProgressText->text(), c.shown[2]);
        // The labels follow the page to the stage and the difficulty shown.
        pages.ScrollRight(1);
        Seconds(0.5f);
        EXPECT_EQ(pages.m_StageProgressText->text(), c.shown[1]);
        EXPECT_EQ(pages.m_DifficultyProgressText->text(), c.shown[2]);
        // Goes from Hard to Super and stays on stage 11, so both labels change at once: from 1 to
        // 0 for the stage and from 4 to 1 for the difficulty.
        pages.IncreaseDifficulty();
        Seconds(0.5f);
        EXPECT_EQ(pages.m_StageProgressText->text(), c.shown[3]);
        EXPECT_EQ(pages.m_DifficultyProgressText->text(), c.shown[4]);
        Press(engine::KeyCode::Escape);
        Seconds(0.6f);
        ASSERT_FALSE(pages.gameObject().activeSelf());
    }
    texts->UpdateCurrentLocalization("English");
}

// The home screen's background and screens are switched off while the select covers them, and must
// be on again whenever it is not fully drawn. A mistake in timing would show as an empty gap
// behind the fade.
TEST_F(PagedSelectFlowTest, TheHomeScreenUnderTheSelectIsHiddenWhileItIsFullyShownAndBackWhenItLeaves)
{
    ScrollviewController& pages = *ui->m_LevelSelectPages;
    engine::GameObject* background = ui->menuCanvas->FindChild("Background");
    engine::GameObject* screens = ui->menuCanvas->FindChild("Screens");
    ASSERT_TRUE(background && screens);
    // The two checks are not opposites: if only one of the two objects is hidden, both checks are
    // false, so a half-done switch fails either way.
    const auto homeThere = [&] { return background->activeSelf() && screens->activeSelf(); };
    const auto homeHidden = [&] { return !background->activeSelf() && !screens->activeSelf(); };
    engine::Button* open = ui->m_NewLevelSelectButton->GetComponent<engine::Button>();

    // The entry fades in over the home screen, which goes once the select covers it.
    open->Click();
    Seconds(0.1f);
    EXPECT_TRUE(homeThere()) << "seen through the select while it fades in";
    Seconds(0.5f);
    EXPECT_TRUE(homeHidden());

    // Back to home: there again from the exit's first frame, under the fading select.
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(pages.gameObject().activeSelf());
    // Press has stepped exactly one frame, so home must be back at once and not only when the exit
    // has finished.
    EXPECT_TRUE(homeThere());
    Seconds(0.5f);
    EXPECT_FALSE(pages.gameObject().activeSelf());
    EXPECT_TRUE(homeThere());
    EXPECT_EQ(ui->currentScreen, ui->screens[UIController::kHomeScreen]);

    // Into a level: the home screen is back in its menu, and the menu stays hidden over the level.
    open->Click();
    Seconds(0.6f);
    ASSERT_TRUE(homeHidden());
    engine::GameObject* container = pages.m_LevelButtonContainers[std::size_t(pages.ShownContainer())];
    container->children().at(4)->GetComponent<LevelButtonScript>()->button->Click();
    Seconds(0.5f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(pages.gameObject().activeSelf());
    // homeThere looks at the objects' own flags, so it can hold although the menu canvas above
    // them is off. That way home is ready when the menu is next switched on.
    EXPECT_TRUE(homeThere());
    EXPECT_FALSE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(ui->_gameCanvas->activeSelf());

    // Home from the level brings the select back in place, covering home; its back arrow
    // uncovers the home screen again.
    ui->BackHome(true);
    // One second is past the dark point at about 0.4 s, where the select is put back, though the
    // fade from black is still running.
    Seconds(1.0f);
    ASSERT_TRUE(pages.gameObject().activeInHierarchy());
    EXPECT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(homeHidden());
    ui->ShowLevelSelect(false);
    Seconds(0.5f);
    EXPECT_FALSE(pages.gameObject().activeSelf());
    EXPECT_TRUE(homeThere());
}

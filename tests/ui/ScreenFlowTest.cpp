// The screens of the Game scene as the program builds them: slides, fades and the input they
// hold back, and the way into a level from the lists.
#include "play/PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/GameController.h"
#include "progress/PuzzlesLoader.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "scenes/Scenes.h"
#include "ui/LevelLists.h"
#include "ui/Popups.h"
#include "ui/UIController.h"

using playtest::EngineTest;

namespace
{
constexpr float FRAME = 1.0f / 60.0f;

struct ScreenFlowTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        PuzzlesLoader::boardsData.clear(); // the scene's loader reads the game's catalogue
        RegisterScenes();
        engine::SceneManager::LoadScene(scenes::kGame);
        Seconds(0.1f);
        ui = UIController::instance();
        ASSERT_TRUE(ui);
        ASSERT_GE(ui->screens.size(), 4u);
        starts = GameController::LevelStart.Subscribe([this](Difficult, int, int, bool) { ++started; });
    }
    void TearDown() override
    {
        starts.Reset();
        SkinManager::skinId = 0;
        EngineTest::TearDown();
    }
    static void Seconds(float s)
    {
        for (int i = 0; i < int(s / FRAME + 0.5f); ++i)
            engine::Runtime::Get().Step(FRAME);
    }
    float X(int screen) const { return ui->screens[std::size_t(screen)]->anchoredPosition().x; }
    float FadeAlpha() const { return ui->fadeImage->color.a; }
    // The topmost element under the middle of the screen.
    static engine::GameObject* TopAtCentre()
    {
        const auto hits = engine::EventSystem::Get().RaycastAll(
            {float(engine::Screen::width()) / 2.0f, float(engine::Screen::height()) / 2.0f});
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    UIController* ui = nullptr;
    int started = 0;
    engine::Subscription starts;
};
} // namespace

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
    EXPECT_NEAR(X(1), width / 2.0f, width * 0.06f);
    EXPECT_NEAR(X(0), -width / 2.0f, width * 0.06f);
    EXPECT_EQ(ui->currentScreen, ui->screens[0]) << "the current screen changes when the slide ends";
    Seconds(0.25f);
    EXPECT_FALSE(ui->isSliding());
    EXPECT_EQ(ui->currentScreen, ui->screens[1]);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    EXPECT_FLOAT_EQ(X(0), -width);
    EXPECT_FLOAT_EQ(X(2), width) << "the ignored screen never came into view";

    // Back: the home screen comes in from the left, the list leaves to the right.
    ASSERT_TRUE(ui->BackScreen(ui->screens[0]));
    Seconds(0.45f);
    EXPECT_EQ(ui->currentScreen, ui->screens[0]);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), width);
}

TEST_F(ScreenFlowTest, ADoubleTapOnATileLoadsItsLevelOnceInItsSkinBehindAFadeThatHoldsTaps)
{
    ui->FillLevelsList(int(Difficult::Super), 2);
    Seconds(FRAME);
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
    EXPECT_NEAR(FadeAlpha(), 0.5f, 0.1f);
    Seconds(0.55f);
    EXPECT_FALSE(ui->isFaded());
    EXPECT_EQ(started, 1);
}

TEST_F(ScreenFlowTest, AFadeToBlackStartedDuringAFadeFromBlackIsNotUndoneByIt)
{
    int ran = 0;
    ASSERT_TRUE(ui->FadeIn([&] { ++ran; }));
    Seconds(0.45f);
    ASSERT_EQ(ran, 1);
    ui->FadeOut();
    Seconds(0.5f);
    ASSERT_TRUE(ui->FadeIn([&] { ++ran; }));
    // Past the end the fade from black had: the overlay stays and goes on to black.
    Seconds(0.6f);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(ui->isFaded());
    EXPECT_FLOAT_EQ(FadeAlpha(), 1.0f);
}

TEST_F(ScreenFlowTest, HomeShowsTheFirstLevelUntilEasyStageOneHasAClearThenContinues)
{
    ASSERT_TRUE(ui->startScreen);
    EXPECT_FALSE(ui->startScreen->showsContinue());
    SaveLoad::UpdateProgress(int(Difficult::Hard), 1, 1); // other difficulties do not count
    ui->startScreen->updateButtons();
    EXPECT_FALSE(ui->startScreen->showsContinue());
    EXPECT_TRUE(ui->startScreen->firstLevelButton->activeSelf());

    SaveLoad::UpdateProgress(int(Difficult::Easy), 1, 7);
    ui->startScreen->updateButtons();
    EXPECT_TRUE(ui->startScreen->showsContinue());
    EXPECT_FALSE(ui->startScreen->firstLevelButton->activeSelf());
    EXPECT_EQ(ui->startScreen->nextDiffStageText->text(), "EASY. STAGE 1");
    EXPECT_EQ(ui->startScreen->nextLevelText->text(), "LEVEL 8/100");
}

TEST_F(ScreenFlowTest, AResizeRescalesTheBoardAtOnceAndKeepsTheOtherScreensOutOfView)
{
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const auto boardScale = [this] { return ui->m_Board->transform().localScale.x; };

    engine::Screen::SetSize(1080, 2340); // a tall phone: the board shrinks to keep the exit in view
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(boardScale(), SkinManager::BoardScale(1080.0f, 2340.0f));
    EXPECT_LT(boardScale(), 0.9f);
    const float tall = ui->_panelWidth;
    EXPECT_FLOAT_EQ(X(1), tall);

    engine::Screen::SetSize(1920, 1080); // landscape: full size, and a wider menu
    Seconds(0.05f);
    EXPECT_FLOAT_EQ(boardScale(), 1.0f);
    EXPECT_GT(ui->_panelWidth, tall);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(3), ui->_panelWidth) << "a screen off to the side stays just out of view";

    engine::Screen::SetSize(width, height);
}

TEST_F(ScreenFlowTest, AnErrorShownTwiceShowsTheSecondTitleAndMessageAndItsControlClosesIt)
{
    ASSERT_TRUE(ui->_errorPopup);
    ui->ShowError("first message", "FIRST");
    ui->ShowError("second message", "SECOND");
    ErrorPopup& popup = *ui->_errorPopup;
    EXPECT_TRUE(popup.gameObject().activeInHierarchy());
    EXPECT_EQ(popup.m_TitleText->text(), "SECOND");
    EXPECT_EQ(popup.m_BodyText->text(), "second message");
    popup.Close();
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

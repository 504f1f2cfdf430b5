// The Game scene as the program builds it: opening on a requested level or where the player
// left off, and the services its controllers receive.
#include "PlayFixtures.h"

#include "ads/AdsManager.h"
#include "analytics/ILocalSettingsProvider.h"
#include "audio/AudioController.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackForm.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/TempStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "shell/ProjectInstaller.h"
#include "ui/LevelLists.h"
#include "ui/UIController.h"

#include <fstream>

using playtest::EngineTest;

namespace
{
struct GameSceneTest : EngineTest
{
    static void Steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
    }
    // The game from its home screen, three frames in, as a plain start shows it.
    static UIController* StartAtHome()
    {
        PuzzlesLoader::boardsData.clear();
        RegisterScenes();
        engine::SceneManager::LoadScene(scenes::kGame);
        Steps(3);
        return UIController::instance();
    }
    void TearDown() override
    {
        RegisterScenes(); // the plain game for the tests that follow
        SkinManager::skinId = 0;
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(GameSceneTest, OpensOnTheRequestedLevelInItsSkin)
{
    PuzzlesLoader::boardsData.clear(); // the scene's loader reads the game's catalogue
    GameSceneDef def;
    def.startLevel = LevelAddress{Difficult::Hard, 3, 17};
    RegisterScenes(def);
    engine::SceneManager::LoadScene(scenes::kGame);
    for (int i = 0; i < 3; ++i)
        engine::Runtime::Get().Step(1.0f / 60.0f);

    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{int(Difficult::Hard), 3, 17}));
    EXPECT_EQ(SkinManager::skinId, int(Difficult::Hard));
    ASSERT_TRUE(game->board);
    EXPECT_TRUE(game->board->gameObject().activeInHierarchy());
    const PuzzlesLoader::Puzzle& record = PuzzlesLoader::boardsData.at(1417);
    EXPECT_EQ(GameController::m_MinimumMoves, record.minmove);
    EXPECT_EQ(game->board->blocks.size(), ParseBoardString(record.board).vehicles.size());
    for (Block* block : game->board->blocks)
        EXPECT_EQ(block->gameObject().layer(), VEHICLE_LAYER);
}

// The requested level is open before the scene's first frame is drawn: the home screen, which a
// plain start shows, never appears in between.
TEST_F(GameSceneTest, TheRequestedLevelIsOpenInTheFirstDrawnFrame)
{
    PuzzlesLoader::boardsData.clear();
    GameSceneDef def;
    def.startLevel = LevelAddress{Difficult::Normal, 1, 2};
    RegisterScenes(def);
    engine::SceneManager::LoadScene(scenes::kGame);
    int frames = 0;
    while (!UIController::instance() && frames < 3)
        engine::Runtime::Get().Step(1.0f / 60.0f), ++frames;
    UIController* ui = UIController::instance();
    ASSERT_TRUE(ui && ui->startScreen);
    // The scene is built; its components start and its first frame is drawn in the next step.
    engine::Runtime::Get().Step(1.0f / 60.0f);
    GameController* game = GameController::instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_CurrentLevel, (std::vector<int>{int(Difficult::Normal), 1, 2}));
    EXPECT_TRUE(game->board && game->board->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui->startScreen->gameObject().activeInHierarchy());
}

// The menu's other screens wait beside the home screen from the first frame drawn; before the
// menu's width was known they were all drawn over it for that frame.
TEST_F(GameSceneTest, TheOtherMenuScreensAreBesideTheHomeScreenInTheFirstFrame)
{
    PuzzlesLoader::boardsData.clear();
    RegisterScenes();
    engine::SceneManager::LoadScene(scenes::kGame);
    int frames = 0;
    while (!UIController::instance() && frames < 3)
        engine::Runtime::Get().Step(1.0f / 60.0f), ++frames;
    UIController* ui = UIController::instance();
    ASSERT_TRUE(ui && ui->menuCanvas && ui->screens.size() > 1);
    engine::Runtime::Get().Step(1.0f / 60.0f);
    const auto* menu = ui->menuCanvas->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(menu);
    const float width = menu->rect().width;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(ui->screens[0]->anchoredPosition().x, 0.0f);
    for (std::size_t i = 1; i < ui->screens.size(); ++i)
    {
        if (ui->screens[i] && ui->screens[i]->gameObject().activeInHierarchy())
        {
            EXPECT_EQ(ui->screens[i]->anchoredPosition().x, width) << "screen " << i;
        }
    }
}

// The art made ahead of the first frame is the art that frame draws, at the same size: the skin
// of a level asked for on the command line, and the home screen's while the splash shows. A guess
// that missed the drawn size would still draw right, but would make each picture twice.
TEST_F(GameSceneTest, ArtMadeAheadIsTakenByTheFirstFrame)
{
    auto renderer = engine::Renderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(renderer);
    renderer->MakeCurrent();
    engine::RenderSystem render(*renderer);
    engine::Runtime::Get().AddSystem(&render);
    const auto stepUntilBuilt = []
    {
        for (int i = 0; i < 3 && !UIController::instance(); ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
    };

    PuzzlesLoader::boardsData.clear();
    GameSceneDef def;
    def.startLevel = LevelAddress{Difficult::Super, 1, 3};
    RegisterScenes(def);
    engine::SceneManager::LoadScene(scenes::kGame);
    stepUntilBuilt();
    SkinManager* skins = nullptr;
    for (SkinManager* s : engine::SceneManager::ActiveScene().FindObjectsOfType<SkinManager>())
        skins = s;
    ASSERT_TRUE(skins && skins->m_SkinAssets.size() > std::size_t(Difficult::Super));
    const SkinAssets& skin = skins->m_SkinAssets[std::size_t(Difficult::Super)];
    ASSERT_TRUE(skin.m_BackgroundSprite && skin.m_GridSprite);
    EXPECT_TRUE(skin.m_BackgroundSprite->HasPrepared());
    EXPECT_TRUE(skin.m_GridSprite->HasPrepared());
    engine::Runtime::Get().Step(1.0f / 60.0f); // the first frame drawn
    EXPECT_FALSE(skin.m_BackgroundSprite->HasPrepared());
    EXPECT_FALSE(skin.m_GridSprite->HasPrepared());

    RegisterScenes();
    engine::SceneManager::LoadScene(scenes::kSplash);
    engine::Runtime::Get().Step(1.0f / 60.0f);
    const auto backdrop = engine::Sprite::Load("Ui/Home/Background.svg");
    const auto logo = engine::Sprite::Load("Ui/Home/Logo.svg");
    ASSERT_TRUE(backdrop && logo);
    EXPECT_TRUE(backdrop->HasPrepared());
    EXPECT_TRUE(logo->HasPrepared());
    engine::SceneManager::LoadScene(scenes::kGame);
    stepUntilBuilt();
    engine::Runtime::Get().Step(1.0f / 60.0f);
    EXPECT_FALSE(backdrop->HasPrepared());
    EXPECT_FALSE(logo->HasPrepared());
    engine::Runtime::Get().Reset();
}

// The two backdrops each cover the screen and never show together: the home screen's lets its
// texture go while a level shows and has it made again, at the size drawn, during the fade back
// home; the level's goes when the menus cover it. Each is drawn again when its screen returns.
TEST_F(GameSceneTest, AHiddenScreensBackdropIsLetGoAndMadeAgainWhenItShows)
{
    auto renderer = engine::Renderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(renderer);
    renderer->MakeCurrent();
    engine::RenderSystem render(*renderer);
    engine::Runtime::Get().AddSystem(&render);
    const auto steps = &GameSceneTest::Steps;
    UIController* ui = StartAtHome();
    ASSERT_TRUE(ui && ui->startScreen && ui->m_MenuBackdrop && ui->skinManager);
    engine::Sprite* home = ui->m_MenuBackdrop.get();
    EXPECT_TRUE(renderer->textures().Has(home));
    const glm::ivec2 drawnAt = home->lastRaster();
    ASSERT_GT(drawnAt.x, 0);

    ui->startScreen->startFirstLevelOnClick();
    steps(40);
    ASSERT_TRUE(ui->_gameCanvas->activeSelf());
    EXPECT_FALSE(renderer->textures().Has(home)) << "hidden under the level";
    ASSERT_TRUE(ui->skinManager->m_Background && ui->skinManager->m_Background->sprite);
    engine::Sprite* level = ui->skinManager->m_Background->sprite.get();
    EXPECT_TRUE(renderer->textures().Has(level));

    ui->BackHome();
    EXPECT_TRUE(home->IsPrepared(drawnAt)) << "made again while the screen darkens";
    steps(40);
    ASSERT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(renderer->textures().Has(home));
    EXPECT_FALSE(home->HasPrepared()) << "the home screen's frame took what was made, at its size";
    EXPECT_EQ(home->lastRaster(), drawnAt);
    EXPECT_FALSE(renderer->textures().Has(level)) << "covered by the menus";

    // The way back in: as the level shows (and the home screen's backdrop goes), the level's is
    // made again on worker threads at the size it was drawn at; the next frame takes it.
    const glm::ivec2 levelAt = level->lastRaster();
    ui->startScreen->startFirstLevelOnClick();
    engine::Runtime::Get().RemoveSystem(&render);
    for (int i = 0; i < 60 && !ui->_gameCanvas->activeSelf(); ++i)
        steps(1);
    ASSERT_TRUE(ui->_gameCanvas->activeSelf());
    EXPECT_TRUE(level->IsPrepared(levelAt)) << "made while the screen is dark";
    engine::Runtime::Get().AddSystem(&render);
    steps(1);
    EXPECT_TRUE(renderer->textures().Has(level)) << "the next level draws its backdrop again";
    EXPECT_FALSE(level->HasPrepared());
    EXPECT_EQ(level->lastRaster(), levelAt);
    engine::Runtime::Get().Reset();
}

// The logo pulses on the home screen only: once a level shows nothing is left tweening, so a
// window's frame loop can go to sleep on it; back home the pulse runs again.
TEST_F(GameSceneTest, TheLogoPulsesWhileTheHomeScreenShowsAndNotOverALevel)
{
    const auto steps = &GameSceneTest::Steps;
    UIController* ui = StartAtHome();
    ASSERT_TRUE(ui && ui->startScreen && ui->logo);
    engine::GameObject& logo = ui->logo->gameObject();
    EXPECT_TRUE(engine::Tween::IsTweening(logo));

    ui->startScreen->startFirstLevelOnClick();
    steps(240);
    ASSERT_TRUE(ui->_gameCanvas->activeSelf());
    EXPECT_FALSE(engine::Tween::IsTweening(logo));
    EXPECT_EQ(engine::Tween::activeCount(), 0) << "nothing animates a level left alone";
    EXPECT_EQ(logo.transform().localScale, glm::vec3(1.0f));

    ui->BackHome();
    steps(60);
    ASSERT_TRUE(ui->menuCanvas->activeSelf());
    EXPECT_TRUE(engine::Tween::IsTweening(logo));
    engine::Runtime::Get().Reset();
}

TEST_F(GameSceneTest, WithoutARequestedLevelThePlayerContinuesWhereTheyLeftOff)
{
    PuzzlesLoader::boardsData.clear();
    const auto openedLevel = []
    {
        RegisterScenes();
        engine::SceneManager::LoadScene(scenes::kGame);
        for (int i = 0; i < 3; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
        // A plain start shows the home screen; its play button (first level or continue) opens
        // the level once the screen has faded to black.
        UIController* ui = UIController::instance();
        if (!ui || !ui->startScreen)
            return std::vector<int>{};
        if (ui->startScreen->showsContinue())
            ui->startScreen->startNextLevelOnClick();
        else
            ui->startScreen->startFirstLevelOnClick();
        for (int i = 0; i < 40; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
        GameController* game = GameController::instance();
        return game ? game->m_CurrentLevel : std::vector<int>{};
    };

    // Nothing cleared yet: the very first level, not the one after it.
    EXPECT_EQ(openedLevel(), (std::vector<int>{int(Difficult::Easy), 1, 1}));

    SaveLoad::UpdateProgress(int(Difficult::Easy), 1, 1);
    SaveLoad::UpdateProgress(int(Difficult::Easy), 1, 2);
    EXPECT_EQ(openedLevel(), (std::vector<int>{int(Difficult::Easy), 1, 3}));
}

TEST_F(GameSceneTest, TheAdManagerGetsTheStoreSettingsOffersNoVideoYetAndItsClosingReachesTheGame)
{
    PuzzlesLoader::boardsData.clear();
    RegisterScenes();
    engine::SceneManager::LoadScene(scenes::kGame);
    engine::Runtime::Get().Step(1.0f / 60.0f);

    AdsManager* ads = AdsManager::instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->settingsProvider(), &ProjectInstaller::Context().Resolve<ILocalSettingsProvider>());
    EXPECT_FALSE(ads->IsRewardedReady());

    // The game controller, made after the ad manager, hears a finished video and pays its coins.
    UIController::m_BuyCurrencyViaAdClicked = true;
    UIController::m_BuyCurrencyViaAdAmount = 50;
    ads->RewardedVideoClosedEvent.Raise(true);
    EXPECT_FALSE(UIController::m_BuyCurrencyViaAdClicked);
    EXPECT_EQ(SaveLoad::Currency(), 50);
}

TEST_F(GameSceneTest, TheFeedbackFormReportsTheStoredProgressAndPreferences)
{
    PuzzlesLoader::boardsData.clear();
    RegisterScenes();
    engine::SceneManager::LoadScene(scenes::kGame);
    engine::Runtime::Get().Step(1.0f / 60.0f);

    engine::GameObject* object = engine::SceneManager::ActiveScene().Find("FeedbackForm");
    ASSERT_TRUE(object);
    auto* form = object->GetComponent<engine::FeedbackForm>();
    ASSERT_TRUE(form);
    testing_support::TempDir dir;
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(dir.path().string());
    const auto file = form->Submit("stuck on a level");
    engine::Application::SetPersistentDataPath(before);
    ASSERT_TRUE(file);
    std::ifstream in(*file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "stuck on a level\r\n\r\n[Progress]\r\n" + SaveLoad::DumpProgressV3() +
                        "\r\n[Player Prefs]\r\n" + SaveLoad::DumpPlayerPrefs());
}

TEST_F(GameSceneTest, PlaysTheMenuMusicAndShowsTheStoredLanguage)
{
    PuzzlesLoader::boardsData.clear();
    engine::PlayerPrefs::SetString("LocalLanguage", "German");
    GameSceneDef def;
    def.startLevel = LevelAddress{Difficult::Easy, 1, 1};
    RegisterScenes(def);
    playtest::LogCapture log;
    engine::SceneManager::LoadScene(scenes::kGame);
    for (int i = 0; i < 3; ++i)
        engine::Runtime::Get().Step(1.0f / 60.0f);

    AudioController* audio = AudioController::instance();
    ASSERT_TRUE(audio);
    ASSERT_TRUE(audio->_bgmSource && audio->_bgmSource->clip);
    EXPECT_EQ(audio->_bgmSource->clip->name(), "main");
    EXPECT_TRUE(log.Has("[AudioController] Music: main"));
    ASSERT_TRUE(GameController::instance());
    EXPECT_EQ(GameController::instance()->m_AudioController, audio);

    const engine::GameObject* label = engine::SceneManager::ActiveScene().Find("loc_boost_solve");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "LÖSEN");
    // Every clip the scene names is there to play.
    EXPECT_FALSE(log.Has("no clip")) << "a clip the game plays was not synthesised";
}

TEST_F(GameSceneTest, EveryButtonIsAtLeastAFingerWideOnAPhoneScreen)
{
    // 48 px at 1080 x 1920: the smallest target a fingertip hits reliably.
    constexpr float MIN_TARGET = 48.0f;
    PuzzlesLoader::boardsData.clear();
    engine::Screen::SetSize(1080, 1920);
    struct RestoreScreen
    {
        ~RestoreScreen() { engine::Screen::SetSize(540, 960); }
    } restore;
    RegisterScenes();
    engine::SceneManager::LoadScene(scenes::kGame);
    for (int i = 0; i < 3; ++i)
        engine::Runtime::Get().Step(1.0f / 60.0f);
    engine::Canvas::ForceUpdateCanvases();
    const auto selectables = scene().FindObjectsOfType<engine::Selectable>(/*includeInactive=*/true);
    ASSERT_FALSE(selectables.empty());
    for (const engine::Selectable* control : selectables)
    {
        const engine::RectTransform* rect = control->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect) << control->gameObject().name();
        const engine::Rect r = rect->WorldRect();
        EXPECT_GE(r.width, MIN_TARGET) << control->gameObject().name();
        EXPECT_GE(r.height, MIN_TARGET) << control->gameObject().name();
    }
}

// A broken override catalogue, and a level whose puzzle is refused: the player reads it on the
// play screen for a few seconds instead of facing an empty board without a word.
TEST_F(GameSceneTest, TheScreenSaysSoWhenTheOverrideOrTheLevelIsRefused)
{
    testing_support::TempDir folder;
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(folder.path().string());
    const std::filesystem::path file = folder.path() / "gamedata" / "Boards" / "puzzles.json";
    std::filesystem::create_directories(file.parent_path());
    const std::pair<const char*, const char*> cases[] = {
        {"garbage{",
         "The puzzle file in your data folder is damaged. The built-in puzzles are played instead."},
        {"{\"data\":[{\"board\":\"0,2,1,1,2\"},{\"board\":\"0,2,1,1,2 0,-1000000,1,0,2\"}]}",
         "This level's puzzle is damaged and cannot be played."},
        {nullptr, nullptr}, // a good catalogue (the packaged one) says nothing
    };
    for (const auto& [text, shown] : cases)
    {
        SCOPED_TRACE(text ? text : "the packaged catalogue");
        if (text)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        else
            std::filesystem::remove(file);
        engine::Runtime::Get().Reset(); // a new process: the catalogue's loader reads again
        PuzzlesLoader::boardsData.clear();
        GameSceneDef def;
        def.startLevel = LevelAddress{Difficult::Easy, 1, 1};
        RegisterScenes(def);
        engine::SceneManager::LoadScene(scenes::kGame);
        for (int i = 0; i < 3; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);

        // Found through its canvas: a hidden object is not found by name.
        engine::GameObject* canvas = engine::SceneManager::ActiveScene().Find("BoostCanvas");
        ASSERT_TRUE(canvas);
        engine::GameObject* notice = nullptr;
        for (engine::GameObject* child : canvas->children())
            if (child->name() == "Notice")
                notice = child;
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->activeSelf(), shown != nullptr);
        if (!shown)
            continue;
        const engine::GameObject* label = notice->children().empty() ? nullptr : notice->children().front();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text(), shown);
        for (int i = 0; i < 7 * 60; ++i)
            engine::Runtime::Get().Step(1.0f / 60.0f);
        EXPECT_FALSE(notice->activeSelf()) << "the notice stays up";
    }
    engine::Application::SetPersistentDataPath(before);
}

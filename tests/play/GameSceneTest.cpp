// The direct way into a level: the --level values, and the Game scene opening on that level.
#include "PlayFixtures.h"

#include "audio/AudioController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "scenes/GameScene.h"
#include "scenes/SceneAudio.h"
#include "scenes/Scenes.h"

using playtest::EngineTest;

TEST(LevelArguments, AcceptNamesInAnyCaseOrNumbersAndRejectOutOfRangeValues)
{
    struct Case
    {
        const char *d, *s, *l;
        std::optional<LevelAddress> expected;
    };
    const Case cases[] = {
        {"Hard", "3", "17", LevelAddress{Difficult::Hard, 3, 17}},
        {"god", "40", "100", LevelAddress{Difficult::God, 40, 100}},
        {"1", "1", "1", LevelAddress{Difficult::Normal, 1, 1}},
        {"Impossible", "1", "1", std::nullopt},
        {"Easy", "0", "1", std::nullopt},
        {"Easy", "41", "1", std::nullopt},
        {"Easy", "1", "101", std::nullopt},
        {"Easy", "3x", "1", std::nullopt},
        {"Easy", "1", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        LevelAddress out{Difficult::Special, 9, 9};
        const std::optional<std::string> error = ParseLevelArguments(c.d, c.s, c.l, out);
        if (c.expected)
        {
            EXPECT_FALSE(error) << c.d << " " << c.s << " " << c.l << ": " << error.value_or("");
            EXPECT_EQ(out, *c.expected);
        }
        else
        {
            EXPECT_TRUE(error) << c.d << " " << c.s << " " << c.l;
            EXPECT_EQ(out, (LevelAddress{Difficult::Special, 9, 9})) << "left alone on a bad value";
        }
    }
}

namespace
{
struct GameSceneTest : EngineTest
{
    void TearDown() override
    {
        SetStartLevel(std::nullopt);
        SkinManager::skinId = 0;
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(GameSceneTest, OpensOnTheRequestedLevelInItsSkin)
{
    PuzzlesLoader::boardsData.clear(); // the scene's loader reads the game's catalogue
    SetStartLevel(LevelAddress{Difficult::Hard, 3, 17});
    RegisterScenes();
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

TEST_F(GameSceneTest, WithoutARequestedLevelThePlayerContinuesWhereTheyLeftOff)
{
    PuzzlesLoader::boardsData.clear();
    const auto openedLevel = []
    {
        RegisterScenes();
        engine::SceneManager::LoadScene(scenes::kGame);
        for (int i = 0; i < 3; ++i)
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

TEST_F(GameSceneTest, PlaysTheMenuMusicAndShowsTheStoredLanguage)
{
    PuzzlesLoader::boardsData.clear();
    engine::PlayerPrefs::SetString("LocalLanguage", "German");
    SetStartLevel(LevelAddress{Difficult::Easy, 1, 1});
    RegisterScenes();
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

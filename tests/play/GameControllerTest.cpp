// The game controller's level flow: which puzzle a level address lays out, the level that
// follows, replays and refreshes, and what a win reports.
#include "PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "progress/SkinManager.h"
#include "shell/InstanceController.h"
#include "ui/ScrollviewController.h"

using playtest::EngineTest;
using playtest::LogCapture;

namespace
{
// Every puzzle number present, each recognisable by its par (= its number) and by where its
// car stands (column = number % 4).
std::vector<PuzzlesLoader::Puzzle> FullCatalogue()
{
    // One record more than there are levels, so that a puzzle's number is also its index; numbers
    // start at 1 and record 0 is only filler.
    std::vector<PuzzlesLoader::Puzzle> records(Globals::TOTAL_LEVELS + 1);
    for (std::size_t n = 0; n < records.size(); ++n)
    {
        records[n].minmove = int(n);
        // The first vehicle is the car and its first field the column: puzzle 601 gives 601 % 4 =
        // 1. The solved board puts the car in column 4, which the remainder never reaches, so the
        // two layouts cannot be confused.
        records[n].board = std::to_string(n % 4) + ",2,1,1,2 5,3,0,0,3";
        records[n].solvedBoard = "4,2,1,1,2 5,3,0,0,3";
    }
    return records;
}

// Wires a game controller to a real board and skin manager, with bare objects for vehicles, so the
// tests follow the level flow without any art.
struct GameControllerTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        // The catalogue is in place before the controller exists, so every load reads these
        // records and not the game's own.
        playtest::UseCatalogue(FullCatalogue());
        ScrollviewController::m_StartFromLevelSelect = false;
        engine::GameObject& registry = scene().CreateObject("InstanceController");
        registry.AddComponent<InstanceController>();
        auto plain = [](engine::GameObject& parent) -> engine::GameObject&
        { return parent.CreateChild("Vehicle"); };
        board = &scene().CreateObject("Board").AddComponent<Board>(plain, plain);
        board->m_PlayerTemplate = plain;
        skins = &scene().CreateObject("Skins").AddComponent<SkinManager>();
        // One slot for each difficulty, numbered 0 to 5, because the skin id is set to the
        // difficulty's number.
        skins->m_SkinAssets.resize(6);
        game = &registry.CreateChild("GameController").AddComponent<GameController>();
        // The references are set before the first step, so the controller already has them when
        // its first frame runs.
        game->board = board;
        game->skinManager = skins;
        engine::Runtime::Get().Step(0.016f);
    }
    void TearDown() override
    {
        // These values are static and outlive the scene; left as they are, they would change how
        // the next test picks its level and skin.
        ScrollviewController::m_StartFromLevelSelect = false;
        SkinManager::skinId = 0;
        EngineTest::TearDown();
    }
    // The address as difficulty, stage and level, in that order.
    std::vector<int> Current() const { return game->m_CurrentLevel; }

    Board* board = nullptr;
    SkinManager* skins = nullptr;
    GameController* game = nullptr;
};
} // namespace

TEST_F(GameControllerTest, LoadLevelLaysOutThePuzzleOfTheAddress)
{
    struct Case
    {
        Difficult d;
        int stage, level;
        // Puzzles run through all difficulties within a stage, global numbers through all stages
        // within a difficulty. Hard is 2, so stage 3 level 17 is puzzle 2 * 600 + 2 * 100 + 17 =
        // 1417, but global level 2 * 4000 + 2 * 100 + 17 = 8217.
        int puzzle, global;
    };
    const Case cases[] = {
        {Difficult::Easy, 1, 1, 1, 1},           {Difficult::God, 1, 100, 600, 20100},
        {Difficult::Easy, 2, 1, 601, 101},       {Difficult::Hard, 3, 17, 1417, 8217},
        {Difficult::God, 40, 100, 24000, 24000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameController::GetBoardNumber(c.d, c.stage, c.level), c.puzzle);
        game->LoadLevel(c.d, c.stage, c.level, false);
        EXPECT_EQ(GameController::nextLevel, c.global);
        // Each record's par is its own number, so this tells exactly which record was laid out.
        EXPECT_EQ(GameController::m_MinimumMoves, c.puzzle);
        EXPECT_EQ(board->blocks.at(0)->column, c.puzzle % 4);
        EXPECT_EQ(game->currentDiff, c.d);
        EXPECT_EQ(game->currentStage, c.stage);
        EXPECT_EQ(game->currentLevel, c.level);
        EXPECT_EQ(Current(), (std::vector<int>{int(c.d), c.stage, c.level}));
        // The same two indices are expected after each load, so the list must be rebuilt and not
        // added to.
        EXPECT_EQ(game->blocksToRemove(), (std::vector<int>{0, 1}));
    }
    game->LoadLevel(Difficult::Easy, 1, 3, true); // the alternative layout
    EXPECT_EQ(board->blocks.at(0)->column, 4);
}

TEST_F(GameControllerTest, LevelStartComesBeforeTheLayoutAndEveryLoadStartsFromZero)
{
    LogCapture log;
    game->LoadLevel(Difficult::Easy, 1, 1, false);
    const std::string firstLayout = board->getHash();
    // Values other than zero are planted here, so that the zeros expected after the next load can
    // only come from a reset.
    GameController::m_MovesTaken = 7;
    game->moves = 3;
    GameController::levelTimer = 12.0f;

    int startsSeen = 0;
    std::string boardAtStart;
    // The listener holds references to locals of this test, so it must not be called once the test
    // has returned.
    auto start = GameController::LevelStart.Subscribe(
        [&](Difficult d, int s, int l, bool solved)
        {
            ++startsSeen;
            EXPECT_EQ(d, Difficult::Normal);
            EXPECT_EQ(s, 2);
            EXPECT_EQ(l, 5);
            EXPECT_FALSE(solved);
            boardAtStart = board->getHash();
        });
    game->LoadLevel(Difficult::Normal, 2, 5, false);
    EXPECT_EQ(startsSeen, 1);
    EXPECT_EQ(boardAtStart, firstLayout) << "listeners run before the new layout exists";
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_EQ(game->moves, 0);
    EXPECT_EQ(GameController::levelTimer, 0.0f);
    EXPECT_TRUE(log.Has("m_CurrentLevel = 1 2 5"));
    // Normal is 1, so stage 2 level 5 is 4000 + 100 + 5 = 4105.
    EXPECT_TRUE(log.Has("nextLevel: 4105"));
    EXPECT_TRUE(log.Has("currentDiff: Normal"));

    // The load has just set the timer to zero, so after one step it equals that step's length.
    engine::Runtime::Get().Step(0.25f);
    EXPECT_NEAR(GameController::levelTimer, 0.25f, 1e-6f) << "the level timer grows every frame";
}

TEST_F(GameControllerTest, NextLevelFromTheLevelSelectWrapsStagesAndDifficulties)
{
    ScrollviewController::m_StartFromLevelSelect = true;
    struct Case
    {
        // After level 100 comes the next stage, after stage 40 the next difficulty, and after the
        // last difficulty the first. The order is that of the enum's numbers, in which Super, not
        // Special, follows Hard.
        std::vector<int> from, to;
    };
    const Case cases[] = {
        {{int(Difficult::Hard), 40, 100}, {int(Difficult::Super), 1, 1}},
        {{int(Difficult::God), 40, 100}, {int(Difficult::Easy), 1, 1}},
        {{int(Difficult::Normal), 3, 100}, {int(Difficult::Normal), 4, 1}},
        {{int(Difficult::Special), 7, 41}, {int(Difficult::Special), 7, 42}},
    };
    for (const Case& c : cases)
    {
        game->LoadLevel(Difficult(c.from[0]), c.from[1], c.from[2], false);
        game->NextLevel();
        EXPECT_EQ(Current(), c.to);
        EXPECT_EQ(SkinManager::skinId, c.to[0]) << "the skin follows the new difficulty";
    }
}

TEST_F(GameControllerTest, NextLevelOutsideTheSelectAsksTheProgressStore)
{
    game->LoadLevel(Difficult::Super, 12, 100, false);
    // The win is what records Super 12 level 100 as cleared; loading the level alone would not
    // move the progress on.
    game->GameWin();
    // Puts the current level far from the last clear. Counting on from here would give Easy 1
    // level 2, so the expected answer can only come from the store.
    game->LoadLevel(Difficult::Easy, 1, 1, false);
    game->NextLevel();
    // The stand-in progress store answers with the level after the last clear.
    EXPECT_EQ(Current(), (std::vector<int>{int(Difficult::Super), 13, 1}));
}

TEST_F(GameControllerTest, ReplayReloadsAndRefreshFallsBackToTheFirstLevel)
{
    game->LoadLevel(Difficult::Hard, 3, 17, false);
    // A count other than zero shows that the replay is a full load and not just the same address
    // kept.
    GameController::m_MovesTaken = 4;
    game->ReplayLevel();
    EXPECT_EQ(Current(), (std::vector<int>{int(Difficult::Hard), 3, 17}));
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_EQ(SkinManager::skinId, int(Difficult::Hard));

    SkinManager::skinId = 0;
    game->LoadLevel(Difficult::Easy, 1, 1, false); // nextLevel is 1
    game->Refresh();
    EXPECT_EQ(Current(), (std::vector<int>{int(Difficult::Easy), 1, 1}));
    EXPECT_EQ(SkinManager::skinId, 0) << "a refresh keeps the skin";

    // With the level select flag set, the refresh comes back to the level being played and not to
    // the first one.
    ScrollviewController::m_StartFromLevelSelect = true;
    game->LoadLevel(Difficult::God, 2, 9, false);
    game->Refresh();
    EXPECT_EQ(Current(), (std::vector<int>{int(Difficult::God), 2, 9}));
}

TEST_F(GameControllerTest, GameWinSwitchesTheBoardOffAndReportsTheManualMoves)
{
    // Collecting the reports in a list checks their number as well as their value: a second report
    // would make it longer than the one entry expected.
    std::vector<int> reported;
    auto sub = game->LevelComplete.Subscribe(
        [&](Difficult d, int s, int l, int m)
        {
            EXPECT_EQ(d, Difficult::Special);
            EXPECT_EQ(s, 4);
            EXPECT_EQ(l, 2);
            reported.push_back(m);
        });
    game->LoadLevel(Difficult::Special, 4, 2, false);
    EXPECT_TRUE(board->gameObject().activeSelf());
    // Set after the load, which would have put it back to zero. This counter is the one reported,
    // while the static m_MovesTaken is left alone.
    game->moves = 6;
    // Capturing starts only now, so the address looked for below must have been logged by the win
    // and not by the load.
    LogCapture log;
    game->GameWin();
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(reported, (std::vector<int>{6}));
    EXPECT_TRUE(log.Has("Special;4;2"));
}

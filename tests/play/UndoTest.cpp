// Taking play back: undo and redo of drags, key slides, removals and the solve boost's moves,
// and restart. The counters never go down, so the moves the stars are rated on stay honest.
#include "BoostFixture.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "solver/Solver.h"

using boosttest::BoostTest;
using namespace boosttest;

namespace
{
struct UndoTest : BoostTest
{
    glm::vec2 ScreenPoint(glm::vec3 boardLocal)
    {
        const glm::vec3 world = board().transform().TransformPoint(boardLocal);
        const glm::vec3 screen = field.camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // A finger drags the vehicle by `cells` along its axis (right / up positive) and lets go.
    void Drag(const Block& block, float cells)
    {
        const glm::vec3 start = Board::GetWorldPosition(block);
        const glm::vec3 axis = block.isHorizontal ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        engine::Input::FingerDown(0, ScreenPoint(start));
        Frame();
        for (int i = 1; i <= 6; ++i)
        {
            engine::Input::FingerMove(0, ScreenPoint(start + axis * (Board::step * cells * float(i) / 6.0f)));
            Frame();
        }
        engine::Input::FingerUp(0, ScreenPoint(start + axis * (Board::step * cells)));
        Seconds(0.25f);
    }
    bool Settled()
    {
        for (const Block* block : board().blocks)
            if (block->gameObject().activeSelf() &&
                glm::distance(block->transform().localPosition, Board::GetWorldPosition(*block)) > 1e-4f)
                return false;
        return true;
    }
};
} // namespace

TEST_F(UndoTest, UndoTakesMovesBackRedoReplaysThemAndNeitherChangesTheCounters)
{
    Load(FIVE_MOVES);
    const BoardGrid start = board().cells;
    Drag(vehicle(2), -2.0f); // the truck in column 2 goes down two cells
    ASSERT_EQ(vehicle(2).row, 5);
    const BoardGrid afterDrag = board().cells;
    ASSERT_TRUE(game().KeySlide(vehicle(3), Directions::RIGHT));
    Seconds(0.2f);
    const BoardGrid afterKey = board().cells;
    ASSERT_EQ(GameController::m_MovesTaken, 2);

    ASSERT_TRUE(game().Undo());
    Seconds(0.2f);
    EXPECT_EQ(board().cells, afterDrag);
    EXPECT_TRUE(Settled()) << "the vehicle glides back to its cell";
    ASSERT_TRUE(game().Undo());
    Seconds(0.2f);
    EXPECT_EQ(board().cells, start);
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(game().Undo()) << "nothing left to undo";
    EXPECT_EQ(GameController::m_MovesTaken, 2) << "undo never lowers the counter";
    EXPECT_EQ(game().moves, 2);

    ASSERT_TRUE(game().Redo());
    ASSERT_TRUE(game().Redo());
    Seconds(0.2f);
    EXPECT_EQ(board().cells, afterKey);
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(game().Redo());
    EXPECT_EQ(GameController::m_MovesTaken, 2);

    // A new move after an undo drops what was undone, and counts.
    ASSERT_TRUE(game().Undo());
    Seconds(0.2f);
    ASSERT_TRUE(game().canRedo());
    Drag(vehicle(5), 1.0f);
    EXPECT_FALSE(game().canRedo());
    EXPECT_FALSE(game().Redo());
    EXPECT_EQ(GameController::m_MovesTaken, 3);
}

TEST_F(UndoTest, AWinAfterAnUndoIsRatedOnEveryMoveMade)
{
    Load(PAIR); // the car, and a car across the exit row in column 5
    std::vector<int> won;
    auto sub = game().LevelComplete.Subscribe([&](Difficult, int, int, int m) { won.push_back(m); });
    Drag(vehicle(2), 2.0f); // out of the way, up
    ASSERT_TRUE(game().Undo());
    Seconds(0.2f);
    Drag(vehicle(2), -2.0f); // out of the way, down
    ASSERT_TRUE(game().DriveOut());
    Seconds(1.0f);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0], 3);
    EXPECT_EQ(GameController::m_MovesTaken, 3);
    EXPECT_FALSE(game().Undo()) << "a won level takes nothing back";
}

TEST_F(UndoTest, UndoOfARemovalBringsTheVehicleBackIntoPlay)
{
    Load(PAIR);
    SetUses(REMOVE, 2);
    const BoardGrid start = board().cells;
    ui->RemoveHintButtonClick();
    Seconds(0.5f); // the vanishing animation has ended
    ASSERT_FALSE(vehicle(2).gameObject().activeSelf());
    ASSERT_EQ(game().blocksToRemove(), (std::vector<int>{0}));
    ASSERT_TRUE(game().canUndo());
    ASSERT_TRUE(game().PlayIsFree());

    ASSERT_TRUE(game().Undo());
    Seconds(0.5f);
    EXPECT_EQ(board().cells, start);
    EXPECT_EQ(game().blocksToRemove(), (std::vector<int>{0, 1}));
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_TRUE(vehicle(2).gameObject().activeInHierarchy()) << "nothing hides it again";
    EXPECT_EQ(vehicle(2).transform().localScale, glm::vec3(1.0f)) << "shown whole, not shrunk";
    // Redo of a removal takes it again without a second token; undo brings it back again.
    ASSERT_TRUE(game().Redo());
    Seconds(0.5f);
    EXPECT_FALSE(vehicle(2).gameObject().activeSelf());
    EXPECT_EQ(Uses(REMOVE), 1);
    EXPECT_TRUE(PathClear());
    ASSERT_TRUE(game().Undo());
    Seconds(0.5f);
    EXPECT_EQ(board().cells, start);
    // It can be taken by the finger again.
    Drag(vehicle(2), 2.0f);
    EXPECT_EQ(vehicle(2).row, 1);
    EXPECT_EQ(GameController::m_MovesTaken, 2);
}

TEST_F(UndoTest, TheSolveBoostsMovesAreUndoneOneByOneAndNotWhileTheyRun)
{
    Load(FIVE_MOVES);
    const BoardGrid start = board().cells;
    Solver plan(board().Model());
    plan.Solve(Algorithm::BFS);
    SetUses(SOLVE, 3);
    ui->HintButtonClick();
    Seconds(0.3f);
    ASSERT_TRUE(game().solverMoveRunning());
    EXPECT_FALSE(game().Undo());
    EXPECT_FALSE(game().RestartLevel());
    Seconds(1.7f); // three automatic moves
    ASSERT_FALSE(game().solverMoveRunning());
    ASSERT_EQ(board().cells, plan.StateAfterMove(2).cells);
    ASSERT_EQ(GameController::m_MovesTaken, 3);

    for (int k = 1; k >= 0; --k)
    {
        ASSERT_TRUE(game().Undo());
        Seconds(0.2f);
        EXPECT_EQ(board().cells, plan.StateAfterMove(k).cells) << "back to after move " << k;
    }
    ASSERT_TRUE(game().Undo());
    Seconds(0.2f);
    EXPECT_EQ(board().cells, start);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(GameController::m_MovesTaken, 3);
}

TEST_F(UndoTest, RestartLaysTheLevelOutAgainFromZero)
{
    Load(FIVE_MOVES);
    const BoardGrid start = board().cells;
    Drag(vehicle(2), -2.0f);
    Seconds(2.0f);
    ASSERT_GT(GameController::levelTimer, 2.0f);
    ASSERT_TRUE(game().RestartLevel());
    EXPECT_EQ(board().cells, start);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_EQ(game().moves, 0);
    EXPECT_LT(GameController::levelTimer, 0.001f);
    EXPECT_FALSE(game().canUndo()) << "a new layout has nothing to take back";
    EXPECT_EQ(game().m_CurrentLevel, (std::vector<int>{0, 1, FIVE_MOVES}));
}

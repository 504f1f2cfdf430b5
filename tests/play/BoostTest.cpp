// The three boosts on the real play field: what one use of auto-solve, highlight and remove
// does to the board, the move counter and the stored tokens, when a token goes back, and that
// a running automatic move keeps the player's fingers off the vehicles.
#include "BoostFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "play/BlockFXController.h"
#include "solver/Solver.h"

#include <algorithm>
#include <functional>
#include <set>

using boosttest::BoostTest;
using namespace boosttest;

namespace
{
// The board's cells, for comparisons with solver states.
BoardGrid Cells(const Board& board)
{
    return board.cells;
}

// A fresh solver's answer for the board as it stands.
Solver SolveNow(const Board& board)
{
    Solver solver(board.Model());
    solver.Solve(Algorithm::BFS);
    return solver;
}

// Where a point relative to the board appears on the screen.
glm::vec2 ScreenPoint(const PlayField& field, glm::vec3 boardLocal)
{
    const glm::vec3 world = field.board->transform().TransformPoint(boardLocal);
    const glm::vec3 screen = field.camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}
} // namespace

TEST_F(BoostTest, OneSolvePlaysThreeMergedMovesTheNextPlaysTheRestAndAClearPathGivesTheTokenBack)
{
    Load(FIVE_MOVES);
    const Solver plan = SolveNow(board());
    ASSERT_EQ(plan.MoveCount(), 5);
    SetUses(SOLVE, 3);

    ui->HintButtonClick();
    EXPECT_EQ(Uses(SOLVE), 2);
    EXPECT_TRUE(game().solverMoveRunning());
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false}));
    // Three one-cell moves of 0.6 s each.
    Seconds(1.7f);
    EXPECT_EQ(GameController::m_MovesTaken, 2);
    Seconds(0.2f);
    EXPECT_EQ(GameController::m_MovesTaken, 3);
    EXPECT_EQ(Cells(board()), plan.StateAfterMove(2).cells);
    EXPECT_FALSE(game().solverMoveRunning());
    EXPECT_FALSE(ui->boostIsActive());
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
    for (const Block* block : board().blocks)
        EXPECT_EQ(block->transform().localPosition, Board::GetWorldPosition(*block))
            << "vehicle " << block->id;

    // The next use asks a new solver, whose first one-cell move is never merged: vehicle 4
    // down 1, down 2, then vehicle 5 up 2. Three more moves, and the path is clear.
    Frame();
    ui->HintButtonClick();
    Seconds(3.1f);
    EXPECT_EQ(GameController::m_MovesTaken, 6);
    EXPECT_EQ(Uses(SOLVE), 1);
    EXPECT_TRUE(PathClear());
    EXPECT_FALSE(field.exitGuide->guidesOn());
    EXPECT_EQ(game().moves, 0) << "automatic moves are not manual ones";

    // Only the car's drive out is left: nothing moves, the guides show, the token comes back.
    const BoardGrid before = Cells(board());
    ui->HintButtonClick();
    Seconds(1.0f);
    EXPECT_EQ(Cells(board()), before);
    EXPECT_EQ(GameController::m_MovesTaken, 6);
    EXPECT_EQ(Uses(SOLVE), 1);
    EXPECT_TRUE(field.exitGuide->guidesOn());
    EXPECT_FALSE(ui->boostIsActive());
}

TEST_F(BoostTest, AnAutomaticMoveSlidesSixTenthsOfASecondPerCellEasingInAndOut)
{
    Load(FIVE_MOVES);
    SetUses(SOLVE, 2);
    ui->HintButtonClick();
    Seconds(2.0f); // the first three one-cell moves
    ASSERT_EQ(GameController::m_MovesTaken, 3);

    // The next use: vehicle 4 down one cell, then down two more in one merged move.
    Block& truck = vehicle(4);
    ui->HintButtonClick();
    Seconds(0.5f);
    EXPECT_EQ(GameController::m_MovesTaken, 3);
    int frames = 0;
    while (GameController::m_MovesTaken == 3 && frames++ < 30)
        Frame();
    ASSERT_EQ(GameController::m_MovesTaken, 4);
    EXPECT_NEAR(frames * FRAME, 0.1f, 2.5f * FRAME) << "a one-cell slide lasts 0.6 s";

    // The merged move began as the first one ended: 1.2 s for two cells.
    const float from = Board::GetWorldPosition(truck).y + 2.0f * Board::step; // where it stands now
    const float to = Board::GetWorldPosition(truck).y;
    ASSERT_NEAR(truck.transform().localPosition.y, from, 0.02f);
    Seconds(0.3f); // a quarter of the time: easeInOutCubic has covered 1/16 of the way
    const float quarter = (truck.transform().localPosition.y - from) / (to - from);
    EXPECT_GT(quarter, 0.02f);
    EXPECT_LT(quarter, 0.12f);
    Seconds(0.3f); // half the time: half the way
    EXPECT_NEAR((truck.transform().localPosition.y - from) / (to - from), 0.5f, 0.06f);
    Seconds(0.5f); // 1.1 s: not done yet
    EXPECT_EQ(GameController::m_MovesTaken, 4);
    Seconds(0.15f);
    EXPECT_EQ(GameController::m_MovesTaken, 5);
    EXPECT_FLOAT_EQ(truck.transform().localPosition.y, to);
}

TEST_F(BoostTest, ATouchDuringAnAutomaticMovePicksNothingUpEvenAfterTheSlide)
{
    Load(FIVE_MOVES);
    SetUses(SOLVE, 1);
    ui->HintButtonClick();
    Frame();
    // The finger goes down on vehicle 5, which the chain does not move in its first three.
    Block& other = vehicle(5);
    const glm::vec3 home = other.transform().localPosition;
    engine::Input::FingerDown(0, ScreenPoint(field, home));
    Frame();
    EXPECT_EQ(game().heldBlock(), nullptr);
    Seconds(2.5f); // the chain ends while the finger rests
    engine::Input::FingerMove(0, ScreenPoint(field, home + glm::vec3(0, -Board::step * 2, 0)));
    Frame();
    engine::Input::FingerUp(0, ScreenPoint(field, home + glm::vec3(0, -Board::step * 2, 0)));
    Frame(15);
    EXPECT_EQ(other.transform().localPosition, home);
    EXPECT_EQ(game().moves, 0);

    // A touch that begins after the chain takes the vehicle as usual.
    engine::Input::FingerDown(0, ScreenPoint(field, home));
    Frame();
    EXPECT_EQ(game().heldBlock(), &other);
    engine::Input::FingerUp(0, ScreenPoint(field, home));
    Frame(15);
}

TEST_F(BoostTest, AOneMoveSolutionEndsTheBoostOnlyWhenItsSlideHasEnded)
{
    Load(PAIR);
    const Solver plan = SolveNow(board());
    ASSERT_EQ(plan.steps.size(), 1u); // just the solved state: the last move leaves nothing after it
    ASSERT_EQ(plan.MoveCount(), 1);
    SetUses(SOLVE, 1);
    ui->HintButtonClick();
    Seconds(0.3f);
    EXPECT_TRUE(ui->boostIsActive());
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, false, false}));
    Seconds(0.5f);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_TRUE(PathClear());
    EXPECT_FALSE(ui->boostIsActive());
    EXPECT_EQ(Uses(SOLVE), 0);
}

TEST_F(BoostTest, ShortSolutionsWithoutTheStartingLayoutArePlayedMoveByMove)
{
    // Vehicle 3 right 1 frees vehicle 2, which goes up 1. The search finds the solved state
    // before it meets the starting layout again, so the list is just [solved, after move 1].
    // Reading it as "count - k - 2" from the end would jump to the solved state and move
    // vehicle 2 into the cell vehicle 3 still holds.
    Load(TWO_VEHICLES);
    const Solver plan = SolveNow(board());
    ASSERT_EQ(plan.MoveCount(), 2);
    ASSERT_EQ(plan.steps.size(), 2u);
    SetUses(SOLVE, 1);
    ui->HintButtonClick();
    EXPECT_EQ(Cells(board()), plan.StateAfterMove(0).cells);
    Seconds(0.65f);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    Seconds(0.7f);
    EXPECT_EQ(GameController::m_MovesTaken, 2);
    EXPECT_TRUE(PathClear());
    // The grid and every vehicle's own fields agree.
    const BoardModel model = board().Model();
    int covered = 0;
    for (const BoardBlock& b : model.blocks)
        for (int i = 0; i < b.length; ++i, ++covered)
        {
            const int r = b.isHorizontal ? b.row : b.row - i;
            const int c = b.isHorizontal ? b.column + i : b.column;
            EXPECT_EQ(model.cells[std::size_t(r)][std::size_t(c)], b.id) << "vehicle " << b.id;
        }
    int filled = 0;
    for (const auto& row : model.cells)
        filled += int(std::count_if(row.begin(), row.end(), [](int v) { return v != 0; }));
    EXPECT_EQ(filled, covered);
}

TEST_F(BoostTest, HighlightFlashesTheVehicleOfTheFirstMoveOrShowsTheWayOutAndGivesTheTokenBack)
{
    Load(FIVE_MOVES);
    SetUses(HIGHLIGHT, 2);
    const BoardGrid before = Cells(board());
    ui->HighlightHintButtonClick();
    EXPECT_EQ(Uses(HIGHLIGHT), 1);
    for (const Block* block : board().blocks)
    {
        const BlockFXController* fx = block->m_BlockFXController;
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->m_Animator->IsInState(fx->m_Animations[1]), block->id == 2) << "vehicle " << block->id;
    }
    EXPECT_EQ(Cells(board()), before);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_FALSE(ui->boostIsActive());

    Load(CLEAR);
    ui->HighlightHintButtonClick();
    EXPECT_EQ(Uses(HIGHLIGHT), 1);
    EXPECT_TRUE(field.exitGuide->guidesOn());
    EXPECT_FALSE(ui->boostIsActive());
}

TEST_F(BoostTest, ABoardWithoutSolutionIsLeftAloneAndTheTokenComesBack)
{
    struct Case
    {
        const char* name;
        std::function<void()> click;
        const char* key;
    };
    const Case cases[] = {{"highlight", [this] { ui->HighlightHintButtonClick(); }, HIGHLIGHT},
                          {"solve", [this] { ui->HintButtonClick(); }, SOLVE}};
    for (const Case& c : cases)
    {
        Load(UNSOLVABLE);
        SetUses(c.key, 1);
        const BoardGrid before = Cells(board());
        c.click();
        Seconds(0.5f);
        EXPECT_EQ(Uses(c.key), 1) << c.name;
        EXPECT_EQ(Cells(board()), before) << c.name;
        EXPECT_EQ(GameController::m_MovesTaken, 0) << c.name;
        EXPECT_FALSE(game().solverMoveRunning()) << c.name;
        EXPECT_FALSE(ui->boostIsActive()) << c.name;
        EXPECT_FALSE(field.exitGuide->guidesOn()) << c.name << ": the way out is not free";
        for (const Block* block : board().blocks)
            EXPECT_FALSE(block->m_BlockFXController->m_Animator->IsInState(
                block->m_BlockFXController->m_Animations[1]))
                << c.name;
    }
}

TEST_F(BoostTest, RemoveTakesTheOtherVehicleOutOfPlayAndASecondRemoveGivesTheTokenBack)
{
    Load(PAIR);
    SetUses(REMOVE, 2);
    Block& other = vehicle(2);
    ui->RemoveHintButtonClick();
    EXPECT_EQ(Uses(REMOVE), 1);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_EQ(game().moves, 0);
    for (const auto& row : board().cells)
        for (int cell : row)
            EXPECT_NE(cell, 2);
    EXPECT_TRUE(PathClear());
    // Not touchable from the moment it goes, and gone from sight once its animation ends.
    engine::Input::FingerDown(0, ScreenPoint(field, other.transform().localPosition));
    Frame();
    EXPECT_EQ(game().heldBlock(), nullptr);
    engine::Input::FingerUp(0, ScreenPoint(field, other.transform().localPosition));
    Seconds(0.5f);
    EXPECT_FALSE(other.gameObject().activeInHierarchy());
    EXPECT_EQ(board().blocks.size(), 2u) << "the removed vehicle keeps its place in the list";

    ui->RemoveHintButtonClick();
    EXPECT_EQ(Uses(REMOVE), 1);
    EXPECT_EQ(GameController::m_MovesTaken, 1);
    EXPECT_TRUE(field.exitGuide->guidesOn());
    EXPECT_TRUE(vehicle(1).gameObject().activeInHierarchy());
    EXPECT_FALSE(ui->boostIsActive());
}

TEST_F(BoostTest, RemoveNeverTakesTheCarNorTheSameVehicleTwice)
{
    for (std::uint32_t seed = 0; seed < 12; ++seed)
    {
        engine::Random::Seed(seed);
        Load(FIVE_MOVES);
        const int others = int(board().blocks.size()) - 1;
        SetUses(REMOVE, others + 1);
        std::set<int> gone;
        for (int use = 0; use < others; ++use)
        {
            const BoardGrid before = Cells(board());
            ui->RemoveHintButtonClick();
            Frame();
            int taken = 0;
            for (std::size_t r = 0; r < 6; ++r)
                for (std::size_t c = 0; c < 6; ++c)
                    if (before[r][c] != 0 && board().cells[r][c] == 0)
                        taken = before[r][c];
            ASSERT_NE(taken, 0) << "seed " << seed << " use " << use;
            EXPECT_NE(taken, 1) << "seed " << seed;
            EXPECT_TRUE(gone.insert(taken).second) << "seed " << seed << ": vehicle " << taken << " twice";
        }
        EXPECT_EQ(GameController::m_MovesTaken, others);
        EXPECT_EQ(Uses(REMOVE), 1);
        // Only the car is left: the token of the next use comes back.
        ui->RemoveHintButtonClick();
        EXPECT_EQ(Uses(REMOVE), 1) << "seed " << seed;
        EXPECT_EQ(GameController::m_MovesTaken, others);
        EXPECT_TRUE(field.exitGuide->guidesOn());
    }
}

TEST_F(BoostTest, ALevelLoadDuringAnAutomaticMoveEndsTheChainAndLeavesTheNewBoardAlone)
{
    Load(FIVE_MOVES);
    SetUses(SOLVE, 1);
    ui->HintButtonClick();
    Seconds(0.3f);
    ASSERT_TRUE(game().solverMoveRunning());
    game().LoadLevel(Difficult::Easy, 1, PAIR, false);
    const BoardGrid fresh = Cells(board());
    Seconds(2.5f);
    EXPECT_EQ(Cells(board()), fresh);
    EXPECT_EQ(GameController::m_MovesTaken, 0);
    EXPECT_FALSE(game().solverMoveRunning());
    EXPECT_FALSE(ui->boostIsActive());
    // The player can drag again at once.
    Block& other = vehicle(2);
    engine::Input::FingerDown(0, ScreenPoint(field, other.transform().localPosition));
    Frame();
    EXPECT_EQ(game().heldBlock(), &other);
    engine::Input::FingerUp(0, ScreenPoint(field, other.transform().localPosition));
    Frame(15);
}

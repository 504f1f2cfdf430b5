#include "solver/Solver.h"

#include "LiteralSolver.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace
{
SolverBoard WithBlock(SolverBoard board, int index, int row, int column)
{
    board.Insert(board.blocks[index], 0);
    board.blocks[index].row = row;
    board.blocks[index].column = column;
    board.Insert(board.blocks[index], -1);
    board.identifier = board.getHash();
    return board;
}

// Every vehicle the search may move covers exactly its own cells, and nothing else is written.
void ExpectConsistentGrid(const SolverBoard& board)
{
    BoardGrid expected{};
    for (int i = 0; i < static_cast<int>(board.blocks.size()); ++i)
    {
        if (!board.isPlaced(i))
            continue;
        const SolverBlock& b = board.blocks[i];
        for (int k = 0; k < b.length; ++k)
            expected[b.isHorizontal ? b.row : b.row - k][b.isHorizontal ? b.column + k : b.column] = b.id;
    }
    EXPECT_EQ(GridRules::Hash(board.cells), GridRules::Hash(expected));
}

TEST(SolverTest, AlreadySolvedGivesTheStartStateAlone)
{
    const BoardModel board = BoardFrom("0,2,1,1,2 3,0,0,0,2 0,3,1,0,3");
    Solver solver(board);
    EXPECT_TRUE(solver.steps.empty());
    EXPECT_EQ(solver.currentStep, 0);
    solver.Solve(Algorithm::BFS);
    ASSERT_EQ(solver.steps.size(), 1u);
    EXPECT_EQ(solver.steps[0], SolverBoard(board));
    EXPECT_EQ(solver.steps[0].identifier, "");
    EXPECT_EQ(solver.steps[0].referrer, "");
}

TEST(SolverTest, AThreeCellSlideKeepsItsFirstCellApartAndEndsWithTheStartingLayout)
{
    // The truck of column 3 (rows 0-2) has to go down three cells; the car may also back up.
    const SolverBoard start = SolverBoardFrom("1,2,1,1,2 3,0,0,0,3");
    Solver solver(start);
    solver.Solve(Algorithm::BFS);

    const SolverBoard afterOne = WithBlock(start, 1, 3, 3);
    const SolverBoard afterTwo = WithBlock(start, 1, 4, 3);
    SolverBoard solved = WithBlock(start, 1, 5, 3);
    solved.referrer = afterTwo.identifier; // the state merged away is still its parent
    SolverBoard first = afterOne;
    first.referrer = ""; // made from the start state, whose key is the board's ""
    SolverBoard startAgain = start;
    startAgain.identifier = start.getHash();
    // First reached again from the car's step back, the first state of the frontier.
    startAgain.referrer = WithBlock(start, 0, 2, 0).identifier;

    ASSERT_EQ(solver.steps.size(), 3u);
    EXPECT_EQ(solver.steps[0], solved);
    EXPECT_EQ(solver.steps[1], first);
    EXPECT_EQ(solver.steps[2], startAgain);
    EXPECT_EQ(Solver::MoveDistance(2, solver.steps[1], solver.steps[0]), 2);
}

TEST(SolverTest, MovesAreReadWithOrWithoutTheTrailingStartingLayout)
{
    // Three-cell slide: [solved, after the first cell, starting layout].
    Solver slide(SolverBoardFrom("1,2,1,1,2 3,0,0,0,3"));
    slide.Solve(Algorithm::BFS);
    ASSERT_EQ(slide.steps.size(), 3u);
    ASSERT_EQ(slide.MoveCount(), 2);
    EXPECT_EQ(&slide.StateAfterMove(0), &slide.steps[1]);
    EXPECT_EQ(&slide.StateAfterMove(1), &slide.steps[0]);

    // Vehicle 3 (row 0) steps left, then vehicle 2 (column 5) moves up out of the exit row. The
    // solved state turns up before the search gets back to the starting layout, so the list is
    // [solved, after the first move], and steps[c - k - 2] for k = 0 would already be the solved
    // state, two vehicles away from the start.
    const SolverBoard start =
        SolverBoardFrom("3,2,1,1,2 5,1,0,0,2 4,0,1,0,2 5,3,0,0,2 0,1,0,0,3 1,2,1,0,2 0,4,0,0,2 "
                        "0,0,1,0,2 4,3,0,0,2");
    Solver shortSolution(start);
    shortSolution.Solve(Algorithm::BFS);
    ASSERT_EQ(shortSolution.steps.size(), 2u);
    EXPECT_NE(shortSolution.steps[1].getHash(), start.getHash());
    ASSERT_EQ(shortSolution.MoveCount(), 2);
    EXPECT_EQ(&shortSolution.StateAfterMove(0), &shortSolution.steps[1]);
    Directions direction = Directions::UP;
    const int first = Solver::WhyBlockMoved(direction, start, shortSolution.StateAfterMove(0));
    const int second =
        Solver::WhyBlockMoved(direction, shortSolution.StateAfterMove(0), shortSolution.StateAfterMove(1));
    EXPECT_NE(first, second);
    EXPECT_EQ(Solver::WhyBlockMoved(direction, start, shortSolution.steps[0]), std::min(first, second));

    Solver solvedAlready(SolverBoardFrom("0,2,1,1,2"));
    solvedAlready.Solve(Algorithm::BFS);
    EXPECT_EQ(solvedAlready.MoveCount(), 0);
    Solver oneMove(SolverBoardFrom("0,2,1,1,2 4,1,0,0,2")); // the car of column 4 moves up
    oneMove.Solve(Algorithm::BFS);
    ASSERT_EQ(oneMove.steps.size(), 1u);
    ASSERT_EQ(oneMove.MoveCount(), 1);
    EXPECT_EQ(&oneMove.StateAfterMove(0), &oneMove.steps[0]);
    Solver none(SolverBoardFrom("0,2,1,1,2 3,2,1,0,3"));
    none.Solve(Algorithm::BFS);
    EXPECT_EQ(none.MoveCount(), 0);
}

TEST(SolverTest, NoSolutionLeavesStepsEmpty)
{
    const char* boards[] = {
        "0,2,1,1,2 3,2,1,0,3",           // a car on the exit row can never give way
        "0,2,1,1,2 2,0,0,0,3 2,3,0,0,3", // two trucks fill column 2
        "0,2,1,1,2 2,0,0,0,3 2,3,0,0,2", // room to move, never enough to clear row 2
    };
    for (const char* text : boards)
    {
        SCOPED_TRACE(text);
        Solver solver(BoardFrom(text));
        solver.Solve(Algorithm::BFS);
        EXPECT_TRUE(solver.steps.empty());
        EXPECT_GT(solver.StatesSeen(), 0u);
    }
}

TEST(SolverTest, WhyBlockMovedReportsTheFirstVehicleThatDiffers)
{
    const SolverBoard a = SolverBoardFrom("1,2,1,1,2 3,1,0,0,2 0,5,1,0,2");
    Directions direction = Directions::RIGHT;
    EXPECT_EQ(Solver::WhyBlockMoved(direction, a, a), -1);
    EXPECT_EQ(direction, Directions::RIGHT); // untouched

    struct Case
    {
        int index, row, column;
        int id;
        Directions direction;
    };
    const Case cases[] = {
        {0, 2, 0, 1, Directions::LEFT},
        {0, 2, 2, 1, Directions::RIGHT},
        {1, 3, 3, 2, Directions::DOWN},
        {1, 1, 3, 2, Directions::UP}, // bottom cell row 2 -> 3, 2 -> 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "vehicle " << c.index + 1 << " to row " << c.row << " column " << c.column);
        const SolverBoard b = WithBlock(a, c.index, c.row, c.column);
        direction = c.direction == Directions::UP ? Directions::DOWN : Directions::UP;
        EXPECT_EQ(Solver::WhyBlockMoved(direction, a, b), c.id);
        EXPECT_EQ(direction, c.direction);
    }

    // Two vehicles differ: the one earlier in the list is reported.
    const SolverBoard both = WithBlock(WithBlock(a, 2, 5, 3), 1, 3, 3);
    EXPECT_EQ(Solver::WhyBlockMoved(direction, a, both), 2);
    EXPECT_EQ(direction, Directions::DOWN);
}

TEST(SolverTest, MoveDistanceCountsCellsEitherWay)
{
    const SolverBoard a = SolverBoardFrom("0,2,1,1,2 0,3,1,0,3 5,0,0,0,2");
    const SolverBoard b = WithBlock(WithBlock(a, 1, 3, 3), 2, 5, 5);
    EXPECT_EQ(Solver::MoveDistance(2, a, b), 3);
    EXPECT_EQ(Solver::MoveDistance(2, b, a), 3);
    EXPECT_EQ(Solver::MoveDistance(3, a, b), 4); // vertical: rows 1 -> 5
    EXPECT_EQ(Solver::MoveDistance(1, a, b), 0);
    EXPECT_EQ(Solver::MoveDistance(9, a, b), 0); // no such vehicle
    EXPECT_EQ(Solver::MoveDistance(a.blocks[1], b.blocks[1]), 3);
    EXPECT_EQ(Solver::MoveDistance(b.blocks[1], a.blocks[1]), 3);
}

TEST(SolverTest, MergingJoinsRunsButNotOppositeMoves)
{
    // One car of row 5 went, in play order, to columns 2, 3, 4, 3, 2; the chain lists the
    // states latest first. The two right moves join, the two left moves join, and the turn
    // between them stays a boundary.
    const SolverBoard base = SolverBoardFrom("0,2,1,1,2 0,5,1,0,2");
    std::vector<SolverBoard> chain;
    for (int column : {2, 3, 4, 3, 2})
        chain.insert(chain.begin(), WithBlock(base, 1, 5, column));
    const std::vector<SolverBoard> merged = Solver::MergeMoveRuns(chain);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], chain[0]); // column 2, the end
    EXPECT_EQ(merged[1], chain[2]); // column 4, the turn
    EXPECT_EQ(merged[2], chain[4]); // column 2, after the first move

    // Different vehicles moving the same way are separate moves.
    std::vector<SolverBoard> twoVehicles = {WithBlock(WithBlock(base, 1, 5, 2), 0, 2, 2),
                                            WithBlock(base, 1, 5, 2), WithBlock(base, 1, 5, 1), base};
    EXPECT_EQ(Solver::MergeMoveRuns(twoVehicles).size(), 3u);
}

TEST(SolverTest, RemovedVehiclesStayPutAndTheGridStaysWhole)
{
    // The truck of column 2 is taken off; the player then drives over its old cell (2,2). The
    // car of column 4 still blocks and must go up.
    SolverBoard board = SolverBoardFrom("0,2,1,1,2 2,0,0,0,3 4,1,0,0,2 3,4,1,0,3");
    board.Insert(board.blocks[1], 0);
    board.MoveBlock(0, Directions::RIGHT);
    const SolverBlock removed = board.blocks[1];

    for (Algorithm algorithm : {Algorithm::BFS, Algorithm::DFS})
    {
        SCOPED_TRACE(static_cast<int>(algorithm));
        Solver solver(board);
        solver.Solve(algorithm);
        ASSERT_FALSE(solver.steps.empty());
        EXPECT_TRUE(solver.steps[0].isCompleted());
        for (const SolverBoard& step : solver.steps)
        {
            ASSERT_EQ(step.blocks.size(), 4u); // the record is kept, ids still match positions
            EXPECT_EQ(step.blocks[1], removed);
            ExpectConsistentGrid(step);
            Directions direction = Directions::UP;
            EXPECT_NE(Solver::WhyBlockMoved(direction, board, step), 2);
        }
        LiteralSolver literal(board);
        literal.Solve(algorithm);
        EXPECT_EQ(solver.steps, literal.steps);
    }
}

TEST(SolverTest, DepthFirstFollowsTheFrontOfTheFrontier)
{
    // Depth-first takes the last-made state first, so the car of row 5 - the last vehicle -
    // wanders before the blocker gives way: a longer answer than breadth-first's single move.
    const SolverBoard board = SolverBoardFrom("0,2,1,1,2 4,1,0,0,2 3,5,1,0,2");
    Solver bfs(board);
    bfs.Solve(Algorithm::BFS);
    Solver dfs(board);
    dfs.Solve(Algorithm::DFS);
    LiteralSolver literal(board);
    literal.Solve(Algorithm::DFS);
    ASSERT_FALSE(dfs.steps.empty());
    EXPECT_EQ(dfs.steps, literal.steps);
    EXPECT_TRUE(dfs.steps[0].isCompleted());
    ASSERT_EQ(bfs.steps.size(), 1u);
    EXPECT_EQ(bfs.steps[0].referrer, ""); // one move from the start
    EXPECT_GT(dfs.steps.size(), 2u);
}
} // namespace

// The packed search against the plain one on many random boards: every field of every step must
// be the same.

#include "solver/Solver.h"

#include "LiteralSolver.h"
#include "SolverTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
struct RandomBoard
{
    SolverBoard board;
    bool hasRemoved = false;
};

// A player's car on the exit row and up to `attempts` other vehicles dropped where they fit.
// Some boards then lose a vehicle to the remove boost and play a few random moves, so that
// others may drive over the cleared cells.
RandomBoard MakeRandomBoard(std::mt19937& rng, int attempts)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<VehicleEntry> entries;
    BoardGrid taken{};
    auto fits = [&](const VehicleEntry& v)
    {
        for (int k = 0; k < v.length; ++k)
        {
            const int r = v.horizontal ? v.row : v.row + k;
            const int c = v.horizontal ? v.column + k : v.column;
            if (r > 5 || c > 5 || taken[r][c] != 0)
                return false;
        }
        return true;
    };
    auto place = [&](const VehicleEntry& v)
    {
        for (int k = 0; k < v.length; ++k)
            taken[v.horizontal ? v.row : v.row + k][v.horizontal ? v.column + k : v.column] = 1;
        entries.push_back(v);
    };
    const int playerLength = pick(0, 4) == 0 ? 3 : 2;
    place(VehicleEntry{pick(0, 5 - playerLength), BOARD_EXIT_ROW, true, true, playerLength});
    for (int i = 0; i < attempts; ++i)
    {
        const VehicleEntry v{pick(0, 5), pick(0, 5), pick(0, 1) == 1, false, pick(0, 2) == 0 ? 3 : 2};
        if (fits(v))
            place(v);
    }

    RandomBoard result{SolverBoard(LayoutBoard(entries))};
    if (entries.size() > 1 && pick(0, 5) == 0)
    {
        SolverBoard& b = result.board;
        b.Insert(b.blocks[pick(1, static_cast<int>(entries.size()) - 1)], 0);
        result.hasRemoved = true;
        for (int m = pick(0, 4); m > 0; --m)
        {
            const int i = pick(0, static_cast<int>(b.blocks.size()) - 1);
            const Directions d = b.blocks[i].isHorizontal
                                     ? (pick(0, 1) ? Directions::LEFT : Directions::RIGHT)
                                     : (pick(0, 1) ? Directions::UP : Directions::DOWN);
            if (b.isPlaced(i) && b.canMove(b.blocks[i], d))
                b.MoveBlock(i, d);
        }
    }
    return result;
}

// The plain search costs a few microseconds per state, so the boards are drawn with a bound on
// how many states the search reaches (the packed search measures that for next to nothing):
// most stay small, one in a hundred may be large.
RandomBoard MakeBoundedBoard(std::mt19937& rng, int n, Algorithm algorithm)
{
    const std::size_t bound = n % 100 == 0 ? 2000 : 250;
    while (true)
    {
        RandomBoard random = MakeRandomBoard(rng, 8 + n % 33);
        Solver probe(random.board);
        probe.Solve(algorithm);
        if (probe.StatesSeen() <= bound)
            return random;
    }
}

TEST(SolverOracleTest, BreadthFirstMatchesThePlainSearchOnRandomBoards)
{
    std::mt19937 rng(20261223);
    int solvable = 0;
    int unsolvable = 0;
    int withRemoved = 0;
    int withStartCopy = 0;
    std::size_t largest = 0;
    constexpr int kBoards = 10000;
    for (int n = 0; n < kBoards; ++n)
    {
        const RandomBoard random = MakeBoundedBoard(rng, n, Algorithm::BFS);
        Solver fast(random.board);
        fast.Solve(Algorithm::BFS);
        LiteralSolver literal(random.board);
        literal.Solve(Algorithm::BFS);
        ASSERT_EQ(fast.steps, literal.steps) << "board " << n << ": " << testing::PrintToString(random.board);
        largest = std::max(largest, literal.Visited());
        if (fast.steps.empty())
            ++unsolvable;
        else
            ++solvable;
        if (fast.steps.size() > 1 && fast.steps.back().getHash() == random.board.getHash())
            ++withStartCopy;
        withRemoved += random.hasRemoved ? 1 : 0;
    }
    // The mix must really contain every kind of board.
    EXPECT_GT(solvable, kBoards / 5);
    EXPECT_GT(unsolvable, kBoards / 20);
    EXPECT_GT(withRemoved, kBoards / 10);
    EXPECT_GT(withStartCopy, kBoards / 10);
    EXPECT_GT(largest, 1000u);
}

TEST(SolverOracleTest, DepthFirstMatchesThePlainSearchOnRandomBoards)
{
    std::mt19937 rng(7);
    int solvable = 0;
    constexpr int kBoards = 500;
    for (int n = 0; n < kBoards; ++n)
    {
        const RandomBoard random = MakeBoundedBoard(rng, n, Algorithm::DFS);
        Solver fast(random.board);
        fast.Solve(Algorithm::DFS);
        LiteralSolver literal(random.board);
        literal.Solve(Algorithm::DFS);
        ASSERT_EQ(fast.steps, literal.steps) << "board " << n << ": " << testing::PrintToString(random.board);
        solvable += fast.steps.empty() ? 0 : 1;
    }
    EXPECT_GT(solvable, kBoards / 5);
}
} // namespace

#include "solver/OptimalSearch.h"
#include "solver/BoardString.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>

namespace
{
std::vector<VehicleEntry> Board(const char* text)
{
    const ParsedBoard parsed = ParseBoardString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.vehicles;
}

// A deliberately plain reference: states are whole vehicle lists, cells are tested on a grid.
struct Reference
{
    using State = std::vector<VehicleEntry>;

    static bool Fits(const State& s)
    {
        std::array<int, 36> grid{};
        for (const VehicleEntry& v : s)
            for (int k = 0; k < v.length; ++k)
            {
                const int r = v.horizontal ? v.row : v.row + k;
                const int c = v.horizontal ? v.column + k : v.column;
                if (r < 0 || r > 5 || c < 0 || c > 5 || grid[r * 6 + c]++)
                    return false;
            }
        return true;
    }
    static bool Solved(const State& s) { return s[0].column + s[0].length == 6; }

    // Fewest moves when `slides`, else fewest one-cell steps; -1 if unsolvable.
    static int Distance(const State& start, bool slides)
    {
        std::map<std::string, int> seen;
        std::deque<State> queue{start};
        seen[FormatBoardString(start)] = 0;
        while (!queue.empty())
        {
            const State s = queue.front();
            queue.pop_front();
            const int d = seen[FormatBoardString(s)];
            if (Solved(s))
                return d;
            for (size_t i = 0; i < s.size(); ++i)
                for (const int dir : {-1, 1})
                    for (int dist = 1; dist <= (slides ? 5 : 1); ++dist)
                    {
                        State n = s;
                        (n[i].horizontal ? n[i].column : n[i].row) += dir * dist;
                        if (!Fits(n))
                            break;
                        if (seen.emplace(FormatBoardString(n), d + 1).second)
                            queue.push_back(n);
                    }
        }
        return -1;
    }
};

// Plays a move list on a layout; fails the test on an illegal move.
std::vector<VehicleEntry> Play(std::vector<VehicleEntry> layout, const std::vector<OptimalMove>& moves)
{
    for (const OptimalMove& m : moves)
    {
        VehicleEntry& v = layout.at(m.vehicle - 1);
        const bool along =
            v.horizontal == (m.direction == Directions::LEFT || m.direction == Directions::RIGHT);
        EXPECT_TRUE(along) << "vehicle " << m.vehicle << " moved across its axis";
        const int sign = (m.direction == Directions::RIGHT || m.direction == Directions::DOWN) ? 1 : -1;
        for (int k = 0; k < m.distance; ++k)
        {
            (v.horizontal ? v.column : v.row) += sign;
            EXPECT_TRUE(Reference::Fits(layout)) << "vehicle " << m.vehicle << " slid through something";
        }
    }
    return layout;
}

TEST(OptimalSearchTest, SmallPuzzlesGiveTheirFewestMovesAndSteps)
{
    struct Case
    {
        const char* board;
        int moves;
        int steps;
    };
    const Case cases[] = {
        {"0,2,1,1,2", 1, 4},                               // the car drives out: its final slide counts
        {"3,2,1,1,2", 1, 1},                               //
        {"0,2,1,1,2 3,1,0,0,2", 2, 5},                     // blocker steps up once, car slides 4
        {"0,2,1,1,2 3,0,0,0,3", 2, 7},                     // a truck must go all the way down
        {"0,2,1,1,2 3,1,0,0,2 3,0,1,0,3", 2, 6},           // up is shut: down two cells in one slide
        {"0,2,1,1,2 3,1,0,0,2 3,0,1,0,3 3,4,0,0,2", 3, 8}, // both shut: the truck makes room
    };
    for (const Case& c : cases)
    {
        const std::vector<VehicleEntry> start = Board(c.board);
        const OptimalResult r = FindOptimalSolution(start);
        ASSERT_TRUE(r.solvable) << c.board;
        EXPECT_EQ(r.moves, c.moves) << c.board;
        EXPECT_EQ(r.steps, c.steps) << c.board;
        ASSERT_EQ(static_cast<int>(r.solution.size()), r.moves) << c.board;
        EXPECT_EQ(Play(start, r.solution), r.solvedLayout) << c.board;
        EXPECT_EQ(r.solvedLayout[0].column, 4) << c.board;
        EXPECT_EQ(r.solution.back().vehicle, 1) << c.board;
    }
}

// A random layout that keeps the grid rules: the player's car in row 2 at a column below
// `carColumns`, then up to `fewest` + (0 .. `spread` - 1) others, each dropped where it would not fit,
// over at most `attempts` tries.
std::vector<VehicleEntry> RandomLayout(std::mt19937& rng, int carColumns, int fewest, int spread,
                                       int attempts)
{
    std::vector<VehicleEntry> layout{{static_cast<int>(rng() % carColumns), 2, true, true, 2}};
    const int others = fewest + static_cast<int>(rng() % spread);
    for (int attempt = 0; attempt < attempts && static_cast<int>(layout.size()) <= others; ++attempt)
    {
        VehicleEntry v;
        v.horizontal = rng() % 2;
        v.length = rng() % 3 == 0 ? 3 : 2;
        const int line = static_cast<int>(rng() % 6);
        const int pos = static_cast<int>(rng() % (7 - v.length));
        v.row = v.horizontal ? line : pos;
        v.column = v.horizontal ? pos : line;
        layout.push_back(v);
        if (!Reference::Fits(layout))
            layout.pop_back();
    }
    return layout;
}

TEST(OptimalSearchTest, AgreesWithAPlainReferenceOnRandomLayouts)
{
    std::mt19937 rng(7);
    int solvable = 0;
    for (int trial = 0; trial < 120; ++trial)
    {
        const std::vector<VehicleEntry> layout = RandomLayout(rng, 4, 3, 6, 40);
        const OptimalResult r = FindOptimalSolution(layout);
        const int moves = Reference::Distance(layout, true);
        ASSERT_EQ(r.solvable, moves >= 0) << FormatBoardString(layout);
        if (!r.solvable)
            continue;
        ++solvable;
        EXPECT_EQ(r.moves, moves) << FormatBoardString(layout);
        EXPECT_EQ(r.steps, Reference::Distance(layout, false)) << FormatBoardString(layout);
        EXPECT_EQ(Play(layout, r.solution), r.solvedLayout) << FormatBoardString(layout);
    }
    EXPECT_GT(solvable, 40); // the comparison must have had something to compare
}

// The solution a plain breadth-first search finds: every slide of every state looked up, in the
// order vehicle by vehicle, towards 0 nearest first, then away from 0 nearest first; a state's
// parent is the first state that reached it. The generator's output depends on this choice.
std::vector<OptimalMove> PlainFirstSolution(const std::vector<VehicleEntry>& start)
{
    using State = std::vector<VehicleEntry>;
    std::map<std::string, std::pair<std::string, OptimalMove>> parent;
    std::deque<State> queue{start};
    parent[FormatBoardString(start)] = {};
    std::string solved = Reference::Solved(start) ? FormatBoardString(start) : "";
    while (!queue.empty() && solved.empty())
    {
        const State s = queue.front();
        queue.pop_front();
        for (size_t i = 0; i < s.size() && solved.empty(); ++i)
            for (const int dir : {-1, 1})
                for (int dist = 1; dist <= 5 && solved.empty(); ++dist)
                {
                    State n = s;
                    (n[i].horizontal ? n[i].column : n[i].row) += dir * dist;
                    if (!Reference::Fits(n))
                        break;
                    const Directions d = n[i].horizontal ? (dir < 0 ? Directions::LEFT : Directions::RIGHT)
                                                         : (dir < 0 ? Directions::UP : Directions::DOWN);
                    const std::string key = FormatBoardString(n);
                    if (!parent
                             .emplace(key, std::pair{FormatBoardString(s), OptimalMove{int(i) + 1, d, dist}})
                             .second)
                        continue;
                    queue.push_back(n);
                    if (Reference::Solved(n))
                        solved = key;
                }
    }
    std::vector<OptimalMove> path;
    for (std::string at = solved; !at.empty() && at != FormatBoardString(start); at = parent[at].first)
        path.insert(path.begin(), parent[at].second);
    return path;
}

TEST(OptimalSearchTest, FindsTheSolutionAPlainSearchFindsFirst)
{
    std::mt19937 rng(23);
    int compared = 0;
    for (int trial = 0; trial < 150; ++trial)
    {
        // Crowded layouts, where slides of crossing vehicles get in each other's way.
        const std::vector<VehicleEntry> layout = RandomLayout(rng, 3, 7, 7, 80);
        const OptimalResult r = FindOptimalSolution(layout);
        if (!r.solvable)
            continue;
        ++compared;
        EXPECT_EQ(r.solution, PlainFirstSolution(layout)) << FormatBoardString(layout);
    }
    EXPECT_GT(compared, 50);
}

TEST(OptimalSearchTest, StepsCountedBesideTheSlidesAreTheSame)
{
    // Boards large enough to hand their steps to the second thread, between small ones that
    // never do; an unsolvable one whose step search is cut short; a start at the edge. Two
    // rounds, so the thread is reused after each kind.
    const char* boards[] = {
        "2,2,1,1,2 0,0,1,0,3 1,1,1,0,2 0,3,1,0,2 3,4,1,0,2 2,5,1,0,2 4,5,1,0,2 0,1,0,0,2 1,4,0,0,2 "
        "2,3,0,0,2 3,0,0,0,2 4,0,0,0,3 5,0,0,0,2",
        "0,2,1,1,2 3,1,0,0,2",
        "0,2,1,1,2 4,2,1,0,2 0,3,0,0,2 1,3,0,0,2 2,3,0,0,2 3,3,0,0,2 5,3,0,0,2 0,0,1,0,2 3,0,1,0,2 "
        "0,5,1,0,2 3,5,1,0,2",
        "3,2,1,1,2 2,0,1,0,2 0,3,1,0,3 4,4,1,0,2 0,5,1,0,2 3,5,1,0,2 0,0,0,0,3 1,0,0,0,2 2,1,0,0,2 "
        "2,4,0,0,2 3,3,0,0,2 4,0,0,0,2 5,1,0,0,3",
        "4,2,1,1,2 0,0,0,0,3",
    };
    OptimalSearcher after;
    OptimalSearcher beside(StepCounting::Beside);
    for (int round = 0; round < 2; ++round)
        for (const char* text : boards)
        {
            const std::vector<VehicleEntry> board = Board(text);
            const OptimalResult expected = after.Solve(board);
            const OptimalResult r = beside.Solve(board);
            EXPECT_EQ(r.solvable, expected.solvable) << text;
            EXPECT_EQ(r.moves, expected.moves) << text;
            EXPECT_EQ(r.steps, expected.steps) << text;
            EXPECT_EQ(r.solution, expected.solution) << text;
            EXPECT_EQ(r.solvedLayout, expected.solvedLayout) << text;
        }
}

TEST(OptimalSearchTest, UnsolvableAndBrokenLayoutsAreNotSolvable)
{
    const char* boards[] = {
        "0,2,1,1,2 3,2,1,0,2", // a lorry in the exit row, ahead of the car
        "0,2,1,1,2 1,2,0,0,2", // overlap
        "0,2,1,1,2 5,5,0,0,2", // off the grid
        "0,2,1,0,2 3,0,0,0,2", // no player's car
        "0,1,0,1,2",           // a vertical player's car can never leave on the right
    };
    for (const char* board : boards)
        EXPECT_FALSE(FindOptimalSolution(Board(board)).solvable) << board;
}

TEST(OptimalSearchTest, ACarAlreadyAtTheEdgeNeedsNothing)
{
    const OptimalResult r = FindOptimalSolution(Board("4,2,1,1,2 0,0,0,0,3"));
    ASSERT_TRUE(r.solvable);
    EXPECT_EQ(r.moves, 0);
    EXPECT_EQ(r.steps, 0);
    EXPECT_TRUE(r.solution.empty());
    EXPECT_EQ(r.solvedLayout, Board("4,2,1,1,2 0,0,0,0,3"));
}

TEST(OptimalSearchTest, MovesWithinStopsAtTheLimit)
{
    OptimalSearcher searcher;
    const std::vector<VehicleEntry> board = Board("0,2,1,1,2 3,1,0,0,2 3,0,1,0,3 3,4,0,0,2");
    EXPECT_EQ(searcher.MovesWithin(board, 3), 3);
    EXPECT_EQ(searcher.MovesWithin(board, 2), std::nullopt);
    // The searcher is reused: a second, different search must not see the first one's states.
    EXPECT_EQ(searcher.Solve(Board("0,2,1,1,2")).moves, 1);
}
} // namespace

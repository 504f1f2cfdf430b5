// The hint solver on boards of rising difficulty, beside the plain full-copy search it must agree
// with. "moves" is the board's fewest slides, the car's drive out included (the optimal search's
// answer); "states" is how many states the search reached; "states/s" divides the plain search's
// state count by the time, so both rows of a board measure the same work.

#include "solver/BoardModel.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"
#include "solver/Solver.h"

#include "solver/LiteralSolver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct BenchBoard
{
    const char* name;
    const char* text;
};

// Built for this benchmark by a search for the layouts farthest from any solved state, and two
// from the catalogue: catalogue48, the hardest start the generator has found, and widest24.
const BenchBoard kBoards[] = {
    {"easy12", "1,2,1,1,2 0,2,0,0,2 2,4,0,0,2 4,2,0,0,2 5,2,0,0,2 3,2,0,0,2 5,4,0,0,2 4,1,1,0,2 1,0,1,0,2 "
               "0,5,1,0,2 3,0,1,0,3 3,5,1,0,2 0,0,0,0,2 0,4,1,0,2"},
    {"medium23", "1,2,1,1,2 0,3,0,0,2 4,1,0,0,3 5,0,0,0,2 0,1,0,0,2 0,5,1,0,2 2,3,1,0,2 4,4,1,0,2 2,4,0,0,2 "
                 "1,3,0,0,2 2,0,1,0,3 1,0,0,0,2"},
    {"hard33", "0,2,1,1,2 3,1,1,0,2 3,2,0,0,2 3,0,1,0,2 4,4,0,0,2 2,1,0,0,2 0,0,0,0,2 1,0,1,0,2 4,3,1,0,2 "
               "5,1,0,0,2 0,5,1,0,2 1,4,1,0,3 2,5,1,0,2"},
    {"hard38a", "1,2,1,1,2 0,1,0,0,2 3,4,1,0,2 4,3,1,0,2 1,0,1,0,3 1,3,0,0,2 2,4,0,0,2 5,1,0,0,2 2,1,1,0,2 "
                "3,2,0,0,2 0,3,0,0,2 0,5,1,0,2 5,4,0,0,2 4,0,0,0,3"},
    {"hard38b", "0,2,1,1,2 5,2,0,0,2 1,3,1,0,3 0,0,1,0,3 4,4,1,0,2 2,1,0,0,2 3,4,0,0,2 4,2,0,0,2 3,1,1,0,2 "
                "3,0,1,0,2 5,0,0,0,2 0,5,1,0,2 0,3,0,0,2"},
    {"hard41a", "2,2,1,1,2 0,3,0,0,3 0,0,1,0,2 3,0,0,0,2 4,1,0,0,3 1,3,1,0,2 5,2,0,0,2 5,0,0,0,2 0,1,0,0,2 "
                "3,3,0,0,2 2,4,0,0,2 1,1,0,0,2 3,5,1,0,2"},
    {"hard47", "3,2,1,1,2 2,0,1,0,2 3,4,0,0,2 2,1,0,0,2 1,3,1,0,2 4,5,1,0,2 4,0,0,0,2 1,4,1,0,2 5,1,0,0,3 "
               "0,0,1,0,2 3,3,1,0,2 0,5,1,0,3 0,2,0,0,2"},
    {"hard49", "0,2,1,1,2 3,2,0,0,2 3,0,0,0,2 5,4,0,0,2 0,3,1,0,2 4,1,0,0,2 1,5,1,0,3 1,4,1,0,3 4,0,1,0,2 "
               "0,4,0,0,2 1,1,1,0,2 4,3,1,0,2 2,2,0,0,2"},
    {"hard41b", "0,2,1,1,2 0,0,0,0,2 3,1,0,0,2 5,2,0,0,2 1,0,1,0,3 1,5,1,0,2 3,3,0,0,2 5,0,0,0,2 4,4,1,0,2 "
                "0,3,1,0,2 2,3,0,0,2 4,2,0,0,2 3,5,1,0,2 1,1,1,0,2"},
    {"catalogue48", "2,2,1,1,2 0,0,1,0,3 1,1,1,0,2 0,3,1,0,2 3,4,1,0,2 2,5,1,0,2 4,5,1,0,2 0,1,0,0,2 "
                    "1,4,0,0,2 2,3,0,0,2 3,0,0,0,2 4,0,0,0,3 5,0,0,0,2"},
    // The catalogue level whose hint search reaches the most states (52,872): Special, 24 moves.
    {"widest24", "0,2,1,1,2 0,0,1,0,3 3,0,1,0,2 3,1,1,0,2 4,3,1,0,2 2,4,1,0,2 2,5,1,0,2 0,3,0,0,2 2,1,0,0,2 "
                 "3,2,0,0,2 4,4,0,0,2 5,0,0,0,2"},
};

BoardModel Board(const BenchBoard& b)
{
    const ParsedBoard parsed = ParseBoardString(b.text);
    if (!parsed || ValidateLayout(parsed.vehicles))
    {
        std::fprintf(stderr, "bench board %s is not a valid layout\n", b.name);
        std::abort();
    }
    return LayoutBoard(parsed.vehicles);
}

std::size_t LiteralStates(const BoardModel& board)
{
    LiteralSolver literal{SolverBoard(board)};
    literal.Solve(Algorithm::BFS);
    return literal.Visited();
}

void SetCounters(benchmark::State& state, const BenchBoard& b, std::size_t reached, std::size_t literalStates,
                 std::size_t steps)
{
    state.counters["moves"] = FindOptimalSolution(ParseBoardString(b.text).vehicles).moves;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["states"] = static_cast<double>(reached);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(literalStates), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Solve(benchmark::State& state, const BenchBoard* b)
{
    const BoardModel board = Board(*b);
    const std::size_t literalStates = LiteralStates(board);
    std::size_t reached = 0;
    std::size_t steps = 0;
    for (auto _ : state)
    {
        Solver solver(board);
        solver.Solve(Algorithm::BFS);
        reached = solver.StatesSeen();
        steps = solver.steps.size();
        benchmark::DoNotOptimize(solver.steps.data());
    }
    SetCounters(state, *b, reached, literalStates, steps);
}

void BM_SolveLiteral(benchmark::State& state, const BenchBoard* b)
{
    const BoardModel board = Board(*b);
    std::size_t reached = 0;
    std::size_t steps = 0;
    for (auto _ : state)
    {
        LiteralSolver literal{SolverBoard(board)};
        literal.Solve(Algorithm::BFS);
        reached = literal.Visited();
        steps = literal.steps.size();
        benchmark::DoNotOptimize(literal.steps.data());
    }
    SetCounters(state, *b, reached, reached, steps);
}

[[maybe_unused]] const bool kRegistered = []
{
    for (const BenchBoard& b : kBoards)
    {
        benchmark::RegisterBenchmark((std::string("Solve/") + b.name).c_str(), BM_Solve, &b)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("SolveLiteral/") + b.name).c_str(), BM_SolveLiteral, &b)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
} // namespace

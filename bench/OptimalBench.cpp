// Optimal search and cluster analysis on an easy, a medium and the hardest board we know, the
// catalogue's slowest boards, and a sweep of the whole catalogue.
#include "catalogue/CatalogueFormat.h"
#include "solver/BoardString.h"
#include "solver/ClusterAnalysis.h"
#include "solver/OptimalSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace
{
constexpr const char* BOARDS[] = {
    // 3 moves
    "0,2,1,1,2 2,0,1,0,2 3,1,0,0,2 3,3,0,0,2",
    // 14 moves
    "0,2,1,1,2 1,0,1,0,2 3,0,1,0,3 0,1,1,0,2 2,1,1,0,2 1,3,1,0,2 0,5,1,0,2 3,5,1,0,2 0,3,0,0,2 2,4,0,0,2 "
    "3,2,0,0,2 4,1,0,0,3 5,1,0,0,2 5,3,0,0,2",
    // 51 moves, the hardest start the generator has found (God tier, last level)
    "3,2,1,1,2 2,0,1,0,2 0,3,1,0,3 4,4,1,0,2 0,5,1,0,2 3,5,1,0,2 0,0,0,0,3 1,0,0,0,2 2,1,0,0,2 2,4,0,0,2 "
    "3,3,0,0,2 4,0,0,0,2 5,1,0,0,3",
    // 48 moves in a cluster of 37740 states: the hardest large cluster we know
    "2,2,1,1,2 0,0,1,0,3 1,1,1,0,2 0,3,1,0,2 3,4,1,0,2 2,5,1,0,2 4,5,1,0,2 0,1,0,0,2 1,4,0,0,2 2,3,0,0,2 "
    "3,0,0,0,2 4,0,0,0,3 5,0,0,0,2",
    // 5 moves, but a quarter of a million states: the memory case
    "0,2,1,1,2 4,0,1,0,2 2,1,1,0,2 3,3,1,0,3 1,4,1,0,2 0,5,1,0,2 0,0,0,0,2 1,0,0,0,2 2,2,0,0,2 5,1,0,0,2",
    // catalogue #23202 (24 moves) and #11367 (28 moves): the widest clusters of the catalogue,
    // its slowest boards to solve
    "0,2,1,1,2 0,0,1,0,3 3,0,1,0,2 3,1,1,0,2 4,3,1,0,2 2,4,1,0,2 2,5,1,0,2 0,3,0,0,2 2,1,0,0,2 3,2,0,0,2 "
    "4,4,0,0,2 5,0,0,0,2",
    "0,2,1,1,2 0,0,1,0,3 4,1,1,0,2 2,3,1,0,2 2,4,1,0,2 0,5,1,0,2 0,3,0,0,2 1,3,0,0,2 2,1,0,0,2 3,0,0,0,2 "
    "4,3,0,0,3 5,2,0,0,2",
};

// One board solved again and again by one searcher, its buffers kept.
void SolveRepeatedly(benchmark::State& state, StepCounting steps)
{
    const std::vector<VehicleEntry> board = ParseBoardString(BOARDS[state.range(0)]).vehicles;
    OptimalSearcher searcher(steps);
    int moves = 0;
    for (auto _ : state)
    {
        const OptimalResult r = searcher.Solve(board);
        moves = r.moves;
        benchmark::DoNotOptimize(r.solution.data());
    }
    state.counters["moves"] = moves;
}

// The boards the per-board benchmarks solve (the memory case, 4, is left to the cluster analysis).
void SolvedBoards(benchmark::internal::Benchmark* b)
{
    for (const int board : {0, 1, 2, 3, 5, 6})
        b->Arg(board);
}

void BM_FindOptimalSolution(benchmark::State& state)
{
    SolveRepeatedly(state, StepCounting::AfterSlides);
}
BENCHMARK(BM_FindOptimalSolution)->Apply(SolvedBoards)->Unit(benchmark::kMillisecond);

// The steps counted beside the slides on the searcher's second thread, as the solve command
// does: the time a caller waits for one board.
void BM_FindOptimalSolutionBeside(benchmark::State& state)
{
    SolveRepeatedly(state, StepCounting::Beside);
}
BENCHMARK(BM_FindOptimalSolutionBeside)->Apply(SolvedBoards)->Unit(benchmark::kMillisecond)->UseRealTime();

// The one-off form of FindOptimalSolution: fresh buffers every time.
void BM_FindOptimalSolutionFresh(benchmark::State& state)
{
    const std::vector<VehicleEntry> board = ParseBoardString(BOARDS[state.range(0)]).vehicles;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindOptimalSolution(board).moves);
}
BENCHMARK(BM_FindOptimalSolutionFresh)->Apply(SolvedBoards)->Unit(benchmark::kMillisecond);

// Every board of the catalogue: the time per board is the best of a few solves, so the slowest
// board's figure is its own cost and not a hiccup of the machine. Counters give the slowest
// board (its catalogue index and time) and the total of one pass.
// Arg 0: steps after the slides on one thread; 1: beside them on a second one.
void BM_FindOptimalSolutionWholeCatalogue(benchmark::State& state)
{
    const std::optional<std::string> text =
        ReadWholeFile(std::string(GRIDLOCK_ASSETS_SOURCE_DIR) + "/Boards/puzzles.json");
    if (!text)
    {
        state.SkipWithError("no catalogue file");
        return;
    }
    const CatalogueReadResult read = ReadCatalogue(*text);
    std::vector<std::vector<VehicleEntry>> boards;
    for (const CatalogueRecord& record : read.records)
        boards.push_back(ParseBoardString(record.board).vehicles);
    using Clock = std::chrono::steady_clock;
    OptimalSearcher searcher(state.range(0) == 0 ? StepCounting::AfterSlides : StepCounting::Beside);
    const auto timeOne = [&](size_t i, int repeats)
    {
        double best = 1e9;
        for (int k = 0; k < repeats; ++k)
        {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(searcher.Solve(boards[i]).moves);
            best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        return best;
    };
    double total = 0, slowest = 0;
    size_t slowestIndex = 0;
    for (auto _ : state)
    {
        std::vector<std::pair<double, size_t>> times;
        total = 0;
        for (size_t i = 0; i < boards.size(); ++i)
        {
            times.push_back({timeOne(i, 1), i});
            total += times.back().first;
        }
        // The few slowest once more, at their best of five.
        std::sort(times.rbegin(), times.rend());
        slowest = 0;
        for (size_t k = 0; k < std::min<size_t>(30, times.size()); ++k)
        {
            const double t = timeOne(times[k].second, 5);
            if (t > slowest)
                slowest = t, slowestIndex = times[k].second;
        }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["total_ms"] = total;
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_index"] = static_cast<double>(slowestIndex);
}
BENCHMARK(BM_FindOptimalSolutionWholeCatalogue)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_ClusterAnalysis(benchmark::State& state)
{
    const std::vector<VehicleEntry> board = ParseBoardString(BOARDS[state.range(0)]).vehicles;
    ClusterAnalysis cluster;
    for (auto _ : state)
    {
        cluster.Explore(board);
        benchmark::DoNotOptimize(cluster.HardestMoves());
    }
    state.counters["states"] = static_cast<double>(cluster.Size());
    state.counters["hardest"] = cluster.HardestMoves();
    state.counters["MB"] = static_cast<double>(cluster.MemoryBytes()) / (1 << 20);
}
BENCHMARK(BM_ClusterAnalysis)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
} // namespace

// Optimal search and cluster analysis on an easy, a medium and the hardest board we know.
#include "solver/BoardString.h"
#include "solver/ClusterAnalysis.h"
#include "solver/OptimalSearch.h"

#include <benchmark/benchmark.h>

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
};

void BM_FindOptimalSolution(benchmark::State& state)
{
    const std::vector<VehicleEntry> board = ParseBoardString(BOARDS[state.range(0)]).vehicles;
    OptimalSearcher searcher;
    int moves = 0;
    for (auto _ : state)
    {
        const OptimalResult r = searcher.Solve(board);
        moves = r.moves;
        benchmark::DoNotOptimize(r.solution.data());
    }
    state.counters["moves"] = moves;
}
BENCHMARK(BM_FindOptimalSolution)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The one-off form the solve command uses: fresh buffers every time.
void BM_FindOptimalSolutionFresh(benchmark::State& state)
{
    const std::vector<VehicleEntry> board = ParseBoardString(BOARDS[state.range(0)]).vehicles;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindOptimalSolution(board).moves);
}
BENCHMARK(BM_FindOptimalSolutionFresh)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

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

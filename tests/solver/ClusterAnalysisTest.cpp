#include "solver/ClusterAnalysis.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
std::vector<VehicleEntry> Board(const char* text)
{
    const ParsedBoard parsed = ParseBoardString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.vehicles;
}

// A 14-move puzzle of a few thousand states: big enough to have structure, quick to explore.
constexpr const char* MEDIUM =
    "0,2,1,1,2 1,0,1,0,2 3,0,1,0,3 0,1,1,0,2 2,1,1,0,2 1,3,1,0,2 0,5,1,0,2 3,5,1,0,2 "
    "0,3,0,0,2 2,4,0,0,2 3,2,0,0,2 4,1,0,0,3 5,1,0,0,2 5,3,0,0,2";

TEST(ClusterAnalysisTest, CountsAndMeasuresASmallClusterExactly)
{
    // The car and one lorry on row 0 that never meets it: 5 x 5 states, the car's 5 at the edge.
    ClusterAnalysis cluster;
    ASSERT_TRUE(cluster.Explore(Board("1,2,1,1,2 0,0,1,0,2")));
    EXPECT_EQ(cluster.Size(), 25u);
    EXPECT_EQ(cluster.HardestMoves(), 1);
    int solved = 0;
    for (size_t i = 0; i < cluster.Size(); ++i)
        solved += cluster.MoveDistance(i) == 0;
    EXPECT_EQ(solved, 5);
    // Hardest start: among the 1-move states, the smallest key: car and lorry both at column 0.
    EXPECT_EQ(FormatBoardString(cluster.Layout(cluster.HardestIndex())), "0,2,1,1,2 0,0,1,0,2");
}

TEST(ClusterAnalysisTest, EveryStateDistanceMatchesTheOptimalSearch)
{
    ClusterAnalysis cluster;
    ASSERT_TRUE(cluster.Explore(Board(MEDIUM), true));
    ASSERT_TRUE(cluster.Solvable());
    ASSERT_GT(cluster.Size(), 500u);
    OptimalSearcher searcher;
    // Every 7th state, so both ends of the distance range are covered without solving all.
    for (size_t i = 0; i < cluster.Size(); i += 7)
    {
        const OptimalResult r = searcher.Solve(cluster.Layout(i));
        ASSERT_TRUE(r.solvable);
        EXPECT_EQ(cluster.MoveDistance(i), r.moves) << FormatBoardString(cluster.Layout(i));
        EXPECT_EQ(cluster.StepDistance(i), r.steps) << FormatBoardString(cluster.Layout(i));
    }
    const size_t hardest = cluster.HardestIndex();
    EXPECT_EQ(cluster.MoveDistance(hardest), cluster.HardestMoves());
    for (size_t i = 0; i < cluster.Size(); ++i)
    {
        if (cluster.MoveDistance(i) == cluster.HardestMoves())
        {
            EXPECT_LE(cluster.StepDistance(i), cluster.StepDistance(hardest));
        }
    }
}

TEST(ClusterAnalysisTest, TheIdNamesTheClusterWhateverStateOrVehicleOrder)
{
    ClusterAnalysis a;
    ASSERT_TRUE(a.Explore(Board(MEDIUM)));
    // Another state of the same cluster, with the vehicles other than the car listed backwards.
    std::vector<VehicleEntry> other = a.Layout(a.Size() / 2);
    std::reverse(other.begin() + 1, other.end());
    EXPECT_GE(a.IndexOf(other), 0);
    ClusterAnalysis b;
    ASSERT_TRUE(b.Explore(other));
    EXPECT_EQ(a.Id(), b.Id());
    EXPECT_EQ(a.Size(), b.Size());
    EXPECT_EQ(ClusterId::FromHex(a.Id().ToHex()), a.Id());

    // The same vehicles but one moved to a neighbouring row: a different cluster.
    std::vector<VehicleEntry> shifted = Board(MEDIUM);
    shifted[7].row = 4; // the lorry on row 5, columns 3-4, one row up into free cells
    ClusterAnalysis c;
    ASSERT_TRUE(c.Explore(shifted));
    EXPECT_NE(a.Id(), c.Id());
    EXPECT_LT(a.IndexOf(shifted), 0);
}

TEST(ClusterAnalysisTest, UnsolvableBrokenAndOversizedClusters)
{
    ClusterAnalysis cluster;
    ASSERT_TRUE(cluster.Explore(Board("0,2,1,1,2 3,2,1,0,2 0,0,0,0,2")));
    EXPECT_FALSE(cluster.Solvable());
    EXPECT_EQ(cluster.HardestMoves(), -1);
    EXPECT_EQ(cluster.MoveDistance(0), ClusterAnalysis::UNREACHABLE);

    EXPECT_FALSE(cluster.Explore(Board("0,2,1,1,2 1,2,0,0,2")));
    EXPECT_FALSE(cluster.Valid());

    EXPECT_FALSE(cluster.Explore(Board(MEDIUM), false, 100));
    EXPECT_FALSE(cluster.Valid());
    EXPECT_TRUE(cluster.Explore(Board(MEDIUM)));
}

TEST(ClusterAnalysisTest, AQuarterMillionStatesFitInAFewTensOfMegabytes)
{
    // A five-move puzzle whose ten vehicles wander a roomy board.
    ClusterAnalysis cluster;
    ASSERT_TRUE(cluster.Explore(Board("0,2,1,1,2 4,0,1,0,2 2,1,1,0,2 3,3,1,0,3 1,4,1,0,2 0,5,1,0,2 0,0,0,0,2 "
                                      "1,0,0,0,2 2,2,0,0,2 5,1,0,0,2"),
                                true));
    EXPECT_EQ(cluster.Size(), 249029u);
    EXPECT_EQ(cluster.HardestMoves(), 5);
    EXPECT_LT(cluster.MemoryBytes(), size_t{64} << 20) << cluster.MemoryBytes();
}

TEST(ClusterAnalysisTest, CanonicalOrderPutsTheCarFirstAndKeepsLineOrder)
{
    const std::vector<VehicleEntry> ordered =
        CanonicalVehicleOrder(Board("4,0,0,0,2 2,2,1,1,2 3,5,1,0,2 0,5,1,0,3"));
    EXPECT_EQ(FormatBoardString(ordered), "2,2,1,1,2 0,5,1,0,3 3,5,1,0,2 4,0,0,0,2");
}
} // namespace

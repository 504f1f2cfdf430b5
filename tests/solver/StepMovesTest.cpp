// The move masks that searches carry from state to state must stay what a fresh look at the
// state gives, however long the walk; and the order of the bits is the order moves are tried in.

#include "solver/StepMoves.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace
{
struct Vehicle
{
    bool horizontal;
    int length;
    int line;
    int position;
};

// Vehicles dropped at random where they fit, out of `attempts` tries.
std::vector<Vehicle> RandomVehicles(std::mt19937& rng, int attempts)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::uint64_t taken = 0;
    std::vector<Vehicle> vehicles;
    for (int i = 0; i < attempts && vehicles.size() < StepMoves::kMaxVehicles; ++i)
    {
        const Vehicle v{pick(0, 1) == 1, pick(0, 2) == 0 ? 3 : 2, pick(0, 5), 0};
        const int position = pick(0, GRID_SIZE - v.length);
        std::uint64_t cells = 0;
        for (int k = 0; k < v.length; ++k)
        {
            const int along = position + k;
            cells |= std::uint64_t{1}
                     << (v.horizontal ? v.line * GRID_SIZE + along : along * GRID_SIZE + v.line);
        }
        if ((taken & cells) != 0)
            continue;
        taken |= cells;
        vehicles.push_back({v.horizontal, v.length, v.line, position});
    }
    return vehicles;
}

TEST(StepMovesTest, MaskCarriedAlongARandomWalkMatchesAFreshLook)
{
    std::mt19937 rng(11);
    int steps = 0;
    for (int board = 0; board < 400; ++board)
    {
        StepMoves moves;
        for (const Vehicle& v : RandomVehicles(rng, 6 + board % 30))
            moves.Add(v.horizontal, v.length, v.line, v.position);
        moves.Finish();

        std::uint64_t key = moves.StartKey();
        std::uint64_t occ = moves.Occupancy(key) | StepMoves::kWall;
        std::uint64_t legal = moves.Legal(key, occ);
        for (int step = 0; step < 60 && legal != 0; ++step)
        {
            // Any legal move, chosen at random among the set bits.
            std::uint64_t pickFrom = legal;
            for (int skip = static_cast<int>(rng() % std::popcount(legal)); skip > 0; --skip)
                pickFrom &= pickFrom - 1;
            const int move = std::countr_zero(pickFrom);

            const std::uint64_t next = moves.After(key, move);
            const int v = StepMoves::Vehicle(move);
            ASSERT_EQ(StepMoves::Pos(next, v), StepMoves::Pos(key, v) + ((move & 1) != 0 ? 1 : -1));
            occ = moves.OccupancyAfter(occ, key, next, move);
            key = next;
            ASSERT_EQ(occ, moves.Occupancy(key) | StepMoves::kWall) << "board " << board << " step " << step;
            legal = moves.LegalAfter(legal, move, key, occ);
            ASSERT_EQ(legal, moves.Legal(key, occ))
                << "board " << board << " step " << step << " move " << move;
            ++steps;
        }
    }
    EXPECT_GT(steps, 5000); // the walks must have gone somewhere
}

TEST(StepMovesTest, BitsFollowTheVehicleListTowardsZeroFirst)
{
    StepMoves moves;
    moves.Add(true, 2, 2, 1);  // car in row 2 at columns 1-2: both ways free
    moves.Add(false, 3, 4, 0); // lorry in column 4 at the top: only down
    moves.Add(true, 2, 5, 4);  // car at the right end of row 5: only left
    moves.Finish();
    const std::uint64_t key = moves.StartKey();
    const std::uint64_t occ = moves.Occupancy(key) | StepMoves::kWall;
    EXPECT_EQ(moves.Legal(key, occ), 0b01'10'11u);
    EXPECT_EQ(StepMoves::Pos(moves.After(key, 0), 0), 0); // LEFT
    EXPECT_EQ(StepMoves::Pos(moves.After(key, 3), 1), 1); // DOWN
}
} // namespace

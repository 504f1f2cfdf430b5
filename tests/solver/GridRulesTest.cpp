// The shared grid rules: moves, the way out, cell insertion, hash and picture.
#include "solver/GridRules.h"
#include "solver/GridFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace gridtest;
} // namespace

TEST(GridRules, CanMoveOnlyAlongTheAxisIntoFreeCellsOnTheBoard)
{
    const V atRightEdge = H(1, 2, 4, 2);
    const V vertical = Vt(2, 2, 0, 3); // rows 0..2
    // Columns 0-1 of row 3 put this vehicle directly under the vertical one's bottom cell (2,0),
    // so it blocks DOWN there, while its own LEFT is stopped by the board edge.
    const V below = H(3, 3, 0, 2);
    const BoardGrid cells = With({atRightEdge, vertical, below});
    struct Case
    {
        V v;
        Directions d;
        bool expected;
    };
    const Case cases[] = {
        {atRightEdge, Directions::RIGHT, false},                                       // off the board
        {atRightEdge, Directions::LEFT, true},   {atRightEdge, Directions::UP, false}, // across the axis
        {vertical, Directions::LEFT, false},                                           // across the axis
        {vertical, Directions::UP, false},                                             // top cell is row 0
        {vertical, Directions::DOWN, false},                                           // row 3 is taken
        {below, Directions::RIGHT, true},        {below, Directions::LEFT, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridRules::CanMove(cells, c.v, c.d), c.expected)
            << "vehicle " << c.v.id << " " << DirectionName(c.d);
}

TEST(GridRules, PathClearLooksOnlyBetweenTheCarAndTheEdge)
{
    const V car = H(1, 2, 1, 2);
    EXPECT_TRUE(GridRules::PathClear(With({car, H(2, 2, 0, 1)}), car)); // behind it: irrelevant
    // The car covers columns 1-2, leaving 3-5 to check. The blocker stands in rows 1-2 of column
    // 5, so a scan ending one cell early would miss it.
    EXPECT_FALSE(GridRules::PathClear(With({car, Vt(2, 2, 5, 2)}), car));
    EXPECT_TRUE(GridRules::PathClear(With({H(1, 2, 4, 2)}), H(1, 2, 4, 2))); // already at the edge
}

TEST(GridRules, HashAndPrintWriteEveryCell)
{
    BoardGrid cells{};
    EXPECT_EQ(GridRules::Hash(cells), std::string(36, '0'));
    cells[0][1] = 12;
    // Values are written in decimal without padding or separators, so the two-digit 12 makes the
    // string 37 characters long for 36 cells.
    EXPECT_EQ(GridRules::Hash(cells), "0120" + std::string(33, '0'));

    GridRules::Insert(cells, Vt(3, 5, 2, 2), -1);
    EXPECT_EQ(cells[4][2], 3);
    EXPECT_EQ(cells[5][2], 3);
    // With -1 the vehicle's own id was written; an explicit 0 empties the same cells, rows 4-5 of
    // column 2. The last printed row below is all zeros only because of this.
    GridRules::Insert(cells, Vt(3, 5, 2, 2), 0);
    EXPECT_EQ(cells[4][2], 0);

    const std::string printed = GridRules::Picture(cells, "\n=========\n", "=========\n");
    // 27 characters are the 11 of the header plus the 16 of the first row, including its two-digit
    // cell.
    EXPECT_EQ(printed.substr(0, 27), "\n=========\n=0 12 0 0 0 0 =\n");
    EXPECT_NE(printed.find("=0 0 0 0 0 0 =\n=========\n"), std::string::npos);
}

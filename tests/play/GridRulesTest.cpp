// Grid rules of the board: resting positions, snapping, drag limits, moves, hash.
#include "play/GridRules.h"

#include <gtest/gtest.h>

namespace
{
// GridRules accepts this local type, so its functions work on a vehicle of any type that has the
// members they read. H and Vt fill it by position, so the member order matters.
struct V
{
    int id = 1;
    int row = 0;
    int column = 0;
    int length = 2;
    bool isHorizontal = true;
};

V H(int id, int row, int column, int length)
{
    return {id, row, column, length, true};
}
// Vertical vehicles are anchored at their bottom cell.
V Vt(int id, int bottomRow, int column, int length)
{
    return {id, bottomRow, column, length, false};
}

// Builds a board from zeroed cells, where 0 means empty. Passing -1 to Insert writes the vehicle's
// own id into the cells it covers, while any other use of that argument is covered by the hash
// test.
BoardCells With(std::initializer_list<V> vehicles)
{
    BoardCells cells{};
    for (const V& v : vehicles)
        GridRules::Insert(cells, v, -1);
    return cells;
}

constexpr float S = GridRules::DEFAULT_STEP;
} // namespace

TEST(GridRules, RestingPositionsUseTheFixedHalfCellOffset)
{
    struct Case
    {
        V v;
        glm::vec3 expected;
    };
    // With two cells the centre lies on a grid line, so column 0 gives S * (0 - 2) = -1.66. Three
    // cells add the fixed 0.41: column 3 gives S * (3 - 2) + 0.41. Vertically the sign flips,
    // because rows count downwards: bottom row 5 gives S * (3 - 5) + 0.41 = -1.25.
    const Case cases[] = {
        {H(1, 2, 0, 2), {-1.66f, 0.41f, -1.0f}},
        {H(1, 2, 3, 3), {S * 1 + 0.41f, 0.41f, -1.0f}},
        {Vt(1, 5, 5, 3), {2.07f, -1.25f, -1.0f}},
        {Vt(1, 1, 0, 2), {S * -3 + 0.41f, S * 2, -1.0f}},
    };
    for (const Case& c : cases)
    {
        const glm::vec3 p = GridRules::RestingPosition(c.v, S);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_EQ(p.z, -1.0f);
    }
}

TEST(GridRules, EveryRestingPositionSnapsBackToItsOwnCell)
{
    for (bool horizontal : {true, false})
        for (int length : {2, 3})
            for (int fixed = 0; fixed < 6; ++fixed)
                for (int anchor = 0; anchor < 6; ++anchor)
                {
                    V v = horizontal ? H(1, fixed, anchor, length) : Vt(1, anchor, fixed, length);
                    // Skips anchors that would hang over the right edge; length 3 leaves columns 0
                    // to 3.
                    if (horizontal && anchor + length > 6)
                        continue;
                    // The anchor is the bottom cell, so a vertical vehicle runs out of board at
                    // the top: length 3 needs row 2 or lower.
                    if (!horizontal && anchor - length + 1 < 0)
                        continue;
                    const glm::vec3 p = GridRules::RestingPosition(v, S);
                    EXPECT_EQ(GridRules::NearestCell(v, p, S), anchor)
                        << (horizontal ? "h" : "v") << length << " at " << fixed << "," << anchor;
                }
}

TEST(GridRules, SnapTakesTheNearerCellAndTiesGoToTheEvenOne)
{
    // A pitch of 1 makes exact halves representable.
    struct Case
    {
        V v;
        float position; // x for horizontal, y for vertical
        int expected;
    };
    // The row and column stored in each vehicle are all 0 and must not affect the result, which
    // comes from the position alone. A horizontal anchor is position + 2, a vertical one |position
    // - 3|, both after removing 0.41 for length 3.
    const Case cases[] = {
        {H(1, 0, 0, 2), 0.5f, 2},    // 2.5 -> 2
        {H(1, 0, 0, 2), 1.5f, 4},    // 3.5 -> 4
        {H(1, 0, 0, 2), -1.5f, 0},   // 0.5 -> 0
        {H(1, 0, 0, 2), 0.49f, 2},   // nearer to 2
        {H(1, 0, 0, 2), 0.51f, 3},   // nearer to 3
        {H(1, 0, 0, 3), 0.85f, 2},   // length 3 removes the half-cell offset first: 2.44
        {H(1, 0, 0, 3), 0.97f, 3},   // 2.56
        {Vt(1, 0, 0, 2), 0.5f, 2},   // |0.5 - 3| = 2.5 -> 2
        {Vt(1, 0, 0, 2), -0.5f, 4},  // 3.5 -> 4
        {Vt(1, 0, 0, 3), -0.03f, 3}, // |-0.44 - 3| = 3.44
        {Vt(1, 0, 0, 3), -0.15f, 4}, // |-0.56 - 3| = 3.56
    };
    for (const Case& c : cases)
    {
        const glm::vec3 p = c.v.isHorizontal ? glm::vec3(c.position, 0, 0) : glm::vec3(0, c.position, 0);
        EXPECT_EQ(GridRules::NearestCell(c.v, p, 1.0f), c.expected)
            << (c.v.isHorizontal ? "h" : "v") << c.v.length << " at " << c.position;
    }
}

TEST(GridRules, DragLimitsCountFreeCellsFromTheCurrentPosition)
{
    // Row 2: [blocker 2][ . ][car 1 ][ . ][ . ]  -> car may go 1 left, 2 right.
    const V car = H(1, 2, 2, 2);
    const V blocker = H(2, 2, 0, 1);
    BoardCells cells = With({car, blocker});
    // The car would rest at x = 0 in column 2. The y of 9 is far off the board and shows that the
    // cross-axis coordinate is ignored.
    const glm::vec3 p{0.3f, 9.0f, 0.0f}; // mid-drag: limits follow the current x, not the cell
    const auto range = GridRules::MoveRange(cells, car, p, S);
    EXPECT_FLOAT_EQ(range[0], 0.3f - S);
    // The step is added once per free cell, as the limit is expected to grow from the given
    // position.
    EXPECT_FLOAT_EQ(range[1], 0.3f + S + S);

    // Vertical: element 0 is the upper limit.
    const V truck = Vt(3, 4, 5, 3); // rows 2..4 of column 5
    cells = With({truck, H(4, 0, 4, 2)});
    // Up is positive y, so the first element is the larger one here, whereas for a horizontal
    // vehicle it is the smaller.
    const auto vrange = GridRules::MoveRange(cells, truck, glm::vec3(0, 1.0f, 0), S);
    EXPECT_FLOAT_EQ(vrange[0], 1.0f + S); // row 1 free, row 0 taken
    EXPECT_FLOAT_EQ(vrange[1], 1.0f - S); // row 5 free

    // Boxed in on both sides: [p, p].
    cells = With({H(1, 3, 1, 2), H(2, 3, 0, 1), H(3, 3, 3, 3)});
    // Column 1 would rest at -0.83, yet both limits equal the given -0.4: a blocked vehicle is
    // held where it is, not pulled to its cell.
    const auto boxed = GridRules::MoveRange(cells, H(1, 3, 1, 2), glm::vec3(-0.4f, 0, 0), S);
    EXPECT_FLOAT_EQ(boxed[0], -0.4f);
    EXPECT_FLOAT_EQ(boxed[1], -0.4f);
}

TEST(GridRules, CanMoveOnlyAlongTheAxisIntoFreeCellsOnTheBoard)
{
    const V atRightEdge = H(1, 2, 4, 2);
    const V vertical = Vt(2, 2, 0, 3); // rows 0..2
    const V below = H(3, 3, 0, 2);
    const BoardCells cells = With({atRightEdge, vertical, below});
    struct Case
    {
        V v;
        Directions d;
        bool expected;
    };
    // Each case asks about a single cell step. The vertical one covers rows 0 to 2, since 2 - 3 +
    // 1 = 0.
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
    // The vertical vehicle covers rows 1 and 2 of column 5, so it crosses the car's row in the
    // last cell before the edge.
    EXPECT_FALSE(GridRules::PathClear(With({car, Vt(2, 2, 5, 2)}), car));
    EXPECT_TRUE(GridRules::PathClear(With({H(1, 2, 4, 2)}), H(1, 2, 4, 2))); // already at the edge
}

TEST(GridRules, HashAndPrintWriteEveryCell)
{
    BoardCells cells{};
    EXPECT_EQ(GridRules::Hash(cells), std::string(36, '0'));
    cells[0][1] = 12;
    // Ids are written in decimal without padding or separators, so 12 takes two characters and the
    // string grows to 37.
    EXPECT_EQ(GridRules::Hash(cells), "0120" + std::string(33, '0'));

    GridRules::Insert(cells, Vt(3, 5, 2, 2), -1);
    EXPECT_EQ(cells[4][2], 3);
    EXPECT_EQ(cells[5][2], 3);
    // An explicit 0 empties the same cells that -1 filled, which is how a vehicle is lifted off
    // the board.
    GridRules::Insert(cells, Vt(3, 5, 2, 2), 0);
    EXPECT_EQ(cells[4][2], 0);

    const std::string printed = GridRules::Print(cells);
    // 27 characters cover the leading newline, the border and the first row, which is one longer
    // than the others because of the 12.
    EXPECT_EQ(printed.substr(0, 27), "\n=========\n=0 12 0 0 0 0 =\n");
    EXPECT_NE(printed.find("=0 0 0 0 0 0 =\n=========\n"), std::string::npos);
}

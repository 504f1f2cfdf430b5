// World-space geometry of the board: resting positions, snapping, drag limits.
#include "play/BoardGeometry.h"
#include "solver/GridFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace gridtest;

constexpr float S = BoardGeometry::DEFAULT_STEP;
} // namespace

TEST(BoardGeometry, RestingPositionsUseTheFixedHalfCellOffset)
{
    struct Case
    {
        V v;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {H(1, 2, 0, 2), {-1.66f, 0.41f, -1.0f}},
        {H(1, 2, 3, 3), {S * 1 + 0.41f, 0.41f, -1.0f}},
        {Vt(1, 5, 5, 3), {2.07f, -1.25f, -1.0f}},
        {Vt(1, 1, 0, 2), {S * -3 + 0.41f, S * 2, -1.0f}},
    };
    for (const Case& c : cases)
    {
        const glm::vec3 p = BoardGeometry::RestingPosition(c.v, S);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_EQ(p.z, -1.0f);
    }
}

TEST(BoardGeometry, EveryRestingPositionSnapsBackToItsOwnCell)
{
    for (bool horizontal : {true, false})
        for (int length : {2, 3})
            for (int fixed = 0; fixed < 6; ++fixed)
                for (int anchor = 0; anchor < 6; ++anchor)
                {
                    V v = horizontal ? H(1, fixed, anchor, length) : Vt(1, anchor, fixed, length);
                    if (horizontal && anchor + length > 6)
                        continue;
                    if (!horizontal && anchor - length + 1 < 0)
                        continue;
                    const glm::vec3 p = BoardGeometry::RestingPosition(v, S);
                    EXPECT_EQ(BoardGeometry::NearestCell(v, p, S), anchor)
                        << (horizontal ? "h" : "v") << length << " at " << fixed << "," << anchor;
                }
}

TEST(BoardGeometry, SnapTakesTheNearerCellAndTiesGoToTheEvenOne)
{
    // A pitch of 1 makes exact halves representable.
    struct Case
    {
        V v;
        float position; // x for horizontal, y for vertical
        int expected;
    };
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
        EXPECT_EQ(BoardGeometry::NearestCell(c.v, p, 1.0f), c.expected)
            << (c.v.isHorizontal ? "h" : "v") << c.v.length << " at " << c.position;
    }
}

TEST(BoardGeometry, DragLimitsCountFreeCellsFromTheCurrentPosition)
{
    // Row 2: [blocker 2][ . ][car 1 ][ . ][ . ]  -> car may go 1 left, 2 right.
    const V car = H(1, 2, 2, 2);
    const V blocker = H(2, 2, 0, 1);
    BoardGrid cells = With({car, blocker});
    const glm::vec3 p{0.3f, 9.0f, 0.0f}; // mid-drag: limits follow the current x, not the cell
    const auto range = BoardGeometry::MoveRange(cells, car, p, S);
    EXPECT_FLOAT_EQ(range[0], 0.3f - S);
    EXPECT_FLOAT_EQ(range[1], 0.3f + S + S);

    // Vertical: element 0 is the upper limit.
    const V truck = Vt(3, 4, 5, 3); // rows 2..4 of column 5
    cells = With({truck, H(4, 0, 4, 2)});
    const auto vrange = BoardGeometry::MoveRange(cells, truck, glm::vec3(0, 1.0f, 0), S);
    EXPECT_FLOAT_EQ(vrange[0], 1.0f + S); // row 1 free, row 0 taken
    EXPECT_FLOAT_EQ(vrange[1], 1.0f - S); // row 5 free

    // Boxed in on both sides: [p, p].
    cells = With({H(1, 3, 1, 2), H(2, 3, 0, 1), H(3, 3, 3, 3)});
    const auto boxed = BoardGeometry::MoveRange(cells, H(1, 3, 1, 2), glm::vec3(-0.4f, 0, 0), S);
    EXPECT_FLOAT_EQ(boxed[0], -0.4f);
    EXPECT_FLOAT_EQ(boxed[1], -0.4f);
}

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Graphic.h"

using namespace engine;

namespace
{
void ExpectPoints(const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << what << " point " << i;
    }
}
} // namespace

TEST(ImageFillTest, RadialFillsSweepFromTheirOriginAroundTheRectangle)
{
    const Rect r{0, 0, 100, 100};
    using F = Image::FillMethod;
    // A quarter from the top, clockwise: centre, top middle, top-right corner, right middle.
    ExpectPoints(RadialFillPolygon(r, F::Radial360, 2, 0.25f, true),
                 {{50, 50}, {50, 100}, {100, 100}, {100, 50}}, "360 top cw");
    // The same quarter counter-clockwise goes left instead.
    ExpectPoints(RadialFillPolygon(r, F::Radial360, 2, 0.25f, false),
                 {{50, 50}, {50, 100}, {0, 100}, {0, 50}}, "360 top ccw");
    // Full: all four corners, ending where it started.
    ExpectPoints(RadialFillPolygon(r, F::Radial360, 0, 1.0f, true),
                 {{50, 50}, {50, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 0}}, "360 full");
    // Half of a half-disc on the bottom edge: from the left edge up to straight up.
    ExpectPoints(RadialFillPolygon(r, F::Radial180, 0, 0.5f, true), {{50, 0}, {0, 0}, {0, 100}, {50, 100}},
                 "180 bottom");
    // Half of a quarter from the bottom-left corner: from the left edge clockwise to the diagonal.
    ExpectPoints(RadialFillPolygon(r, F::Radial90, 0, 0.5f, true), {{0, 0}, {0, 100}, {100, 100}},
                 "90 corner");
    // Nothing filled: a degenerate fan (centre and twice the start point).
    EXPECT_EQ(RadialFillPolygon(r, F::Radial360, 2, 0.0f, true).size(), 3u);
}

// Frame limits of the program's loop: the runs that --seconds and --frames make reproducible.

#include <gtest/gtest.h>

#include "engine/app/AppLoop.h"

namespace
{
TEST(AppLoop, LimitsBecomeWholeFramesOfTheFixedStep)
{
    struct Case
    {
        double seconds;
        long long frames;
        long long expected;
    };
    const Case cases[] = {
        {-1, -1, -1},   // no limit
        {4, -1, 240},   // exact: no extra frame from rounding
        {0.01, -1, 1},  // a part frame is a whole frame
        {0, -1, 0},     //
        {-1, 30, 30},   //
        {4, 30, 30},    // both: the smaller
        {0.5, 600, 30}, //
    };
    for (const Case& c : cases)
    {
        engine::LoopOptions o;
        o.seconds = c.seconds;
        o.frames = c.frames;
        EXPECT_EQ(engine::AppLoop::FrameLimit(o), c.expected) << c.seconds << " s, " << c.frames << " frames";
    }
}
} // namespace

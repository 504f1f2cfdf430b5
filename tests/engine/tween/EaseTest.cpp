// The easing table: names and values, end points of every curve, and known values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace
{

// Casting each index from 0 up to kEaseTypeCount relies on the enum values being contiguous, so a
// curve added inside that range is checked here without editing the test. The animationCurve entry
// runs with no curve set and passes because it then acts as linear.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneOrBackAtZero)
{
    for (int i = 0; i < kEaseTypeCount; ++i)
    {
        const auto type = static_cast<EaseType>(i);
        SCOPED_TRACE(std::string(EaseTypeName(type)));
        EXPECT_NEAR(Ease(type, 0.0f), 0.0f, 1e-6);
        // Curves that return to their start must end at 0, the rest at 1, so a new returning curve
        // also has to be reported by EaseReturnsToStart.
        EXPECT_NEAR(Ease(type, 1.0f), EaseReturnsToStart(type) ? 0.0f : 1.0f, 1e-6);
        // Out of range times are clamped, not extrapolated.
        EXPECT_EQ(Ease(type, -0.5f), Ease(type, 0.0f));
        EXPECT_EQ(Ease(type, 1.5f), Ease(type, 1.0f));
    }
    EXPECT_TRUE(EaseReturnsToStart(EaseType::punch));
    EXPECT_TRUE(EaseReturnsToStart(EaseType::easeShake));
    EXPECT_FALSE(EaseReturnsToStart(EaseType::easeSpring));
}

TEST(EaseTest, KnownValuesOfTheClassicCurves)
{
    struct Case
    {
        EaseType type;
        float t;
        float expected;
    };
    // In and out variants mirror each other: out(t) = 1 - in(1 - t). At 0.5 the bounce pair
    // therefore sums to 1 (0.765625 + 0.234375), as do the back pair. The in-out quad at 0.25 is 2
    // * 0.25 * 0.25 = 0.125.
    const Case cases[] = {
        {EaseType::linear, 0.3f, 0.3f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeOutQuad, 0.5f, 0.75f},
        {EaseType::easeInOutQuad, 0.25f, 0.125f},
        {EaseType::easeInCubic, 0.5f, 0.125f},
        {EaseType::easeOutCubic, 0.5f, 0.875f},
        {EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {EaseType::easeInQuart, 0.5f, 0.0625f},
        {EaseType::easeOutQuint, 0.5f, 0.96875f},
        {EaseType::easeInSine, 0.5f, 0.2928932f},
        {EaseType::easeInOutSine, 0.5f, 0.5f},
        {EaseType::easeInExpo, 0.5f, 0.03125f},
        {EaseType::easeOutExpo, 0.5f, 0.96875f},
        {EaseType::easeOutCirc, 0.5f, 0.8660254f},
        {EaseType::easeOutBounce, 0.5f, 0.765625f},
        {EaseType::easeInBounce, 0.5f, 0.234375f},
        {EaseType::easeInBack, 0.5f, -0.0876975f},
        {EaseType::easeOutBack, 0.5f, 1.0876975f},
        {EaseType::easeOutElastic, 0.5f, 1.015625f},
        {EaseType::easeInElastic, 0.5f, -0.015625f},
        {EaseType::pingPong, 0.5f, 1.0f},
        {EaseType::pingPong, 0.25f, 0.5f},
        {EaseType::clamp, 0.7f, 0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(EaseTypeName(c.type)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5);
    }
    // Overshoot pulls the back curves further; a larger elastic period rings slower.
    EXPECT_LT(Ease(EaseType::easeInBack, 0.3f, {2.0f, 0.3f}), Ease(EaseType::easeInBack, 0.3f));
    // Ringing can put either curve above the other at a given time, so only the size of the
    // difference is checked.
    EXPECT_GT(
        std::fabs(Ease(EaseType::easeOutElastic, 0.3f, {1.0f, 0.6f}) - Ease(EaseType::easeOutElastic, 0.3f)),
        0.01f);
    // The spring rings past its target before settling; the punch kicks out and comes back.
    float springMax = 0, punchMax = 0;
    // Samples 101 points, both ends included; the float divisor keeps i / 100 from truncating to
    // 0.
    for (int i = 0; i <= 100; ++i)
    {
        springMax = std::max(springMax, Ease(EaseType::easeSpring, i / 100.0f));
        // The absolute value counts a kick in either direction.
        punchMax = std::max(punchMax, std::fabs(Ease(EaseType::punch, i / 100.0f)));
    }
    EXPECT_GT(springMax, 1.02f);
    EXPECT_GT(punchMax, 0.5f);
}

TEST(EaseTest, NamesRoundTripAndAreCaseSensitive)
{
    for (int i = 0; i < kEaseTypeCount; ++i)
    {
        const auto type = static_cast<EaseType>(i);
        EXPECT_EQ(EaseTypeFromName(EaseTypeName(type)), type);
    }
    EXPECT_EQ(EaseTypeFromName("easeOutBack"), EaseType::easeOutBack);
    // Pins the numeric values, so inserting or reordering enumerators before these two fails here
    // even though the names still round trip.
    EXPECT_EQ(static_cast<int>(EaseType::easeOutBack), 27);
    EXPECT_EQ(static_cast<int>(EaseType::animationCurve), 38);
    EXPECT_FALSE(EaseTypeFromName("EaseOutBack").has_value());
    EXPECT_FALSE(EaseTypeFromName("").has_value());
}

TEST(EaseTest, AnimationCurveEasingFollowsItsKeys)
{
    // Straight segments between keys: 0.25 is halfway up the rise from 0 to 1, giving 0.5, and
    // 0.75 lies on the flat part at 1.
    const AnimationCurve curve = AnimationCurve::Polyline({{0, 0}, {0.5f, 1}, {1, 1}});
    EaseParams p;
    // The params hold only a pointer, so the curve must outlive the calls that use them.
    p.curve = &curve;
    EXPECT_NEAR(Ease(EaseType::animationCurve, 0.25f, p), 0.5f, 1e-5);
    EXPECT_NEAR(Ease(EaseType::animationCurve, 0.75f, p), 1.0f, 1e-5);
    EXPECT_NEAR(Ease(EaseType::animationCurve, 0.25f), 0.25f, 1e-6); // no curve: linear
}

} // namespace

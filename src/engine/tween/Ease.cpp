/*
 * Turns a curve type and a normalised time into a progress factor, through one switch and a few
 * helpers for the bounce and elastic families. Ease clamps the time before the switch, so the
 * formulas and helpers can rely on [0, 1], while their results may leave that range, as the back
 * and elastic curves do. A name table indexed by the enum's integer value serves the lookups in
 * both directions. Nothing here keeps state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/AnimationCurve.h"

namespace engine
{
namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kBackPull = 1.70158f;

// Four parabolas of equal steepness, each shifted sideways and lifted so that it meets its
// neighbour at height 1. The second, for example, touches 0.75 at t = 1.5 / 2.75 and is back at
// 0.25 + 0.75 = 1 at t = 2 / 2.75. The last one ends at 0.015625 + 0.984375 = 1 when t is 1.
float OutBounce(float t)
{
    // n is d squared, which makes the first arc reach 1 exactly at t = 1 / d. Changing one without
    // the other opens jumps between the arcs.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude and phase shift of the elastic curves: an amplitude below 1 would not reach the
// target, so it is raised to 1 (and the phase then sits at a quarter period).
void ElasticShape(const EaseParams& p, float& amplitude, float& period, float& shift)
{
    period = p.period > 0.0f ? p.period : 0.3f;
    amplitude = p.overshoot;
    if (amplitude < 1.0f)
    {
        amplitude = 1.0f;
        shift = period / 4.0f;
    }
    else
    {
        // The amplitude is at least 1 here, so asin gets a valid argument. The shift makes the
        // wave equal 1 / amplitude in size where the envelope is 1, so the curve meets its end
        // point. Amplitude 2 and period 0.3 give asin(0.5) = pi / 6 and a shift of 0.025.
        shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
}

float InElastic(float t, const EaseParams& p)
{
    // At t = 0 the envelope is still 2^-10, so the wave could leave a small offset. Both ends are
    // therefore returned exactly.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float a, per, s;
    ElasticShape(p, a, per, s);
    const float u = t - 1.0f;
    return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / per));
}

float OutElastic(float t, const EaseParams& p)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float a, per, s;
    ElasticShape(p, a, per, s);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / per) + 1.0f;
}

float InOutElastic(float t, const EaseParams& p)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    float a, per, s;
    ElasticShape(p, a, per, s);
    // u runs from -1 to 1, so a period of 0.3 covers only 0.15 of t. Both halves give 0.5 at u =
    // 0, where they join.
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - s) * 2.0f * kPi / per);
    if (u < 0.0f)
        return -0.5f * a * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * a * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

// Entry i must be the name of the enum value i. A missing entry would still compile and leave an
// empty name at the end of the table.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "notUsed",        "linear",           "easeOutQuad",    "easeInQuad",   "easeInOutQuad",  "easeInCubic",
    "easeOutCubic",   "easeInOutCubic",   "easeInQuart",    "easeOutQuart", "easeInOutQuart", "easeInQuint",
    "easeOutQuint",   "easeInOutQuint",   "easeInSine",     "easeOutSine",  "easeInOutSine",  "easeInExpo",
    "easeOutExpo",    "easeInOutExpo",    "easeInCirc",     "easeOutCirc",  "easeInOutCirc",  "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack",  "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "easeSpring",     "easeShake",    "punch",          "once",
    "clamp",          "pingPong",         "animationCurve",
};

} // namespace

float Ease(EaseType type, float t, const EaseParams& p)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Time left. An "out" curve is its "in" curve mirrored, 1 - f(u).
    const float u = 1.0f - t;
    switch (type)
    {
    case EaseType::notUsed:
    case EaseType::linear:
    case EaseType::once:
    case EaseType::clamp:
        return t;
    case EaseType::easeInQuad:
        return t * t;
    case EaseType::easeOutQuad:
        return 1.0f - u * u;
    case EaseType::easeInOutQuad:
        // Two half-size copies that meet at 0.5. The factor is 2^(power - 1), hence 4, 8 and 16 in
        // the higher powers below; another value would break the join.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case EaseType::easeInCubic:
        return t * t * t;
    case EaseType::easeOutCubic:
        return 1.0f - u * u * u;
    case EaseType::easeInOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case EaseType::easeInQuart:
        return t * t * t * t;
    case EaseType::easeOutQuart:
        return 1.0f - u * u * u * u;
    case EaseType::easeInOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case EaseType::easeInQuint:
        return t * t * t * t * t;
    case EaseType::easeOutQuint:
        return 1.0f - u * u * u * u * u;
    case EaseType::easeInOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    case EaseType::easeInSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseType::easeOutSine:
        return std::sin(t * kPi / 2.0f);
    case EaseType::easeInOutSine:
        return 0.5f * (1.0f - std::cos(kPi * t));
    // The exponential curves never quite reach their ends; they are pinned there.
    case EaseType::easeInExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case EaseType::easeOutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::easeInOutExpo:
        if (t <= 0.0f)
            return 0.0f;
        if (t >= 1.0f)
            return 1.0f;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                        : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case EaseType::easeInCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EaseType::easeOutCirc:
        return std::sqrt(1.0f - u * u);
    case EaseType::easeInOutCirc:
        return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                        : 0.5f * (std::sqrt(1.0f - 4.0f * u * u) + 1.0f);
    case EaseType::easeInBounce:
        return 1.0f - OutBounce(u);
    case EaseType::easeOutBounce:
        return OutBounce(t);
    case EaseType::easeInOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case EaseType::easeInBack:
    {
        // The s term makes the result negative early on: with overshoot 1, t = 0.5 gives 0.25 *
        // (1.35079 - 1.70158), about -0.088. With overshoot 0 the curve is a plain cubic.
        const float s = kBackPull * p.overshoot;
        return t * t * ((s + 1.0f) * t - s);
    }
    case EaseType::easeOutBack:
    {
        const float s = kBackPull * p.overshoot;
        const float v = t - 1.0f;
        return v * v * ((s + 1.0f) * v + s) + 1.0f;
    }
    case EaseType::easeInOutBack:
    {
        // Each half is scaled by 0.5, which would also halve the pull. The larger s makes up for
        // it, so the dip stays at about 0.1 for overshoot 1, as in easeInBack.
        const float s = kBackPull * p.overshoot * 1.525f;
        float v = 2.0f * t;
        if (v < 1.0f)
            return 0.5f * (v * v * ((s + 1.0f) * v - s));
        v -= 2.0f;
        return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case EaseType::easeInElastic:
        return InElastic(t, p);
    case EaseType::easeOutElastic:
        return OutElastic(t, p);
    case EaseType::easeInOutElastic:
        return InOutElastic(t, p);
    case EaseType::easeSpring:
        // A quick rise that rings past the target a few times before settling on it.
        return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
    case EaseType::easeShake:
        // Four full swings either side of the start, dying away linearly.
        return std::sin(t * kPi * 8.0f) * u;
    case EaseType::punch:
        // One strong kick out, then a couple of smaller rebounds back to rest.
        return std::sin(t * kPi * 5.0f) * u * u;
    case EaseType::pingPong:
        return 1.0f - std::fabs(2.0f * t - 1.0f);
    case EaseType::animationCurve:
        return p.curve ? p.curve->Evaluate(t) : t;
    }
    // Reached when an integer cast to EaseType matches no case; such values act as linear.
    return t;
}

bool EaseReturnsToStart(EaseType type)
{
    return type == EaseType::easeShake || type == EaseType::punch || type == EaseType::pingPong;
}

std::string_view EaseTypeName(EaseType type)
{
    const int i = static_cast<int>(type);
    // A cast integer can lie outside the table, so it is checked before indexing.
    if (i < 0 || i >= kEaseTypeCount)
        return {};
    return kNames[static_cast<size_t>(i)];
}

std::optional<EaseType> EaseTypeFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<EaseType>(i);
    return std::nullopt;
}

} // namespace engine

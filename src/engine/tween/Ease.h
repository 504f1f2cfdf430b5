#pragma once
// Easing curves by name. Every curve maps normalised time t in [0, 1] to normalised progress;
// all of them give 0 at t = 0 and 1 at t = 1, except the "there and back" family (easeShake,
// punch, pingPong), which start and end at 0 so a tween using them returns to where it began.
#include <optional>
#include <string_view>

namespace engine
{

class AnimationCurve;

// Values are fixed: scenes and scripts store them as integers.
enum class EaseType : int
{
    notUsed = 0,
    linear = 1,
    easeOutQuad = 2,
    easeInQuad = 3,
    easeInOutQuad = 4,
    easeInCubic = 5,
    easeOutCubic = 6,
    easeInOutCubic = 7,
    easeInQuart = 8,
    easeOutQuart = 9,
    easeInOutQuart = 10,
    easeInQuint = 11,
    easeOutQuint = 12,
    easeInOutQuint = 13,
    easeInSine = 14,
    easeOutSine = 15,
    easeInOutSine = 16,
    easeInExpo = 17,
    easeOutExpo = 18,
    easeInOutExpo = 19,
    easeInCirc = 20,
    easeOutCirc = 21,
    easeInOutCirc = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
    easeSpring = 32,
    easeShake = 33,
    punch = 34,
    once = 35,
    clamp = 36,
    pingPong = 37,
    animationCurve = 38,
};

inline constexpr int kEaseTypeCount = 39;

// Shape parameters of the curves that have them.
//   overshoot: Back curves pull back by 1.70158 * overshoot; Elastic curves use it as the
//              amplitude (values below 1 act as 1). Default 1.
//   period:    Elastic oscillation period in normalised time. Default 0.3.
//   curve:     the key curve evaluated by `animationCurve` (linear when null).
struct EaseParams
{
    float overshoot = 1.0f;
    float period = 0.3f;
    const AnimationCurve* curve = nullptr;
};

// Progress of `type` at normalised time t. t is clamped to [0, 1].
// notUsed, once and clamp are linear; pingPong goes 0 -> 1 -> 0 (triangle);
// easeShake and punch are decaying oscillations around 0.
float Ease(EaseType type, float t, const EaseParams& params = {});

// True for the curves that end where they began (easeShake, punch, pingPong).
bool EaseReturnsToStart(EaseType type);

// The scripted name of a curve ("easeOutBack") and back; names are case sensitive.
std::string_view EaseTypeName(EaseType type);
std::optional<EaseType> EaseTypeFromName(std::string_view name);

} // namespace engine

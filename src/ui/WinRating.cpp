/*
 * Plain arithmetic without stored state; the same two move bounds feed the star count and the HUD
 * labels, so the labels show the limits that decide the stars.
 */
#include "ui/WinRating.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace WinRating
{
namespace
{
// The game controller's star factors, kept in single precision as the game multiplies them.
constexpr float kThreeStarFactor = 1.35f;
constexpr float kTwoStarFactor = 1.8f;
} // namespace

int ThreeStarBound(int minimum)
{
    return int(std::ceil(kThreeStarFactor * float(minimum)));
}

int TwoStarBound(int minimum)
{
    return int(std::ceil(kTwoStarFactor * float(minimum)));
}

// With a minimum of 10 the bounds are 14 and 18: up to 13 moves earn three stars, 14 to 18 two,
// and 19 or more one.
int StarsFor(int moves, int minimum)
{
    int stars = 1;
    if (moves <= TwoStarBound(minimum))
        ++stars;
    if (moves < ThreeStarBound(minimum))
        ++stars;
    return std::min(stars, 3);
}

int CoinsFor(int stars, int previousBest)
{
    return stars > previousBest ? (stars - previousBest) * kCoinsPerStar : 0;
}

int ClampStars(int stars)
{
    return std::clamp(stars, 0, 3);
}

std::string FormatTime(float seconds)
{
    const float t = std::max(seconds, 0.0f);
    const int minutes = int(t / 60.0f);
    // Both parts are cut, not rounded, so 59.9 s reads "0:59" and never "0:60".
    const int rest = int(std::fmod(t, 60.0f));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
    return text;
}

std::optional<int> QuickSolvePercent(float seconds)
{
    // The negated test also turns away NaN. A solve of 59 s gives 49, and one under 12 s gives 1.
    if (!(seconds <= 59.0f))
        return std::nullopt;
    return std::clamp(int(seconds) - 10, 1, 100);
}

std::array<std::string, 3> ThresholdLabels(int minimum)
{
    const std::string a = std::to_string(ThreeStarBound(minimum));
    const std::string b = std::to_string(TwoStarBound(minimum));
    // A two-star band of a single count reads as that count, not "2-2".
    return {"<" + a, a == b ? a : a + "-" + b, ">" + b};
}

} // namespace WinRating

#pragma once
// The figures of a won level and of the HUD, as plain functions: the stars a solve earns, the
// coins the new stars pay, the time and quick-solve texts of the win popup, the HUD's three
// move-limit labels.

#include <array>
#include <optional>
#include <string>

namespace WinRating
{
// Coins paid for each star above the level's previous best.
inline constexpr int kCoinsPerStar = 10;

// Moves below which three stars are earned, and up to which two are (single-precision products,
// rounded up, as the game controller's factors give them).
int ThreeStarBound(int minimum);
int TwoStarBound(int minimum);
// 1 to 3 stars for `moves` taken on a puzzle whose minimum is `minimum`.
int StarsFor(int moves, int minimum);
// Coins for `stars` when the level's best so far is `previousBest` (0 for a worse or equal solve).
int CoinsFor(int stars, int previousBest);
// A stored star digit as a picture index: 0 to 3.
int ClampStars(int stars);
// "m:ss" of whole seconds (65.4 s reads "1:05").
std::string FormatTime(float seconds);
// The quick-solve percentage (whole seconds - 10, within 1..100) for solves up to 59 s; none above.
std::optional<int> QuickSolvePercent(float seconds);
// The HUD labels for three, two and one star: "<a", "a-b", ">b".
std::array<std::string, 3> ThresholdLabels(int minimum);
} // namespace WinRating

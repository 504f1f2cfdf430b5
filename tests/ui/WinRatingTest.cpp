// The figures of a win and of the HUD: stars, coins, the time and quick-solve texts and the
// three move bounds.
#include "ui/WinRating.h"

#include <gtest/gtest.h>

TEST(WinRatingTest, StarsFollowTheMovesAgainstTheMinimum)
{
    const struct
    {
        int moves, minimum, stars;
    } cases[] = {
        {10, 10, 3},
        {13, 10, 3},
        {14, 10, 2},
        {18, 10, 2},
        {19, 10, 1},
        {60, 10, 1},
        // 1.35 x 7 = 9.45 and 1.8 x 7 = 12.6 round up to 10 and 13.
        {9, 7, 3},
        {10, 7, 2},
        {13, 7, 2},
        {14, 7, 1},
        // A puzzle without a recorded minimum: two stars for no move at all, one otherwise.
        {0, 0, 2},
        {1, 0, 1},
        {1, 1, 3},
        {2, 1, 2},
        {3, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinRating::StarsFor(c.moves, c.minimum), c.stars) << c.moves << "/" << c.minimum;
}

TEST(WinRatingTest, OnlyStarsAboveTheBestPayTenCoinsEach)
{
    const struct
    {
        int stars, best, coins;
    } cases[] = {{3, 0, 30}, {1, 0, 10}, {3, 1, 20}, {3, 3, 0}, {1, 3, 0}, {2, 2, 0}, {2, 1, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(WinRating::CoinsFor(c.stars, c.best), c.coins) << c.stars << " over " << c.best;
}

TEST(WinRatingTest, TimesReadAsMinutesAndSecondsAndQuickSolvesAsPercentages)
{
    const struct
    {
        float seconds;
        const char* time;
        int percent; // -1: not shown
    } cases[] = {
        {0.0f, "0:00", 1},   {11.99f, "0:11", 1}, {25.7f, "0:25", 15},   {59.0f, "0:59", 49},
        {59.1f, "0:59", -1}, {65.4f, "1:05", -1}, {600.0f, "10:00", -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(WinRating::FormatTime(c.seconds), c.time) << c.seconds;
        const std::optional<int> percent = WinRating::QuickSolvePercent(c.seconds);
        EXPECT_EQ(percent.value_or(-1), c.percent) << c.seconds;
    }
}

TEST(WinRatingTest, TheHudBoundsSayWhichMovesEarnWhichStars)
{
    using Labels = std::array<std::string, 3>;
    EXPECT_EQ(WinRating::ThresholdLabels(10), (Labels{"<14", "14-18", ">18"}));
    EXPECT_EQ(WinRating::ThresholdLabels(7), (Labels{"<10", "10-13", ">13"}));
    EXPECT_EQ(WinRating::ThresholdLabels(1), (Labels{"<2", "2", ">2"}));
    // The labels and the rating agree on both sides of each bound.
    for (int minimum : {1, 5, 7, 10, 23})
    {
        const int a = WinRating::ThreeStarBound(minimum);
        const int b = WinRating::TwoStarBound(minimum);
        EXPECT_EQ(WinRating::StarsFor(a - 1, minimum), 3) << minimum;
        EXPECT_EQ(WinRating::StarsFor(a, minimum), 2) << minimum;
        EXPECT_EQ(WinRating::StarsFor(b, minimum), 2) << minimum;
        EXPECT_EQ(WinRating::StarsFor(b + 1, minimum), 1) << minimum;
    }
}

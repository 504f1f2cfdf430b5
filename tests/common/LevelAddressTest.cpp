/*
 * Checks the two numberings of a level and the names of the difficulties. The global number runs
 * through all stages of one difficulty before the next, while the board number runs through all
 * difficulties of one stage before the next stage. A full walk with Next ties both to the same set
 * of levels.
 */
#include "common/LevelAddress.h"

#include <gtest/gtest.h>

#include <set>

TEST(LevelAddress, NumbersOfKnownLevels)
{
    struct Case
    {
        LevelAddress address;
        int global;
        int board;
    };
    // Hard 3-17 has global number 2 * 4000 + 2 * 100 + 17 = 8217, but board number 2 * 600 + 2 *
    // 100 + 17 = 1417.
    const Case cases[] = {
        {{Difficult::Easy, 1, 1}, 1, 1},           {{Difficult::Easy, 1, 100}, 100, 100},
        {{Difficult::Normal, 1, 1}, 4001, 101},    {{Difficult::Easy, 2, 1}, 101, 601},
        {{Difficult::God, 40, 100}, 24000, 24000}, {{Difficult::Hard, 3, 17}, 8217, 1417},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.address.GlobalNumber(), c.global);
        EXPECT_EQ(c.address.BoardNumber(), c.board);
        EXPECT_EQ(LevelAddress::FromGlobalNumber(c.global), c.address);
    }
}

TEST(LevelAddress, EveryLevelHasItsOwnPuzzleAndNumber)
{
    std::set<int> boards;
    std::set<int> globals;
    LevelAddress a{Difficult::Easy, 1, 1};
    for (int i = 0; i < Globals::TOTAL_LEVELS; ++i)
    {
        ASSERT_TRUE(a.IsValid());
        boards.insert(a.BoardNumber());
        globals.insert(a.GlobalNumber());
        EXPECT_EQ(a.GlobalNumber(), i + 1);
        a = a.Next();
    }
    EXPECT_EQ(a, (LevelAddress{Difficult::Easy, 1, 1})) << "a full cycle wraps from God to Easy";
    // 24000 different values between 1 and 24000 leave no gap and no repeat.
    EXPECT_EQ(boards.size(), 24000u);
    EXPECT_EQ(*boards.begin(), 1);
    EXPECT_EQ(*boards.rbegin(), 24000);
    EXPECT_FALSE(LevelAddress::FromGlobalNumber(0));
    EXPECT_FALSE(LevelAddress::FromGlobalNumber(24001));
}

TEST(Difficult, NamesRoundTrip)
{
    for (int i = 0; i < Globals::DIFFICULT_COUNT; ++i)
    {
        const auto d = static_cast<Difficult>(i);
        EXPECT_EQ(ParseDifficult(DifficultName(d)), d);
        // The loose parser also takes other letter cases and the difficulty's index as a digit.
        EXPECT_EQ(ParseDifficultLoose(DifficultUpperName(d)), d);
    }
    EXPECT_EQ(DifficultUpperName(Difficult::Special), "SPECIAL");
    EXPECT_FALSE(ParseDifficult("easy")) << "stored names are exact";
    EXPECT_FALSE(ParseDifficult("Legend"));
    EXPECT_EQ(ParseDifficultLoose("hard"), Difficult::Hard);
    EXPECT_EQ(ParseDifficultLoose("5"), Difficult::God);
    EXPECT_FALSE(ParseDifficultLoose("6"));
}

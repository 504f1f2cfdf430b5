// The values of the --level option.
#include <gtest/gtest.h>

#include "app/LevelArguments.h"

// A table of argument triples runs through ParseLevelArguments, which returns an error text or
// nothing and writes the address only on success.
TEST(LevelArguments, AcceptNamesInAnyCaseOrNumbersAndRejectOutOfRangeValues)
{
    struct Case
    {
        const char *d, *s, *l;
        std::optional<LevelAddress> expected;
    };
    // The rows sit on both sides of the limits: 40 and 100 pass, while 0, 41 and 101 are refused.
    // "3x" shows that digits followed by other text are no number.
    const Case cases[] = {
        {"Hard", "3", "17", LevelAddress{Difficult::Hard, 3, 17}},
        {"god", "40", "100", LevelAddress{Difficult::God, 40, 100}},
        {"1", "1", "1", LevelAddress{Difficult::Normal, 1, 1}},
        {"Impossible", "1", "1", std::nullopt},
        {"Easy", "0", "1", std::nullopt},
        {"Easy", "41", "1", std::nullopt},
        {"Easy", "1", "101", std::nullopt},
        {"Easy", "3x", "1", std::nullopt},
        {"Easy", "1", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        // This start value equals no expected address, so an accepted row proves that out was
        // written and a refused one that it was not.
        LevelAddress out{Difficult::Special, 9, 9};
        const std::optional<std::string> error = ParseLevelArguments(c.d, c.s, c.l, out);
        if (c.expected)
        {
            EXPECT_FALSE(error) << c.d << " " << c.s << " " << c.l << ": " << error.value_or("");
            EXPECT_EQ(out, *c.expected);
        }
        else
        {
            EXPECT_TRUE(error) << c.d << " " << c.s << " " << c.l;
            EXPECT_EQ(out, (LevelAddress{Difficult::Special, 9, 9})) << "left alone on a bad value";
        }
    }
}

/*
 * Converts a level address to and from flat level numbers, and difficulty and direction values to
 * names and back. The global number runs through a whole difficulty before the next one, while the
 * board number, taken from CatalogueIndex, runs through every difficulty of a stage before the
 * next stage. The number methods and Next do not check their ranges, so IsValid is the test to
 * make first.
 */
#include "common/LevelAddress.h"

#include "common/Catalogue.h"

#include <algorithm>
#include <cctype>

namespace
{
// Also the catalogue's tier names.
constexpr std::array<std::string_view, Globals::DIFFICULT_COUNT> kDifficultNames = {
    "Easy", "Normal", "Hard", "Super", "Special", "God"};
// Indexed by the enumeration's value, so the order must follow Directions.
constexpr std::array<std::string_view, 4> kDirectionNames = {"LEFT", "RIGHT", "UP", "DOWN"};
} // namespace

std::string_view DifficultName(Difficult d)
{
    const int i = static_cast<int>(d);
    // A value cast from an integer outside the table yields "Unknown" instead of an out-of-bounds
    // read.
    return (i >= 0 && i < Globals::DIFFICULT_COUNT) ? kDifficultNames[static_cast<size_t>(i)] : "Unknown";
}

std::string DifficultUpperName(Difficult d)
{
    std::string s(DifficultName(d));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::optional<Difficult> ParseDifficult(std::string_view name)
{
    for (size_t i = 0; i < kDifficultNames.size(); ++i)
        if (kDifficultNames[i] == name)
            return static_cast<Difficult>(i);
    return std::nullopt;
}

std::optional<Difficult> ParseDifficultLoose(std::string_view text)
{
    // '0' + 6 is '6', so "5" gives God, while "6" falls through to the names and matches none.
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + Globals::DIFFICULT_COUNT)
        return static_cast<Difficult>(text[0] - '0');
    for (size_t i = 0; i < kDifficultNames.size(); ++i)
    {
        const auto name = kDifficultNames[i];
        // The sizes are compared first because std::equal takes no end for the second range and
        // would run past a shorter text.
        if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(),
                                                     [](char a, char b) {
                                                         return std::tolower(static_cast<unsigned char>(a)) ==
                                                                std::tolower(static_cast<unsigned char>(b));
                                                     }))
            return static_cast<Difficult>(i);
    }
    return std::nullopt;
}

std::string_view DirectionName(Directions d)
{
    const int i = static_cast<int>(d);
    return (i >= 0 && i < 4) ? kDirectionNames[static_cast<size_t>(i)] : "NONE";
}

bool LevelAddress::IsValid() const
{
    const int d = static_cast<int>(difficulty);
    return d >= 0 && d < Globals::DIFFICULT_COUNT && stage >= 1 && stage <= Globals::STAGE_COUNT &&
           level >= 1 && level <= Globals::LEVELS_IN_STAGE;
}

int LevelAddress::GlobalNumber() const
{
    // Normal, stage 2, level 3 gives 4000 + 100 + 3 = 4103; its board number is 600 + 100 + 3 =
    // 703.
    return static_cast<int>(difficulty) * Globals::LEVELS_IN_DIFFICULT +
           (stage - 1) * Globals::LEVELS_IN_STAGE + level;
}

int LevelAddress::BoardNumber() const
{
    return CatalogueIndex(static_cast<int>(difficulty), stage, level);
}

LevelAddress LevelAddress::Next() const
{
    LevelAddress n = *this;
    if (++n.level > Globals::LEVELS_IN_STAGE)
    {
        n.level = 1;
        if (++n.stage > Globals::STAGE_COUNT)
        {
            n.stage = 1;
            n.difficulty =
                static_cast<Difficult>((static_cast<int>(difficulty) + 1) % Globals::DIFFICULT_COUNT);
        }
    }
    return n;
}

std::optional<LevelAddress> LevelAddress::FromGlobalNumber(int n)
{
    if (n < 1 || n > Globals::TOTAL_LEVELS)
        return std::nullopt;
    // Counting from zero keeps the last level in its own group: 4000 becomes 3999, which gives
    // Easy, stage 40, level 100.
    const int zero = n - 1;
    LevelAddress a;
    a.difficulty = static_cast<Difficult>(zero / Globals::LEVELS_IN_DIFFICULT);
    a.stage = (zero % Globals::LEVELS_IN_DIFFICULT) / Globals::LEVELS_IN_STAGE + 1;
    a.level = zero % Globals::LEVELS_IN_STAGE + 1;
    return a;
}

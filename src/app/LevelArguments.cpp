/*
 * Turns three command-line texts into a level address, or into a message about the first bad one.
 * Difficulty, stage and level are checked in that order and gathered in a local address, which is
 * copied to the caller's only after the last check has passed.
 */
#include "app/LevelArguments.h"

#include <cstdlib>

namespace
{
// Accepts a decimal number that fills the text to its end and lies in low..high. For 1..40, "7"
// passes, while "", "7x" and "41" fail and leave `out` as it was. A number too large for long
// comes back from strtol as the largest long, which the range check then refuses.
bool ParseInt(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high)
        return false;
    out = int(v);
    return true;
}
} // namespace

std::optional<std::string> ParseLevelArguments(const char* difficulty, const char* stage, const char* level,
                                               LevelAddress& out)
{
    // Built with append: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string here.
    const auto message = [](const char* what, const char* value, const char* rule)
    {
        std::string text = what;
        text.append(" '").append(value).append("' ").append(rule);
        return text;
    };
    const std::optional<Difficult> d = ParseDifficultLoose(difficulty);
    if (!d)
        return message("difficulty", difficulty, "is not Easy, Normal, Hard, Super, Special, God or 0-5");
    LevelAddress address;
    address.difficulty = *d;
    if (!ParseInt(stage, 1, Globals::STAGE_COUNT, address.stage))
        return message("stage", stage, "is not a number from 1 to 40");
    if (!ParseInt(level, 1, Globals::LEVELS_IN_STAGE, address.level))
        return message("level", level, "is not a number from 1 to 100");
    out = address;
    return std::nullopt;
}

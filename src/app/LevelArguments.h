#pragma once
// The values of the command line's --level option.

#include "common/LevelAddress.h"

#include <optional>
#include <string>

// Reads "--level DIFFICULTY STAGE LEVEL": the difficulty by name in any case or as 0-5, the
// stage 1-40, the level 1-100. On a bad value returns the message and leaves `out` alone.
std::optional<std::string> ParseLevelArguments(const char* difficulty, const char* stage, const char* level,
                                               LevelAddress& out);

#pragma once
// The level address (difficulty, stage 1-40, level 1-100) and the numbers derived from it.

#include "common/Globals.h"

struct LevelAddress
{
    Difficult difficulty = Difficult::Easy;
    int stage = 1;
    int level = 1;

    bool operator==(const LevelAddress&) const = default;

    // True when stage and level are inside their ranges.
    bool IsValid() const;
    // Global level number 1..24000: difficulty * 4000 + (stage - 1) * 100 + level.
    int GlobalNumber() const;
    // Catalogue index of the level's puzzle: (stage - 1) * 600 + difficulty * 100 + level.
    int BoardNumber() const;
    // The following level: level + 1, then the next stage, then the next difficulty, Easy after God.
    LevelAddress Next() const;

    // Inverse of GlobalNumber; n outside 1..24000 gives nothing.
    static std::optional<LevelAddress> FromGlobalNumber(int n);
};

#pragma once
// The stored stocks of the three boosts and their first grant.

#include "common/Globals.h"

namespace BoostCounters
{
inline constexpr const char* kSolverUses = "SolverUses";       // auto-solve, first grant 2
inline constexpr const char* kHighlightUses = "HighlightUses"; // highlight, first grant 5
inline constexpr const char* kRemoveUses = "RemoveUses";       // remove a vehicle, first grant 1

const char* KeyOf(BoostType type);
int FirstGrantOf(BoostType type);
int Uses(BoostType type);

// The main screen's start step: every absent counter gets its first grant; a counter that is
// there is never granted again. A stored counter that is not a stock (negative, beyond int, not
// a whole number) is kept aside with one logged error and set to the nearest stock. Flushes the
// store when it wrote anything. Returns whether it did.
bool GrantFirstBoosts();
} // namespace BoostCounters

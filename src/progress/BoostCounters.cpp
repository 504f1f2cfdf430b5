/*
 * Maps boost types to their stored counters and puts those counters in order at the start.
 * GrantFirstBoosts first repairs stored values that are not stocks, then fills in the absent ones,
 * and saves once if either pass wrote.
 */
#include "progress/BoostCounters.h"

#include <algorithm>
#include <climits>

#include "engine/storage/PlayerPrefs.h"
#include "progress/StoredValues.h"

namespace BoostCounters
{
const char* KeyOf(BoostType type)
{
    switch (type)
    {
    case BoostType::Automove:
        return kSolverUses;
    case BoostType::Highlight:
        return kHighlightUses;
    case BoostType::Remove:
        return kRemoveUses;
    }
    return kSolverUses;
}

int FirstGrantOf(BoostType type)
{
    switch (type)
    {
    case BoostType::Automove:
        return 2;
    case BoostType::Highlight:
        return 5;
    case BoostType::Remove:
        return 1;
    }
    return 0;
}

int Uses(BoostType type)
{
    return engine::PlayerPrefs::GetInt(KeyOf(type), 0);
}

namespace
{
// A stock is a whole number from 0 up; anything else is kept aside and the nearest stock (0 for
// what is not a whole number) takes its place. True when it wrote.
bool RepairStock(BoostType type)
{
    const std::optional<engine::PlayerPrefs::Value> stored = engine::PlayerPrefs::GetStored(KeyOf(type));
    if (!stored)
        return false;
    const long long* whole = std::get_if<long long>(&*stored);
    // For example -3 becomes 0, 3000000000 becomes 2147483647 and a text becomes 0.
    const long long stock = whole != nullptr ? std::clamp<long long>(*whole, 0, INT_MAX) : 0;
    if (whole != nullptr && stock == *whole)
        return false;
    // Runs before SetInt, which overwrites the value that is to be kept aside.
    KeepStoredAsideAndReport("BoostCounters", KeyOf(type),
                             whole == nullptr ? "is not a whole number" : "lies outside 0 to 2147483647",
                             "and the stock is " + std::to_string(stock));
    engine::PlayerPrefs::SetInt(KeyOf(type), static_cast<int>(stock));
    return true;
}
} // namespace

bool GrantFirstBoosts()
{
    bool wrote = false;
    // RepairStock stands left of the ||, so it runs for each type even after an earlier one has
    // written.
    for (BoostType type : {BoostType::Automove, BoostType::Highlight, BoostType::Remove})
        wrote = RepairStock(type) || wrote;
    // A counter just repaired to 0 has a key and so gets no grant here.
    for (BoostType type : {BoostType::Automove, BoostType::Highlight, BoostType::Remove})
        if (!engine::PlayerPrefs::HasKey(KeyOf(type)))
        {
            engine::PlayerPrefs::SetInt(KeyOf(type), FirstGrantOf(type));
            wrote = true;
        }
    if (wrote)
        engine::PlayerPrefs::Save();
    return wrote;
}
} // namespace BoostCounters

/*
 * Copies a stored value to another key before its own is overwritten, leaving the original in
 * place, and logs which key holds the copy.
 */
#include "progress/StoredValues.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

std::string KeepStoredAside(const std::string& key, const std::string& suffix)
{
    const std::optional<PlayerPrefs::Value> raw = PlayerPrefs::GetStored(key);
    if (!raw)
        return "";
    const std::string base = key + suffix;
    std::string copy = base;
    for (int n = 2;; ++n)
    {
        const std::optional<PlayerPrefs::Value> there = PlayerPrefs::GetStored(copy);
        // An equal copy also ends the search, so repeating the call reuses its key; a different
        // one moves the search on from "_UNREADABLE" to "_UNREADABLE_2".
        if (!there || *there == *raw)
            break;
        copy = base + "_" + std::to_string(n);
    }
    PlayerPrefs::SetStored(copy, *raw);
    return copy;
}

void KeepStoredAsideAndReport(const std::string& owner, const std::string& key, const std::string& problem,
                              const std::string& outcome)
{
    const std::string copy = KeepStoredAside(key);
    engine::Log::Error("[" + owner + "] The stored \"" + key + "\" " + problem +
                       "; its raw value is kept under \"" + copy + "\", " + outcome + ".");
}

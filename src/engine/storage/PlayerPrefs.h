#pragma once
// The preference store: integers, floats and texts by key, kept in one SQLite file.
//
// Reads and writes go to an in-memory copy, so a write is visible at once. Save() commits every
// change made since the previous Save in one transaction: after a crash the file holds either
// all of that Save's changes or none of them. Close() (an orderly quit) saves too.
//
// A file that cannot be opened or read is never overwritten: it is renamed to
// "<file>.unreadable-YYYYMMDD-HHMMSS", one error is logged and the store starts empty.
// A file held by another running process is left alone and the store runs in memory only.
//
// Each key holds one kind of value; asking for another kind gives the default. Keys and values
// may hold any bytes: they only ever travel as bound statement parameters.

#include <filesystem>
#include <string>

namespace engine
{
class PlayerPrefs
{
public:
    // Closes (and saves) any store already open, then loads `file`, creating it when absent.
    static void Open(const std::string& file);
    // Saves and closes; afterwards the store is empty and in memory only until the next Open.
    static void Close();
    // True while a file backs the store (false before Open and when the file was unusable).
    static bool IsPersistent();
    static std::filesystem::path file();

    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Makes every change since the last Save durable, atomically. Returns false (after logging)
    // when the file could not be written; the changes stay pending for the next Save.
    static bool Save();
    // True when changes wait for the next Save.
    static bool HasUnsavedChanges();
};
} // namespace engine

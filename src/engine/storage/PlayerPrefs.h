#pragma once
// The preference store: integers, floats and texts by key, kept in one SQLite file.
//
// Reads and writes go to an in-memory copy, so a write is visible at once. Save() commits every
// change made since the previous Save in one transaction: after a crash the file holds either
// all of that Save's changes or none of them. Close() (an orderly quit) saves too.
//
// Before anything is written to a file it is checked to be this store's own (one table of keys
// and values) and a test write is made:
// - a file that is not a database, a damaged one, or a database of another shape (other tables,
//   views, triggers, other columns) is never changed: it is renamed, with its journals, to
//   "<file>.unreadable-YYYYMMDD-HHMMSS", one error is logged and the store starts empty;
// - a file that may be read but not written (a read-only file or folder, a disk that refuses
//   writes, another process holding the write lock) is read, its values kept, and nothing is
//   written back this run; one warning is logged;
// - a file that may not be read at all (permission denied, locked by another process) is left
//   alone, never renamed, and the store runs in memory only, with one error logged.
//
// Each key holds one kind of value; asking for another kind gives the default. Keys and values
// may hold any bytes: they only ever travel as bound statement parameters.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>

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
    // True when the file's values were loaded but the file may not be written: changes live in
    // memory for this run only.
    static bool IsReadOnly();
    static std::filesystem::path file();

    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);

    // A value exactly as stored, whatever its kind: an integer (64 bits, as the file holds it),
    // a float or a text. For keeping an unusable value aside byte for byte.
    using Value = std::variant<long long, double, std::string>;
    static std::optional<Value> GetStored(const std::string& key);
    static void SetStored(const std::string& key, const Value& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Makes every change since the last Save durable, atomically. Returns false (after logging)
    // when the file could not be written; the changes stay pending for the next Save. When the
    // file that was opened may not be written it returns false while changes are pending, and
    // logs nothing more; without any file (before Open) it just forgets them.
    static bool Save();
    // True when changes wait for the next Save.
    static bool HasUnsavedChanges();

    // Called after every save that wrote to the file (Save, and the save of Close): the place
    // for a platform whose files live in memory to copy them to durable storage (the browser's
    // IndexedDB). Empty: nothing is called.
    static void SetSavedHook(std::function<void()> hook);
};
} // namespace engine

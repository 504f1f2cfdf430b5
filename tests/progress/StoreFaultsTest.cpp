// A hostile data folder, one fault at a time: the game's start (the data folder's services and
// the progress load) goes through, the original preference file keeps every byte, and whatever
// progress could be read is there.
//
// Each start runs in a child process. Permissions mean nothing to root, so a child of a root
// test run gives its rights up first and runs as "nobody"; the faults are then the kernel's own,
// for root and for anyone else alike.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TempStore.h"
#include "progress/SaveLoad.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace
{
constexpr uid_t kNobody = 65534;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files are made writable for everyone: the child may run as another user.
void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(file.c_str(), 0666);
}

void Sql(const fs::path& file, const std::string& script)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    ::chmod(file.c_str(), 0666);
}

std::string ProgressV3()
{
    std::string text;
    for (const char* name : {"Easy", "Normal", "Hard", "Super", "Special", "God"})
        text += std::string(text.empty() ? "" : "|") + name + ":" + (text.empty() ? "1,2,3" : "") +
                std::string(39, ';');
    return text;
}

// A store the game wrote: Easy stage 1 levels 1-3 cleared, 250 coins.
void WriteOwnStore(const fs::path& file)
{
    PlayerPrefs::Open(file.string());
    PlayerPrefs::SetString("PROGRESSV3", ProgressV3());
    PlayerPrefs::SetInt("CURRENCY", 250);
    PlayerPrefs::Close();
    ::chmod(file.c_str(), 0666);
}

// Another process's connection, holding a lock on the store while a start runs.
struct LockHolder
{
    sqlite3* db = nullptr;
    void Hold(const fs::path& file, const char* script)
    {
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    void Release()
    {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
};
LockHolder g_holder;

enum class Outcome
{
    Kept,     // read, and written as usual
    ReadOnly, // read, nothing written back
    Memory,   // not read, left where it is
    SetAside, // moved aside untouched, a fresh store in its place
};

struct Fault
{
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> make;
    Outcome outcome;
    bool progressKept;
};

// Runs the game's start on `dir` in a child process (as nobody when this is root) and returns
// what it found wrong, empty when all was as expected.
std::string StartInChild(const fs::path& dir, const Fault& fault)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeFds[0]);
        std::string problems;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            problems = "cannot become nobody; ";
        engine::Log::SetConsole(false);
        std::vector<std::string> logged;
        auto sink = engine::Log::AddSink(
            [&](engine::Log::Level level, std::string_view line)
            {
                if (level != engine::Log::Level::Info && line.find("[PlayerPrefs]") != std::string_view::npos)
                    logged.emplace_back(line);
            });
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Application::OpenDataFolderServices();
        SaveLoad::LoadProgress();

        const bool kept = SaveLoad::GetStage(0, 1).clearedLevels() == std::vector<int>{1, 2, 3} &&
                          SaveLoad::Currency() == 250;
        if (kept != fault.progressKept)
            problems += kept ? "progress unexpectedly there; " : "progress lost; ";
        if (SaveLoad::m_LevelStarsArray.size() != 24000u)
            problems += "no stars array; ";
        const bool persistent = PlayerPrefs::IsPersistent();
        const bool readOnly = PlayerPrefs::IsReadOnly();
        const bool expectPersistent = fault.outcome == Outcome::Kept || fault.outcome == Outcome::SetAside;
        if (persistent != expectPersistent || readOnly != (fault.outcome == Outcome::ReadOnly))
            problems +=
                "persistent " + std::to_string(persistent) + ", read-only " + std::to_string(readOnly) + "; ";
        const size_t expectedLines = fault.outcome == Outcome::Kept ? 0u : 1u;
        if (logged.size() != expectedLines)
        {
            problems += std::to_string(logged.size()) + " store lines logged: ";
            for (const std::string& line : logged)
                problems += line + " | ";
        }
        engine::Application::CloseDataFolderServices();
        sink = {};
        const ssize_t written = ::write(pipeFds[1], problems.data(), problems.size());
        ::_exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string problems;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        problems.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems += "the start did not end normally (status " + std::to_string(status) + ")";
    return problems;
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.rfind("preferences.db.unreadable-", 0) == 0 && !journal)
            found.push_back(entry.path());
    }
    return found;
}

TEST(StoreFaults, TheGameStartsTheFileKeepsEveryByteAndReadableProgressStays)
{
    const std::vector<Fault> faults = {
        {"a sound store", [](const fs::path&, const fs::path& file) { WriteOwnStore(file); }, Outcome::Kept,
         true},
        {"garbage",
         [](const fs::path&, const fs::path& file)
         { WriteFile(file, "SQLite format 2\n" + std::string(3000, '\x7f')); },
         Outcome::SetAside, false},
        {"truncated",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             const std::string bytes = ReadFile(file);
             WriteFile(file, bytes.substr(0, bytes.size() / 2 + 100));
         },
         Outcome::SetAside, false},
        {"foreign schema",
         [](const fs::path&, const fs::path& file)
         {
             Sql(file, "CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings "
                       "VALUES('theme','dark');");
         },
         Outcome::SetAside, false},
        {"a view named prefs",
         [](const fs::path&, const fs::path& file)
         {
             Sql(file, "CREATE TABLE t(key TEXT PRIMARY KEY NOT NULL, value);"
                       "INSERT INTO t VALUES('CURRENCY', 250);"
                       "CREATE VIEW prefs AS SELECT key, value FROM t;");
         },
         Outcome::SetAside, false},
        {"an extra NOT NULL column",
         [](const fs::path&, const fs::path& file)
         {
             Sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, owner TEXT NOT NULL);"
                       "INSERT INTO prefs VALUES('CURRENCY', 250, 'x');");
         },
         Outcome::SetAside, false},
        {"a trigger refusing inserts",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             Sql(file,
                 "CREATE TRIGGER no_saves BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
         },
         Outcome::SetAside, false},
        {"read-only folder",
         [](const fs::path& dir, const fs::path& file)
         {
             WriteOwnStore(file);
             ::chmod(dir.c_str(), 0555);
         },
         Outcome::ReadOnly, true},
        {"read-only file (another user's)",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             ::chmod(file.c_str(), 0444);
         },
         Outcome::ReadOnly, true},
        // A write transaction of another running game: reading goes on, writing waits in vain.
        {"locked by another writer",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             g_holder.Hold(file, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('other', 1);");
         },
         Outcome::ReadOnly, true},
        // Held exclusively: not even reading gets in.
        {"locked exclusively",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             g_holder.Hold(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;");
         },
         Outcome::Memory, false},
        {"permission denied",
         [](const fs::path&, const fs::path& file)
         {
             WriteOwnStore(file);
             ::chmod(file.c_str(), 0000);
         },
         Outcome::Memory, false},
    };
    // One case a call, so that a failed ASSERT ends only its own case.
    auto run = [](const Fault& fault)
    {
        SCOPED_TRACE(fault.name);
        testing_support::TempDir temp;
        ::chmod(temp.path().c_str(), 0755);
        const fs::path dir = temp.path() / "data";
        fs::create_directories(dir);
        ::chmod(dir.c_str(), 0777);
        const fs::path file = dir / engine::Application::preferencesFileName();
        fault.make(dir, file);
        const std::string original = ReadFile(file);
        ASSERT_FALSE(original.empty());

        EXPECT_EQ(StartInChild(dir, fault), "");

        ::chmod(dir.c_str(), 0777);
        if (g_holder.db != nullptr)
        {
            EXPECT_TRUE(ReadFile(file) == original) << "the locked file was changed";
            g_holder.Release();
        }
        const std::vector<fs::path> aside = SetAsideFiles(dir);
        if (fault.outcome == Outcome::SetAside)
        {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(ReadFile(aside[0]) == original) << "the file set aside differs from the original";
        }
        else
        {
            EXPECT_TRUE(aside.empty());
            if (fault.outcome != Outcome::Kept)
            {
                ::chmod(file.c_str(), 0600);
                EXPECT_TRUE(ReadFile(file) == original) << "the file was changed";
            }
        }
    };
    for (const Fault& fault : faults)
        run(fault);
}
} // namespace

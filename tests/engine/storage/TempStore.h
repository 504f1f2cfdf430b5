#pragma once
// A private folder for one test, removed afterwards, and a preference store opened inside it.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace testing_support
{
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Opens a fresh store file in its own folder and closes it again at the end of the test.
class TempStore
{
public:
    TempStore() { engine::PlayerPrefs::Open(file().string()); }
    ~TempStore() { engine::PlayerPrefs::Close(); }
    std::filesystem::path file() const { return m_dir.path() / "prefs.db"; }
    const std::filesystem::path& dir() const { return m_dir.path(); }
    // Saves, closes and opens the same file again, as a restart of the game would.
    void Reopen() const
    {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(file().string());
    }

private:
    TempDir m_dir;
};
} // namespace testing_support

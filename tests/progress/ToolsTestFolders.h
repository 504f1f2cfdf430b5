#pragma once
// A data folder and an asset root of the test's own, so the text loader sees nothing of the
// real game: packaged resources come from <root>/assets, override files from <root>/data.

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace toolstest
{
namespace fs = std::filesystem;

inline void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The data folder and asset root in force before are put back at the end, so no later test in
// the same process reads this test's override files.
struct Folders
{
    fs::path root;
    std::string previousData;
    std::optional<std::string> previousAssets;

    void SetUp(const char* group)
    {
        previousData = engine::Application::persistentDataPath();
        if (const char* assets = std::getenv("GRIDLOCK_ASSETS_DIR"))
            previousAssets = assets;
        root = fs::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / group /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "assets");
        setenv("GRIDLOCK_ASSETS_DIR", (root / "assets").c_str(), 1);
        engine::Application::SetPersistentDataPath((root / "data").string());
    }
    void TearDown()
    {
        if (previousAssets)
            setenv("GRIDLOCK_ASSETS_DIR", previousAssets->c_str(), 1);
        else
            unsetenv("GRIDLOCK_ASSETS_DIR");
        engine::Application::SetPersistentDataPath(previousData);
    }
};
} // namespace toolstest

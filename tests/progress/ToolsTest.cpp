// Override files in the document folder against packaged text resources.

#include "progress/Tools.h"

#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A data folder and an asset root of the test's own, so nothing of the real game is seen.
class ToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / "tools" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "assets");
        setenv("GRIDLOCK_ASSETS_DIR", (root / "assets").c_str(), 1);
        engine::Application::SetPersistentDataPath((root / "data").string());
    }
    void TearDown() override { unsetenv("GRIDLOCK_ASSETS_DIR"); }

    fs::path root;
};

TEST(ToolsDocumentPath, FollowsThePlatformRuleAndAlwaysEndsInASeparator)
{
    struct Case
    {
        const char* platform;
        const char* data;
        const char* expected;
    };
    const Case cases[] = {
        {"Android", "/data/app/com.game.apk/files", "/data/app/com.game//files/"},
        {"Android", "/storage/emulated/0/files", "/storage/emulated/0/files/"},
        {"IPhonePlayer", "/var/mobile/Documents", "/var/mobile/Documents/"},
        {"Editor", "/anything", ""},
        {"OSXPlayer", "/anything", ""},
        {"WindowsPlayer", "C:/anything", ""},
        // The desktop build: the folder followed by "/", never "...gridlockgamedata/..."
        {"Linux", "/home/ann/.local/share/gridlock", "/home/ann/.local/share/gridlock/"},
        {"Linux", "/home/ann/data/", "/home/ann/data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools::DocumentPathFor(c.platform, c.data), c.expected) << c.platform << " " << c.data;
}

TEST_F(ToolsTest, GetDocumentPathIsTheDataFolderWithASeparator)
{
    EXPECT_EQ(Tools::GetDocumentPath(), (root / "data").string() + "/");
}

TEST_F(ToolsTest, AnOverrideFileWinsAndRemovingItBringsTheResourceBack)
{
    Write(root / "assets" / "Boards" / "puzzles.json", "built-in");
    const fs::path override = root / "data" / "gamedata" / "Boards" / "puzzles.json";
    Write(override, "override");
    EXPECT_EQ(Tools::LoadAsText("Boards/puzzles", "json"), "override");
    fs::remove(override);
    EXPECT_EQ(Tools::LoadAsText("Boards/puzzles", "json"), "built-in");
    EXPECT_EQ(Tools::LoadAsText("Boards/none", "json"), "");
}

TEST_F(ToolsTest, WithoutAFormatTheOverrideIsATextFile)
{
    Write(root / "assets" / "Notifications" / "Notifications.txt", "packaged");
    Write(root / "data" / "gamedata" / "Notifications" / "Notifications.json", "wrong extension");
    EXPECT_EQ(Tools::LoadAsText("Notifications/Notifications"), "packaged");
    Write(root / "data" / "gamedata" / "Notifications" / "Notifications.txt", "mine");
    EXPECT_EQ(Tools::LoadAsText("Notifications/Notifications"), "mine");
}
} // namespace

// Override files in the document folder against packaged text resources.

#include "progress/Tools.h"

#include "progress/ToolsTestFolders.h"

#include <gtest/gtest.h>

using toolstest::Write;
namespace fs = std::filesystem;

namespace
{
// Gives each test an empty data folder and asset root of its own, named after the running test,
// and puts the process-wide settings back afterwards.
class ToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run before root is copied, because folders.root is only filled in here.
        folders.SetUp("tools");
        root = folders.root;
    }
    void TearDown() override { folders.TearDown(); }

    toolstest::Folders folders;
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
    // In the first row ".apk" gives way to "/", and the slash that already followed it stays,
    // hence the double slash. Editor, OSXPlayer and WindowsPlayer yield an empty string whatever
    // the data folder is. A folder that already ends in "/" does not get a second one.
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
    // An override sits under gamedata in the data folder, at the same relative path and extension
    // as the packaged resource.
    const fs::path override = root / "data" / "gamedata" / "Boards" / "puzzles.json";
    Write(override, "override");
    EXPECT_EQ(Tools::LoadAsText("Boards/puzzles", "json"), "override");
    // The next load must look at the disk again; a text remembered from the first load would still
    // answer "override".
    fs::remove(override);
    EXPECT_EQ(Tools::LoadAsText("Boards/puzzles", "json"), "built-in");
    // With neither an override nor a resource, the result is an empty string.
    EXPECT_EQ(Tools::LoadAsText("Boards/none", "json"), "");
}

TEST_F(ToolsTest, WithoutAFormatTheOverrideIsATextFile)
{
    Write(root / "assets" / "Notifications" / "Notifications.txt", "packaged");
    // Same stem but another extension: without a format only ".txt" counts, so this file must not
    // hide the packaged text.
    Write(root / "data" / "gamedata" / "Notifications" / "Notifications.json", "wrong extension");
    EXPECT_EQ(Tools::LoadAsText("Notifications/Notifications"), "packaged");
    Write(root / "data" / "gamedata" / "Notifications" / "Notifications.txt", "mine");
    EXPECT_EQ(Tools::LoadAsText("Notifications/Notifications"), "mine");
}
} // namespace

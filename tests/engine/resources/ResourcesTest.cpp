/*
 * Checks resource lookup, whole-file reading and the JSON and XML helpers. The Resources tests
 * hold an AssetsDir while they run: it points GRIDLOCK_ASSETS_DIR at a temporary folder, Write
 * fills that folder, and the lookups then search it. The JSON and XML tests need no files and
 * parse literal strings.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/resources/Json.h"
#include "engine/resources/Xml.h"
#include "engine/storage/TempStore.h"

using engine::Resources;

namespace
{
void Write(const std::filesystem::path& p, const std::string& text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Points the first search root at a private folder for one test.
class AssetsDir
{
public:
    // m_dir is built before this body runs, so the folder exists when its path is exported; the
    // destructor unsets the variable before m_dir removes the folder.
    AssetsDir() { ::setenv("GRIDLOCK_ASSETS_DIR", m_dir.path().c_str(), 1); }
    ~AssetsDir() { ::unsetenv("GRIDLOCK_ASSETS_DIR"); }
    std::filesystem::path operator/(const char* rel) const { return m_dir.path() / rel; }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    testing_support::TempDir m_dir;
};
} // namespace

TEST(Resources, LoadTextTriesTheKnownExtensionsInOrder)
{
    AssetsDir assets;
    Write(assets / "Sheets/a.txt", "from txt");
    Write(assets / "Sheets/a.xml", "from xml");
    EXPECT_EQ(Resources::LoadText("Sheets/a"), "from txt");
    // Made after the first lookup, so the next call must search the disk again to find it.
    Write(assets / "Sheets/a.json", "from json");
    EXPECT_EQ(Resources::LoadText("Sheets/a"), "from json");
    EXPECT_EQ(Resources::LoadText("Sheets/a.xml"), "from xml");
    EXPECT_EQ(Resources::LoadText("Sheets/missing"), std::nullopt);
}

// Files are read whole, byte for byte: empty, holding NUL bytes, and larger than one read.
TEST(Resources, ReadFileGivesEveryByte)
{
    AssetsDir assets;
    std::string large(200003, '\0');
    // 7 and 251 share no factor, so the bytes take every value from 0 to 250 before repeating (i =
    // 36 gives 252 % 251 = 1). A lost or doubled block of 4096 bytes would shift the pattern and
    // show.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 % 251);
    for (const std::string& bytes : {std::string(), std::string("a\0b", 3), large})
    {
        Write(assets / "file.bin", bytes);
        EXPECT_EQ(Resources::ReadFile(assets / "file.bin"), bytes) << bytes.size() << " bytes";
    }
    EXPECT_EQ(Resources::ReadFile(assets / "missing.bin"), std::nullopt);
}

TEST(Resources, TheEnvironmentFolderComesFirstAndNamesStayInsideTheRoots)
{
    AssetsDir assets;
    auto roots = Resources::SearchRoots();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots.front(), assets.path());
    Write(assets / "x/file.bin", "bytes");
    EXPECT_EQ(Resources::Find("x/file.bin"), assets / "x/file.bin");
    // This path resolves to the file just found, so it is the ".." itself that is refused; the
    // absolute path below names the same file and is refused too.
    EXPECT_EQ(Resources::Find("x/../x/file.bin"), std::nullopt);
    EXPECT_EQ(Resources::Find((assets / "x/file.bin").string()), std::nullopt);
    EXPECT_EQ(Resources::LoadText("../etc/passwd"), std::nullopt);
}

TEST(Json, ReadsFieldsAndReportsBadText)
{
    engine::json::Document doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(R"({"n": 7, "f": 1.5, "s": "hi", "b": true, "a": [1, 2]})", error));
    EXPECT_EQ(engine::json::GetInt(doc.root(), "n"), 7);
    EXPECT_EQ(engine::json::GetNumber(doc.root(), "n"), 7.0);
    EXPECT_EQ(engine::json::GetNumber(doc.root(), "f"), 1.5);
    EXPECT_EQ(engine::json::GetString(doc.root(), "s"), "hi");
    EXPECT_EQ(engine::json::GetBool(doc.root(), "b"), true);
    EXPECT_EQ(engine::json::GetArray(doc.root(), "a")->size(), 2u);
    // A field of the wrong kind reads as nullopt, just like a missing one.
    EXPECT_EQ(engine::json::GetInt(doc.root(), "s"), std::nullopt);
    EXPECT_EQ(engine::json::GetString(doc.root(), "missing"), std::nullopt);

    EXPECT_FALSE(doc.Parse(R"({"n": )", error));
    EXPECT_FALSE(error.empty());
}

TEST(Xml, RoundTripsAndReportsBadText)
{
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(engine::xml::Parse("<r><v>1</v><v>2</v></r>", doc, error));
    pugi::xml_document again;
    ASSERT_TRUE(engine::xml::Parse(engine::xml::ToString(doc), again, error));
    EXPECT_EQ(again.child("r").last_child().text().as_int(), 2);
    // The closing tag does not match the open v element, and the error must say where.
    EXPECT_FALSE(engine::xml::Parse("<r><v>1</r>", doc, error));
    EXPECT_NE(error.find("offset"), std::string::npos);
}

// The catalogue loader: key matching, the override file, failures, and the one live loader.

#include "progress/PuzzlesLoader.h"

#include "engine/app/Application.h"
#include "engine/core/CoreFixture.h"
#include "engine/core/GameObject.h"
#include "progress/ToolsTestFolders.h"

#include <gtest/gtest.h>

using engine::SceneManager;
using toolstest::Write;
namespace fs = std::filesystem;

namespace
{
// The catalogue lives in static members of the loader, so it outlives a test and its scene. Both
// SetUp and TearDown empty it, which lets these tests run in any order and leaves nothing loaded
// for tests outside this fixture.
class PuzzlesLoaderTest : public coretest::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The folders have to be set up before their root is copied, because BuiltIn and Override
        // build their paths from that copy.
        folders.SetUp("puzzles-loader");
        root = folders.root;
        PuzzlesLoader::boardsData.clear();
        PuzzlesLoader::loaded = false;
    }
    void TearDown() override
    {
        // The core fixture is torn down while the test folders are still there; the static
        // catalogue is cleared last.
        CoreTest::TearDown();
        folders.TearDown();
        PuzzlesLoader::boardsData.clear();
        PuzzlesLoader::loaded = false;
    }
    // The two places Load looks in for "Boards/puzzles": the packaged file under assets, and the
    // override under gamedata in the data folder, which takes precedence when it can be used.
    fs::path BuiltIn() const { return root / "assets" / "Boards" / "puzzles.json"; }
    fs::path Override() const { return root / "data" / "gamedata" / "Boards" / "puzzles.json"; }

    toolstest::Folders folders;
    fs::path root;
};

TEST(PuzzlesLoaderParse, MatchesKeysByNameAndLeavesMissingOnesEmpty)
{
    // Four records: complete with its keys out of order, partly filled with an unknown key, filled
    // with wrong types, and empty.
    const char* text = R"({"version": 3, "data": [
        {"puzzle": 7, "board": "0,2,1,1,2", "solvedBoard": "4,2,1,1,2", "pack": 2, "minmove": 1},
        {"minmove": 9, "colour": "red", "board": "1,2,1,1,2 3,0,0,0,3"},
        {"minmove": "12", "pack": 1.5, "board": 4, "puzzle": 3},
        {}
    ]})";
    PuzzlesLoader::PuzzlesData data;
    std::string error;
    ASSERT_TRUE(PuzzlesLoader::Parse(text, data, error)) << error;
    // The empty object still counts as a record. Dropping it would shift the index of whatever
    // followed, and puzzles are looked up by index.
    ASSERT_EQ(data.data.size(), 4u);
    const auto& a = data.data[0];
    EXPECT_EQ(a.minmove, 1);
    EXPECT_EQ(a.pack, 2);
    EXPECT_EQ(a.board, "0,2,1,1,2");
    EXPECT_EQ(a.solvedBoard, "4,2,1,1,2");
    EXPECT_EQ(a.puzzle, 7);
    const auto& b = data.data[1]; // unknown key passed over, missing ones empty
    EXPECT_EQ(b.minmove, 9);
    EXPECT_EQ(b.board, "1,2,1,1,2 3,0,0,0,3");
    EXPECT_EQ(b.pack, 0);
    EXPECT_EQ(b.solvedBoard, "");
    EXPECT_EQ(b.puzzle, 0);
    const auto& c = data.data[2]; // values of the wrong type count as missing
    // Nothing is converted: the text "12" does not become 12, 1.5 is not cut to 1, and the number
    // 4 does not become the text "4". The sound "puzzle" value in the same record is still read.
    EXPECT_EQ(c.minmove, 0);
    EXPECT_EQ(c.pack, 0);
    EXPECT_EQ(c.board, "");
    EXPECT_EQ(c.puzzle, 3);
}

TEST(PuzzlesLoaderParse, RefusesTextsThatAreNotACatalogue)
{
    PuzzlesLoader::PuzzlesData data;
    std::string error;
    // Two different refusals: text cut off in the middle, which is no JSON, and valid JSON without
    // the "data" key. The error text has to tell them apart.
    EXPECT_FALSE(PuzzlesLoader::Parse(R"({"data": [{"minmove": 1},)", data, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(PuzzlesLoader::Parse(R"({"puzzles": []})", data, error));
    EXPECT_NE(error.find("data"), std::string::npos) << error;
}

TEST_F(PuzzlesLoaderTest, TheOverrideFileReplacesTheBuiltInCatalogue)
{
    Write(BuiltIn(), R"({"data":[{"minmove":1},{"minmove":2},{"minmove":3}]})");
    Write(Override(), R"({"data":[{"minmove":5},{"minmove":6}]})");
    ASSERT_TRUE(PuzzlesLoader::Load());
    // Two records, not three or five: the override stands in for the whole catalogue and is not
    // merged into it record by record.
    ASSERT_EQ(PuzzlesLoader::boardsData.size(), 2u);
    EXPECT_EQ(PuzzlesLoader::boardsData[1].minmove, 6);
    // With the override gone, a second Load has to go back to the files and drop the two records
    // it held before.
    fs::remove(Override());
    ASSERT_TRUE(PuzzlesLoader::Load());
    ASSERT_EQ(PuzzlesLoader::boardsData.size(), 3u);
    EXPECT_EQ(PuzzlesLoader::boardsData[2].minmove, 3);
    EXPECT_TRUE(PuzzlesLoader::loaded);
}

// A catalogue read ahead on a worker thread is what the next Load keeps, fallback and all, and
// is used once; one read for another data folder is not used.
TEST_F(PuzzlesLoaderTest, ACatalogueReadAheadIsWhatTheNextLoadKeeps)
{
    Write(BuiltIn(), R"({"data":[{"minmove":1},{"minmove":2},{"minmove":3}]})");
    Write(Override(), R"({"data":[{"minmove":5},{"minmove":6}]})");
    // Both files exist at this moment, so the result read ahead is the override's two records.
    PuzzlesLoader::ReadAhead();
    ASSERT_TRUE(PuzzlesLoader::Load());
    ASSERT_EQ(PuzzlesLoader::boardsData.size(), 2u);
    EXPECT_EQ(PuzzlesLoader::boardsData[1].minmove, 6);

    // Taken once: the next Load reads the files as they are now.
    Write(Override(), R"({"data":[{"minmove":7}]})");
    ASSERT_TRUE(PuzzlesLoader::Load());
    ASSERT_EQ(PuzzlesLoader::boardsData.size(), 1u);

    Write(Override(), "not a catalogue");
    PuzzlesLoader::ReadAhead();
    // Cleared between ReadAhead and Load, so the single error expected below is one logged from
    // here until Load returns. The fallback to the three packaged records must still be reported
    // when the file was read early.
    errors.clear();
    ASSERT_TRUE(PuzzlesLoader::Load());
    EXPECT_EQ(PuzzlesLoader::boardsData.size(), 3u);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(PuzzlesLoader::TakeFallbackNotice().find(Override().string()), std::string::npos);

    // Read ahead for this folder, loaded for another one: the other one's catalogue.
    Write(Override(), R"({"data":[{"minmove":5},{"minmove":6}]})");
    PuzzlesLoader::ReadAhead();
    const fs::path other = root / "other-data";
    fs::create_directories(other);
    // The data folder changes after the read ahead. The new folder holds no override, so Load must
    // give the three packaged records and not the two that were read for the old folder.
    engine::Application::SetPersistentDataPath(other.string());
    ASSERT_TRUE(PuzzlesLoader::Load());
    EXPECT_EQ(PuzzlesLoader::boardsData.size(), 3u);
    // Points the data path back at the folder the other paths of this test use.
    engine::Application::SetPersistentDataPath((root / "data").string());
}

TEST_F(PuzzlesLoaderTest, ABrokenOverrideGivesWayToThePackagedCatalogueWithOneNotice)
{
    Write(BuiltIn(), R"({"data":[{"minmove":1},{"minmove":2},{"minmove":3}]})");
    // Four ways to be unusable: bytes that are no text format, JSON cut off inside a key, an empty
    // file, and valid JSON without the "data" array. An existing but empty override counts as
    // broken, not as absent.
    const std::pair<const char*, const char*> cases[] = {
        {"garbage", "\x01\x02 not a catalogue"},
        {"truncated", R"({"data":[{"minmove":5},{"min)"},
        {"empty", ""},
        {"no data array", R"({"records":[]})"},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        errors.clear();
        Write(Override(), text);
        ASSERT_TRUE(PuzzlesLoader::Load());
        ASSERT_EQ(PuzzlesLoader::boardsData.size(), 3u);
        EXPECT_EQ(PuzzlesLoader::boardsData[2].minmove, 3);
        // Load succeeds, yet the problem is logged exactly once and the message says which
        // catalogue is in use.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("the packaged catalogue is played instead"), std::string::npos) << errors[0];
        // Taking the notice also clears it, so the second call below returns an empty text. It
        // names the override's full path so that the file can be found.
        const std::string notice = PuzzlesLoader::TakeFallbackNotice();
        EXPECT_NE(notice.find(Override().string()), std::string::npos) << notice;
        EXPECT_EQ(PuzzlesLoader::TakeFallbackNotice(), ""); // once
    }
    // A good override afterwards: no notice.
    Write(Override(), R"({"data":[{"minmove":5},{"minmove":6}]})");
    ASSERT_TRUE(PuzzlesLoader::Load());
    EXPECT_EQ(PuzzlesLoader::boardsData.size(), 2u);
    EXPECT_EQ(PuzzlesLoader::TakeFallbackNotice(), "");
}

TEST_F(PuzzlesLoaderTest, AMissingOrBrokenCatalogueGivesOneErrorAndNoLevel)
{
    // The packaged catalogue is always there beside the sources, so "missing" uses a name that
    // has no resource.
    for (const bool broken : {false, true})
    {
        errors.clear();
        if (broken)
            Write(BuiltIn(), R"({"data":[{"minmove":1})");
        // The first round asks for a name with no file behind it, the second for a packaged file
        // that is cut short. There is no override here, so neither round has anything to fall back
        // on.
        EXPECT_FALSE(PuzzlesLoader::Load(broken ? "Boards/puzzles" : "Boards/absent"));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(PuzzlesLoader::loaded);
        std::string message;
        // The lookup returns null and explains itself with the reason kept from the failed Load,
        // so a caller can show why the level is absent.
        EXPECT_EQ(PuzzlesLoader::TryGetPuzzle(1, &message), nullptr);
        EXPECT_NE(message.find("no level 1"), std::string::npos) << message;
        EXPECT_NE(message.find(broken ? "cannot be read" : "no puzzle catalogue"), std::string::npos)
            << message;
    }
    // A good catalogue afterwards answers normally, and out-of-range numbers say so.
    Write(BuiltIn(), R"({"data":[{"minmove":1},{"minmove":2}]})");
    ASSERT_TRUE(PuzzlesLoader::Load());
    ASSERT_NE(PuzzlesLoader::TryGetPuzzle(1), nullptr);
    // Puzzle numbers count from 0: number 1 is the second record, whose minmove is 2. With two
    // records, number 2 is already outside the range "0 to 1".
    EXPECT_EQ(PuzzlesLoader::TryGetPuzzle(1)->minmove, 2);
    std::string message;
    EXPECT_EQ(PuzzlesLoader::TryGetPuzzle(2, &message), nullptr);
    EXPECT_NE(message.find("0 to 1"), std::string::npos) << message;
}

TEST_F(PuzzlesLoaderTest, OneLoaderLivesAcrossSceneLoadsAndReadsAtItsStart)
{
    Write(BuiltIn(), R"({"data":[{"minmove":4},{"minmove":8}]})");
    // Both scenes build their own loader, so loading the second one creates a rival to the loader
    // that is already alive.
    auto withLoader = [](engine::Scene& scene)
    { scene.CreateObject("Loader").AddComponent<PuzzlesLoader>(); };
    SceneManager::Register("First", withLoader);
    SceneManager::Register("Second", withLoader);
    SceneManager::LoadScene("First");
    PuzzlesLoader* first = PuzzlesLoader::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(PuzzlesLoader::loaded); // read at Start, not at creation
    // The first step runs Start, which is where the catalogue is read.
    Step();
    EXPECT_TRUE(PuzzlesLoader::loaded);
    EXPECT_EQ(PuzzlesLoader::boardsData.size(), 2u);

    SceneManager::LoadScene("Second");
    Step();
    Step();
    EXPECT_EQ(PuzzlesLoader::Instance(), first);
    EXPECT_TRUE(first->IsAlive());
    int loaders = 0;
    // Counts in both the active and the persistent scene, since a leftover duplicate could sit in
    // either. The same pointer from Instance would not reveal one.
    for (engine::Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()})
        scene->VisitComponents(true,
                               [&](engine::Component& c)
                               {
                                   loaders += dynamic_cast<PuzzlesLoader*>(&c) != nullptr;
                                   return true;
                               });
    EXPECT_EQ(loaders, 1);
}
} // namespace

/*
 * Checks how a level number becomes a puzzle number for each player cohort, how level records are
 * written and read as XML, and how the measuring run and the easy and hard selections fill them.
 * LevelController keeps its records in static members and its choices in PlayerPrefs, so the
 * fixture clears the records and points the data folder at the test's own store. The selection
 * tests write a measured file, run the selection and read the result back from disk. Board texts
 * come from a callback, which lets the long run work on three tiny boards.
 */
#include "progress/LevelController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "analytics/AnalyticsController.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "progress/ProgressFixture.h"
#include "solver/BoardModel.h"
#include "solver/Solver.h"

using engine::PlayerPrefs;

namespace
{
// Stands in for the analytics service and keeps each event in the order sent, so a test can count
// reports and compare their parameters.
class RecordingSink : public IAnalyticsEventSink
{
public:
    void Send(const std::string& eventName, const AnalyticsParams& parameters) override
    {
        events.emplace_back(eventName, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParams>> events;
};

// Three small boards of different difficulty, handed out by puzzle number.
const char* const kBoards[] = {
    "0,2,1,1,2",                               // the car alone: already solved
    "0,2,1,1,2 3,1,0,0,2",                     // one blocker to move away
    "0,2,1,1,2 2,0,0,0,3 3,3,1,0,2 4,1,0,0,2", // a few more
};

// Solves a board directly with breadth-first search, to give the move count that the measuring run
// should have recorded for it.
int StepsOf(const char* board)
{
    Solver solver(LayoutBoard(ParseBoardString(board).vehicles));
    solver.Solve(Algorithm::BFS);
    return static_cast<int>(solver.steps.size());
}

// Gives each test an empty record, a data folder of its own and a recording event sink.
class LevelControllerTest : public ProgressTest
{
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        // The data path is global to the process, so the old one is kept and put back in TearDown.
        m_dataBefore = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(store.dir().string());
        sink = std::make_shared<RecordingSink>();
        AnalyticsController::SetEventSink(sink);
        // These records are static and would otherwise carry over from the test before.
        LevelController::levelData = {};
        LevelController::levelChallengeData = {};
    }
    void TearDown() override
    {
        AnalyticsController::SetEventSink(nullptr);
        engine::Application::SetPersistentDataPath(m_dataBefore);
        ProgressTest::TearDown();
    }

    // A Levels.gd whose level n has move count moves(n).
    static void WriteMeasured(int count, const std::function<int(int)>& moves)
    {
        // Levels are numbered from 10000 upwards and the categories stay empty, like a record that
        // has been measured but not yet sorted.
        LevelData data;
        for (int i = 0; i < count; ++i)
        {
            data.levels.push_back(10000 + i);
            data.moves.push_back(moves(10000 + i));
        }
        LevelController::levelData = data;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(LevelController::save(""));
        // Clearing the record makes the code under test depend on the file and not on what is
        // still in memory.
        LevelController::levelData = {};
    }

    static LevelData ReadFile(const std::string& suffix)
    {
        // Without this reset, a load that fails would hand back the previous record as if it had
        // been read. The call leaves the static record replaced.
        LevelController::levelData = {};
        LevelController::load(suffix);
        return LevelController::levelData;
    }

    std::shared_ptr<RecordingSink> sink;

private:
    std::string m_dataBefore;
};
} // namespace

TEST_F(LevelControllerTest, TheCohortIsDrawnOnceStoredAndReportedOnce)
{
    engine::Random::Seed(3);
    const int cohort = LevelController::levelCohort();
    EXPECT_GE(cohort, 1);
    EXPECT_LE(cohort, 4);
    // The stored value is what ties an installation to its cohort; the later calls must read it
    // and neither draw nor report again.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelCohorts", -1), cohort);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].first, "LevelCohorts");
    EXPECT_EQ(sink->events[0].second, (AnalyticsParams{{"Cohort", cohort}}));

    EXPECT_EQ(LevelController::levelCohort(), cohort);
    // A restart must find the same cohort, and the event count below stays at one.
    store.Reopen();
    EXPECT_EQ(LevelController::levelCohort(), cohort);
    EXPECT_EQ(sink->events.size(), 1u);

    std::set<int> drawn; // every cohort turns up across installations
    for (int i = 0; i < 200; ++i)
    {
        // Removing the key makes the next call behave like a new installation. These draws send
        // events too, which is why the count was checked before the loop.
        PlayerPrefs::DeleteKey("LevelCohorts");
        drawn.insert(LevelController::levelCohort());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(LevelControllerTest, GetLevelFollowsTheCohortsTables)
{
    struct Case
    {
        int cohort, level, expected;
    };
    // Cohort 1 has replacements for some early levels, such as 3 and 21, and gives the level
    // itself from 22 on. Levels 53 and 50 are the last ones looked up here for cohorts 3 and 4.
    // Cohorts outside 1 to 4 give puzzle 1 whatever the level.
    const Case cases[] = {
        {1, 2, 2},      {1, 3, 8398}, {1, 20, 4441}, {1, 21, 691}, {1, 22, 22}, {1, 30000, 30000},
        {3, 1, 1},      {3, 2, 2},    {3, 53, 262},  {4, 1, 1},    {4, 2, 2},   {4, 3, 16142},
        {4, 50, 12135}, {0, 7, 1},    {5, 3, 1},     {5, 60, 1},
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::SetInt("LevelCohorts", c.cohort);
        EXPECT_EQ(LevelController::getLevel(c.level), c.expected)
            << "cohort " << c.cohort << " level " << c.level;
    }
    // The cohort was already stored in each case, so nothing was drawn and nothing reported.
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(LevelControllerTest, TheRandomReplacementIsRememberedForTheLastLevelAsked)
{
    // Level 54 and level 0 lie just past either end of cohort 3's table, and 51 just past cohort
    // 4's. Cohort 2 already gets a random puzzle at level 5.
    const std::pair<int, int> outside[] = {{2, 5}, {3, 54}, {3, 0}, {4, 51}};
    for (const auto& [cohort, level] : outside)
    {
        SCOPED_TRACE("cohort " + std::to_string(cohort) + " level " + std::to_string(level));
        PlayerPrefs::SetInt("LevelCohorts", cohort);
        const int first = LevelController::getLevel(level);
        EXPECT_GE(first, 10);
        EXPECT_LT(first, 50000);
        EXPECT_EQ(PlayerPrefs::GetInt("RandomLevelNumber"), level);
        EXPECT_EQ(PlayerPrefs::GetInt("RandomPlayLevel"), first);
        // Asking again must give the same puzzle, or a player who restarts a level would face a
        // different board.
        EXPECT_EQ(LevelController::getLevel(level), first);
        // There is one pair of keys, so remembering this level forgets the one before.
        LevelController::getLevel(level + 1000); // another level replaces the remembered pair
        EXPECT_EQ(PlayerPrefs::GetInt("RandomLevelNumber"), level + 1000);
    }
}

TEST_F(LevelControllerTest, LevelCompleteMovesTheStartedLevelToThePreviousKeys)
{
    // The three lists run in parallel: level 10002 is at index 1, so its category is 5.
    LevelController::levelData = {{10001, 10002}, {5, 9}, {1, 5}};
    PlayerPrefs::SetInt("LEVEL_STARTED", 10002);
    LevelController::levelComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PREVIOUS", -1), 10002);
    EXPECT_EQ(PlayerPrefs::GetInt("CATEGORY_PREVIOUS", -1), 5);
    // Zero marks that no level is in progress.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_STARTED", -1), 0);

    PlayerPrefs::SetInt("LEVEL_STARTED", 777); // not in the record
    LevelController::levelComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL_PREVIOUS"), 777);
    // The category is written even when the level is unknown; otherwise the 5 of the level before
    // would remain beside 777.
    EXPECT_EQ(PlayerPrefs::GetInt("CATEGORY_PREVIOUS", -1), 0);
}

TEST_F(LevelControllerTest, LevelFilesAreTheRecordsXmlForm)
{
    // This layout differs from the writer's: a schema namespace, several numbers on one line and a
    // self-closed empty list. The reader has to accept all three.
    const std::string written = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<LevelData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                "  <levels><int>10001</int><int>10002</int></levels>\n"
                                "  <moves><int>7</int><int>12</int></moves>\n"
                                "  <category />\n"
                                "</LevelData>\n";
    LevelData read;
    std::string error;
    ASSERT_TRUE(LevelData::FromXml(written, read, error)) << error;
    EXPECT_EQ(read, (LevelData{{10001, 10002}, {7, 12}, {}}));

    LevelData again;
    // Reading back what the writer produced must give an equal record, although its text is laid
    // out with one number to a line.
    ASSERT_TRUE(LevelData::FromXml(read.ToXml(), again, error));
    EXPECT_EQ(again, read);
    EXPECT_NE(read.ToXml().find("<levels>\n    <int>10001</int>"), std::string::npos) << read.ToXml();

    // A number that cannot be read and a wrong root element both fail the whole read, and the
    // output record must not be half filled.
    EXPECT_FALSE(LevelData::FromXml("<LevelData><levels><int>x</int></levels></LevelData>", read, error));
    EXPECT_FALSE(LevelData::FromXml("<Other/>", read, error));
    EXPECT_EQ(read, again) << "a failed read leaves the record alone";

    // The file lives in the data folder; a damaged one is reported and left in place.
    LevelController::levelData = read;
    ASSERT_TRUE(LevelController::save("Sorted"));
    EXPECT_EQ(LevelController::LevelFilePath("Sorted"), store.dir() / "LevelsSorted.gd");
    // The XML breaks off inside the list. The temporary stream closes at the end of this
    // statement, so the text is on disk before load opens the file.
    std::ofstream(store.dir() / "Levels.gd") << "<LevelData><levels>";
    LevelController::load("");
    // The failed load keeps the record in memory and logs one error.
    EXPECT_EQ(LevelController::levelData, read);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LevelControllerTest, TheChallengeSelectionComesFromTheGamedataFile)
{
    // A missing file is no failure for the caller; the selection just stays empty.
    LevelController::loadLevelChallenge(); // nothing packaged, nothing in the data folder
    EXPECT_TRUE(LevelController::levelChallengeData.levels.empty());

    std::filesystem::create_directories(store.dir() / "gamedata");
    // Despite its .txt name the file holds the same XML form as the level files.
    std::ofstream(store.dir() / "gamedata" / "LevelsHardSorted.txt") << LevelData{{21000}, {40}, {}}.ToXml();
    LevelController::loadLevelChallenge();
    EXPECT_EQ(LevelController::levelChallengeData, (LevelData{{21000}, {40}, {}}));
}

TEST_F(LevelControllerTest, FindAllMovesMeasuresTwelveThousandLevelsAndResumes)
{
    // An earlier, stopped run measured two levels; their entries stay as they are.
    LevelController::levelData = {{10005, 10006}, {99, 98}, {}};
    ASSERT_TRUE(LevelController::save(""));

    std::map<int, int> asked; // puzzle number -> times asked
    int reports = 0;
    int lastDone = 0;
    LevelController::findAllMoves(
        [&](int puzzle) -> std::optional<std::string>
        {
            ++asked[puzzle];
            if (puzzle == 12207) // level 10007's board is unreadable: skipped, not recorded
                return std::string("not a board");
            // The remainder spreads the three boards over the puzzles, so a level matched with the
            // wrong puzzle often gets a wrong move count.
            return std::string(kBoards[puzzle % 3]);
        },
        [&](int done, int total)
        {
            EXPECT_EQ(total, 12000);
            // Progress rises by one for each level, including those already measured and the one
            // that is skipped, so it ends at the full total.
            EXPECT_EQ(done, lastDone + 1);
            lastDone = done;
            ++reports;
        });
    EXPECT_EQ(reports, 12000);

    const LevelData measured = ReadFile("");
    EXPECT_EQ(measured, LevelController::levelData);
    ASSERT_EQ(measured.levels.size(), measured.moves.size());
    // 12000 levels but for the one without a readable board.
    ASSERT_EQ(measured.levels.size(), 11999u);
    // The resumed entries keep their place at the front and new levels are appended after them, so
    // the list is not in level order.
    EXPECT_EQ(measured.levels[0], 10005);
    EXPECT_EQ(measured.moves[0], 99);
    EXPECT_EQ(std::count(measured.levels.begin(), measured.levels.end(), 10007), 0);
    // The single unreadable board is the single error; the run carries on past it.
    EXPECT_EQ(errors.size(), 1u);

    // The puzzle of level n: stage (n mod 4000) / 100 + 1, difficulty n / 4000, level n mod 100.
    const std::pair<int, int> levelToPuzzle[] = {
        {10000, 12200}, {10001, 12201}, {10100, 12800}, {12000, 300}, {21999, 11999}};
    // Stages lie 600 puzzles apart and difficulties 100 apart. For 10100, 10100 mod 4000 is 2100,
    // so the stage is 22 and the difficulty 2: 21 * 600 + 2 * 100 + 0 = 12800.
    for (const auto& [level, puzzle] : levelToPuzzle)
    {
        auto at = std::find(measured.levels.begin(), measured.levels.end(), level);
        ASSERT_NE(at, measured.levels.end()) << level;
        // Levels and moves are parallel lists, so the position found in one is the index into the
        // other.
        EXPECT_EQ(measured.moves[static_cast<size_t>(at - measured.levels.begin())],
                  StepsOf(kBoards[puzzle % 3]))
            << level;
        EXPECT_GE(asked[puzzle], 1) << level;
    }
    // count is used because operator[] would insert the missing puzzle.
    EXPECT_EQ(asked.count(12205), 0u) << "level 10005 was measured before and is not solved again";

    // A second run finds everything measured and asks for nothing but the skipped board.
    asked.clear();
    // This time the callback has no board to give, so anything measured afresh would be lost, and
    // the record must come through unchanged. The progress callback is left out.
    LevelController::findAllMoves(
        [&](int puzzle) -> std::optional<std::string>
        {
            ++asked[puzzle];
            return std::nullopt;
        });
    EXPECT_EQ(asked, (std::map<int, int>{{12207, 1}}));
    EXPECT_EQ(ReadFile(""), measured);
}

TEST_F(LevelControllerTest, TheEasySelectionSkipsTheEasiestAndTakesTheNext99)
{
    // Move counts 12000 levels: level 10000 + i has (i * 7919) % 500 moves.
    WriteMeasured(12000, [](int n) { return ((n - 10000) * 7919) % 500; });
    LevelData all = ReadFile("");
    std::vector<std::pair<int, int>> sorted;
    // Each move count is paired with its index in the file, so the level can still be found after
    // sorting.
    for (size_t i = 0; i < all.levels.size(); ++i)
        sorted.emplace_back(all.moves[i], static_cast<int>(i));
    // 12000 levels share 500 move counts, 24 to each, so ties are common. The stable sort keeps
    // them in file order, which the comparison of level numbers below relies on.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.first < b.first; });

    LevelController::find100SortedLevels();
    LevelData easy = ReadFile("Sorted");
    ASSERT_EQ(easy.levels.size(), 99u);
    EXPECT_EQ(easy.category, std::vector<int>(99, 1));
    for (size_t i = 0; i < 99; ++i)
    {
        // The offset of one leaves out the single easiest level. The 99 that follow are 23 with
        // count 0, 24 each with counts 1, 2 and 3, and 4 with count 4.
        EXPECT_EQ(easy.moves[i], sorted[i + 1].first);
        EXPECT_EQ(easy.levels[i], all.levels[static_cast<size_t>(sorted[i + 1].second)]);
    }

    // Ten levels with counts 20 down to 11 are fewer than the 99 wanted. The easiest, 11, is
    // dropped and the other nine are all taken.
    WriteMeasured(10, [](int n) { return 20 - (n - 10000); });
    LevelController::find100SortedLevels();
    easy = ReadFile("Sorted");
    EXPECT_EQ(easy.moves, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(LevelControllerTest, TheHardSelectionIsTheThousandHardestThereAreShuffled)
{
    // The second size has fewer than a thousand levels, so the selection must take all 300 and not
    // read past the end.
    for (int count : {12000, 300})
    {
        SCOPED_TRACE(count);
        // Distinct move counts so the hardest set is unambiguous: level n has (n * 37) % count.
        WriteMeasured(count, [count](int n) { return ((n - 10000) * 37) % count; });
        // 37 shares no factor with 12000 or 300, so each count from 0 to count - 1 occurs exactly
        // once.
        LevelController::find1000HardSortedLevels();
        LevelData hard = ReadFile("HardSorted");
        const size_t expected = std::min(count, 1000);
        ASSERT_EQ(hard.levels.size(), expected);
        ASSERT_EQ(hard.moves.size(), expected);
        EXPECT_TRUE(hard.category.empty());
        // Putting the counts in a set drops duplicates, so a full-sized set means no level was
        // picked twice.
        std::set<int> moves(hard.moves.begin(), hard.moves.end());
        EXPECT_EQ(moves.size(), expected);
        // The lowest count kept is 12000 - 1000 = 11000 for the large file and 0 for the small
        // one.
        EXPECT_EQ(*moves.begin(), count - static_cast<int>(expected));
        EXPECT_EQ(*moves.rbegin(), count - 1);
        for (size_t i = 0; i < expected; ++i) // each level still carries its own count
            EXPECT_EQ(hard.moves[i], ((hard.levels[i] - 10000) * 37) % count);
        // The chance that a shuffle of this many distinct counts leaves them in rising order is
        // negligible.
        EXPECT_FALSE(std::is_sorted(hard.moves.begin(), hard.moves.end()));
    }
}

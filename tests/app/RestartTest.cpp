// The program end to end, twice on one data folder: a fresh installation plays a level with the
// solve boost and drives the car out; a second process started on the same folder finds the
// clear, the stars, the balance and the boost stocks where the first one left them.
#include "engine/storage/PlayerPrefs.h"
#include "progress/SaveLoad.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const fs::path kProgram = fs::path(GRIDLOCK_TEST_BINARY_DIR) / "gridlock";

// Five merged moves clear the car's way; the first solve plays three, the second the rest.
const char* const kBoard = "0,2,1,1,2 2,1,0,0,3 3,4,1,0,2 3,0,0,0,3 5,2,0,0,2";

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};

// Runs the program in a process of its own, its output (the log) captured.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    std::vector<char*> argv;
    std::string program = kProgram.string();
    argv.push_back(program.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        if (!std::freopen(outputFile.c_str(), "w", stdout) || dup2(fileno(stdout), STDERR_FILENO) < 0)
            _exit(126);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Under the sanitizers: fontconfig's own caches are not reported as the program's leaks.
        setenv("LSAN_OPTIONS", "suppressions=" GRIDLOCK_TEST_SOURCE_DIR "/tests/app/lsan.supp", 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.output = ReadFile(outputFile);
    return run;
}

// Everything the program keeps about the player, as stored.
struct Stored
{
    std::map<std::string, std::string> texts;
    std::map<std::string, int> numbers;
};

Stored ReadStore(const fs::path& dataDir)
{
    engine::PlayerPrefs::Open((dataDir / "preferences.db").string());
    Stored s;
    for (const char* key : {"PROGRESSV3", "LEVELSTARS"})
        s.texts[key] = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetString(key) : "<missing>";
    for (const char* key : {"CURRENCY", "CompletedLevels", "LEVELS_COUNT", "LAST_DIFF", "LAST_STAGE",
                            "LAST_LEVEL", "SolverUses", "HighlightUses", "RemoveUses"})
        s.numbers[key] = engine::PlayerPrefs::HasKey(key) ? engine::PlayerPrefs::GetInt(key, -1) : -999;
    return s;
}

class RestartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is built with the tests";
        // A folder per test: CTest runs the tests of this file side by side.
        dataDir = fs::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / "restart" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // The level's puzzle, through the catalogue override of the data folder.
        std::string records;
        for (int n = 0; n <= 2; ++n)
            records += std::string(n ? ",\n" : "") + "{\"minmove\":6,\"pack\":0,\"board\":\"" + kBoard +
                       "\",\"solvedBoard\":\"\",\"puzzle\":" + std::to_string(n) + "}";
        WriteFile(dataDir / "gamedata" / "Boards" / "puzzles.json", "{\"data\":[\n" + records + "\n]}\n");
    }
    void TearDown() override
    {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        SaveLoad::LoadProgress();
    }

    ProgramRun Play(const std::string& name, const std::string& script, int frames, const char* level)
    {
        const fs::path scriptFile = dataDir / (name + ".script");
        WriteFile(scriptFile, script);
        return RunProgram({"--headless", "--data-dir", dataDir.string(), "--seed", "1", "--level", "Easy",
                           "1", level, "--input-script", scriptFile.string(), "--frames",
                           std::to_string(frames)},
                          dataDir / (name + ".out"));
    }

    fs::path dataDir;
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST_F(RestartTest, AClearWonWithTheSolveBoostAndTheStocksSurviveARestart)
{
    // Two solves (three automatic moves, then the last three), then the car is driven out.
    const ProgramRun first = Play("first",
                                  "wait 10\n"
                                  "tap SolveButton\n"
                                  "wait 150\n"
                                  "tap SolveButton\n"
                                  "wait 220\n"
                                  "drag Player 6 0 30\n"
                                  "wait 30\n",
                                  480, "1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Count(first.output, "SolveBoard: Solve"), 2) << first.output;
    EXPECT_NE(first.output.find("Move taken. Total moves = 7/6"), std::string::npos)
        << "six automatic moves and the drive out";
    EXPECT_NE(first.output.find("Easy;1;1"), std::string::npos) << "the level was won";
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;

    const Stored afterFirst = ReadStore(dataDir);
    engine::PlayerPrefs::Close();
    EXPECT_EQ(afterFirst.numbers.at("SolverUses"), 0);
    EXPECT_EQ(afterFirst.numbers.at("HighlightUses"), 5);
    EXPECT_EQ(afterFirst.numbers.at("RemoveUses"), 1);
    EXPECT_EQ(afterFirst.numbers.at("LEVELS_COUNT"), 1);
    EXPECT_EQ(afterFirst.numbers.at("LAST_DIFF"), 0);
    EXPECT_EQ(afterFirst.numbers.at("LAST_STAGE"), 0);
    EXPECT_EQ(afterFirst.numbers.at("LAST_LEVEL"), 1);
    // Three stars (seven moves, under 1.35 x 6) at ten coins each, paid by the win popup.
    EXPECT_EQ(afterFirst.numbers.at("CURRENCY"), 30);
    EXPECT_EQ(afterFirst.numbers.at("CompletedLevels"), 1);
    EXPECT_EQ(afterFirst.texts.at("PROGRESSV3").rfind("Easy:1;", 0), 0u) << afterFirst.texts.at("PROGRESSV3");
    EXPECT_EQ(afterFirst.texts.at("LEVELSTARS").size(), 24000u);

    // A new process on the same folder: the stocks it shows are the stored ones (no second first
    // grant), a highlight spends from them, and everything else is kept as it was.
    const ProgramRun second = Play("second", "wait 10\ntap HighlightButton\nwait 10\n", 40, "1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("SolverUsesSolver Uses in UI: 0"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("RemoveUsesSolver Uses in UI: 1"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("HighlightUsesSolver Uses in UI: 4"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("[error]"), std::string::npos) << second.output;

    Stored afterSecond = ReadStore(dataDir);
    EXPECT_EQ(afterSecond.numbers.at("HighlightUses"), 4);
    afterSecond.numbers["HighlightUses"] = afterFirst.numbers.at("HighlightUses");
    EXPECT_EQ(afterSecond.numbers, afterFirst.numbers);
    EXPECT_EQ(afterSecond.texts, afterFirst.texts);

    // And the progress store reads the clear back: Easy stage 1 level 1 done, level 2 next.
    SaveLoad::LoadProgress();
    EXPECT_TRUE(SaveLoad::GetStage(0, 1).CheckCleared(1));
    EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 1);
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SaveLoad::m_LevelStarsArray.size(), 24000u);
}

// The whole program on a hostile store: another program's database at the store's name, or
// values out of range. The game starts and plays; the foreign file is set aside byte for byte,
// the bad values are kept aside as stored and replaced by the nearest usable ones.
TEST_F(RestartTest, TheGameStartsOnAForeignStoreAndOnValuesOutOfRange)
{
    const fs::path store = dataDir / "preferences.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE settings(name TEXT, value TEXT);", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string foreign = ReadFile(store);
    const ProgramRun onForeign = Play("foreign", "wait 10\n", 30, "1");
    ASSERT_EQ(onForeign.exitCode, 0) << onForeign.output;
    EXPECT_EQ(Count(onForeign.output, "is not a preference store of this game"), 1) << onForeign.output;
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("preferences.db.unreadable-", 0) == 0 &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
        {
            ++setAside;
            EXPECT_TRUE(ReadFile(entry.path()) == foreign) << "the foreign file changed";
        }
    EXPECT_EQ(setAside, 1);

    engine::PlayerPrefs::Open(store.string());
    engine::PlayerPrefs::SetInt("CURRENCY", -5);
    engine::PlayerPrefs::SetInt("SolverUses", -3);
    engine::PlayerPrefs::SetString("LEVELSTARS", std::string(24000, '9'));
    engine::PlayerPrefs::Close();
    const ProgramRun onBadValues = Play("bad-values", "wait 10\n", 30, "1");
    ASSERT_EQ(onBadValues.exitCode, 0) << onBadValues.output;
    EXPECT_EQ(Count(onBadValues.output, "[error]"), 3) << onBadValues.output;
    engine::PlayerPrefs::Open(store.string());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CURRENCY", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CURRENCY_UNREADABLE", 0), -5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SolverUses", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SolverUses_UNREADABLE", 0), -3);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LEVELSTARS"), std::string(24000, '3'));
    EXPECT_EQ(engine::PlayerPrefs::GetString("LEVELSTARS_UNREADABLE"), std::string(24000, '9'));
    engine::PlayerPrefs::Close();
}

// The program end to end on one data folder: a fresh installation plays a level with the
// solve boost and drives the car out, and a second process finds the clear, the stars, the
// balance and the boost stocks where the first one left them; the menus are played through from
// the home screen to a win and back, through the lists and through the paged select; and a process
// killed around a win or a purchase never keeps the coins without what they paid for.
#include "engine/storage/PlayerPrefs.h"
#include "progress/SaveLoad.h"
#include "ui/ShopButton.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

// Starts the program in a process of its own, its output (the log) going to `outputFile`.
pid_t StartProgram(const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    // Emptied here, before the child exists: the child empties it only once it runs, and until
    // then a look at it would find the previous run's lines.
    std::ofstream(outputFile, std::ios::trunc).close();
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
    return child;
}

// Starts the program, waits until its log holds `marker` (polling every `pollUs`), lets it run
// `delayMs` more and kills it outright. False when the marker never showed.
bool KillProgramAfter(const std::vector<std::string>& arguments, const fs::path& outputFile,
                      const std::string& marker, useconds_t pollUs, int delayMs)
{
    const pid_t child = StartProgram(arguments, outputFile);
    if (child <= 0)
        return false;
    // Up to half a minute for the marker, however often it is looked for: a slow build (the
    // sanitizers) takes several seconds to reach it.
    bool seen = false;
    for (const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !seen && std::chrono::steady_clock::now() < giveUp;)
    {
        seen = ReadFile(outputFile).find(marker) != std::string::npos;
        if (!seen)
            usleep(pollUs);
    }
    usleep(useconds_t(delayMs) * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return seen;
}

// Each line is in the log, and each first appears after the one before it.
void ExpectInOrder(const std::string& output, std::initializer_list<const char*> lines)
{
    std::size_t previous = 0;
    const char* previousLine = nullptr;
    for (const char* line : lines)
    {
        const std::size_t at = output.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << output;
        if (previousLine)
        {
            EXPECT_LT(previous, at) << previousLine << " before " << line;
        }
        previous = at;
        previousLine = line;
    }
}

// Runs the program to its end, its output (the log) captured.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& outputFile)
{
    const pid_t child = StartProgram(arguments, outputFile);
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

    // A plain start (the home screen first) playing the script.
    ProgramRun PlayFromHome(const std::string& name, const std::string& script, int frames,
                            const std::vector<std::string>& more = {})
    {
        const fs::path scriptFile = dataDir / (name + ".script");
        WriteFile(scriptFile, script);
        std::vector<std::string> args = {
            "--headless",        "--data-dir", dataDir.string(),      "--seed", "1", "--input-script",
            scriptFile.string(), "--frames",   std::to_string(frames)};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(args, dataDir / (name + ".out"));
    }

    // Levels whose only vehicle is the player's car, one move from the exit.
    void UseOneMoveLevels()
    {
        std::string records;
        for (int n = 0; n <= 3; ++n)
            records += std::string(n ? ",\n" : "") +
                       "{\"minmove\":1,\"pack\":0,\"board\":\"0,2,1,1,2\",\"solvedBoard\":\"\",\"puzzle\":" +
                       std::to_string(n) + "}";
        WriteFile(dataDir / "gamedata" / "Boards" / "puzzles.json", "{\"data\":[\n" + records + "\n]}\n");
    }

    fs::path dataDir;
};

// What the popup reported: "WinPopup: 3 stars, 30 coins, ..." lines, in order.
std::vector<std::pair<int, int>> Wins(const std::string& output)
{
    std::vector<std::pair<int, int>> wins;
    for (std::size_t at = output.find("WinPopup: "); at != std::string::npos;
         at = output.find("WinPopup: ", at + 1))
    {
        int stars = -1, coins = -1;
        if (std::sscanf(output.c_str() + at, "WinPopup: %d stars, %d coins", &stars, &coins) == 2)
            wins.emplace_back(stars, coins);
    }
    return wins;
}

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

TEST_F(RestartTest, FromHomeToAWinAndNextAndBackHomeAndARestartContinues)
{
    UseOneMoveLevels();
    // The script starts with the Game scene, after the splash; every fade holds taps for 1.4 s.
    const ProgramRun first = PlayFromHome("menus",
                                          "wait 20\n"
                                          "tap PlayButton\n"
                                          "wait 100\n"
                                          "drag Player 4 0 20\n"
                                          "wait 200\n"
                                          "tap NextButton\n"
                                          "wait 100\n"
                                          "tap HomeButton\n"
                                          "wait 100\n",
                                          900);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("[StartScreen] first level"), std::string::npos) << first.output;
    ExpectInOrder(first.output, {"m_CurrentLevel = 0 1 1", "WinPopup: ", "m_CurrentLevel = 0 1 2",
                                 "[StartScreen] continue: "});
    const auto wins = Wins(first.output);
    ASSERT_EQ(wins.size(), 1u) << first.output;
    EXPECT_EQ(wins[0], (std::pair<int, int>{3, 30})) << "one move on a minimum of one";

    // A new process: the home screen offers to continue at the second level.
    const ProgramRun second = PlayFromHome("continue", "wait 20\n", 240);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("[StartScreen] continue: EASY. STAGE 1 | LEVEL 2/100"), std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("[StartScreen] first level"), std::string::npos) << second.output;

    // The store holds what the popup showed.
    const Stored stored = ReadStore(dataDir);
    EXPECT_EQ(stored.numbers.at("CURRENCY"), wins[0].second);
    EXPECT_EQ(stored.numbers.at("CompletedLevels"), 1);
    ASSERT_EQ(stored.texts.at("LEVELSTARS").size(), 24000u);
    EXPECT_EQ(stored.texts.at("LEVELSTARS")[0] - '0', wins[0].first);
    EXPECT_EQ(stored.texts.at("LEVELSTARS")[1], '0') << "the second level was left unplayed";
}

TEST_F(RestartTest, AKillAroundTheWinNeverKeepsTheCoinsWithoutTheStars)
{
    UseOneMoveLevels();
    const fs::path scriptFile = dataDir / "kill.script";
    WriteFile(scriptFile, "wait 10\ndrag Player 4 0 20\nwait 400\n");
    // Killed at once when the level is won, and at later moments up to well past the popup.
    int killedAfterThePopup = 0;
    for (int delayMs : {0, 150, 300, 400, 450, 500, 600, 900})
    {
        fs::remove(dataDir / "preferences.db");
        fs::remove(dataDir / "preferences.db-journal");
        fs::remove(dataDir / "preferences.db-wal");
        const fs::path out = dataDir / "kill.out";
        // Killed once the win is recorded ("Easy;1;1" is logged as the level is), after the delay.
        const bool wonSeen =
            KillProgramAfter({"--headless", "--data-dir", dataDir.string(), "--level", "Easy", "1", "1",
                              "--input-script", scriptFile.string(), "--frames", "600"},
                             out, "Easy;1;1", 5000, delayMs);
        ASSERT_TRUE(wonSeen) << ReadFile(out);
        if (ReadFile(out).find("WinPopup: ") != std::string::npos)
            ++killedAfterThePopup;

        const Stored stored = ReadStore(dataDir);
        engine::PlayerPrefs::Close();
        const bool coins = stored.numbers.at("CURRENCY") == 30;
        const bool stars =
            stored.texts.at("LEVELSTARS").size() == 24000u && stored.texts.at("LEVELSTARS")[0] == '3';
        EXPECT_TRUE(stored.numbers.at("CURRENCY") == 30 || stored.numbers.at("CURRENCY") <= 0)
            << stored.numbers.at("CURRENCY");
        EXPECT_EQ(coins, stars) << "killed " << delayMs << " ms after the win: coins "
                                << stored.numbers.at("CURRENCY") << ", stars "
                                << stored.texts.at("LEVELSTARS").substr(0, 3);
    }
    EXPECT_GT(killedAfterThePopup, 0) << "some kills come after the popup has paid";
}

TEST_F(RestartTest, FromThePagedSelectToAWinAndNextAndHomeReturnsToTheSelectInPlace)
{
    UseOneMoveLevels();
    const ProgramRun run = PlayFromHome("pages",
                                        "wait 20\n"
                                        "tap PagesButton\n"
                                        "wait 100\n"
                                        "tap \"Level 1\"\n"
                                        "wait 100\n"
                                        "drag Player 4 0 20\n"
                                        "wait 200\n"
                                        "tap NextButton\n"
                                        "wait 100\n"
                                        "tap HomeButton\n"
                                        "wait 100\n",
                                        900, {"--level-select", "pages"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    ExpectInOrder(run.output, {"m_CurrentLevel = 0 1 1", "WinPopup: ", "m_CurrentLevel = 0 1 2",
                               "[UIController] back to the paged level select on Easy stage 1"});
    EXPECT_EQ(Count(run.output, "[UIController] back to the paged level select"), 1) << run.output;
}

TEST_F(RestartTest, AKillAroundAPurchaseNeverKeepsThePaymentWithoutTheGoods)
{
    // A first run makes the store (and its first boosts); then each try starts from 100 coins.
    ASSERT_EQ(PlayFromHome("first", "wait 10\n", 240).exitCode, 0);
    Stored before = ReadStore(dataDir);
    engine::PlayerPrefs::Close();
    const int highlights = before.numbers.at("HighlightUses");
    ASSERT_GE(highlights, 0);
    const fs::path scriptFile = dataDir / "buy.script";
    WriteFile(scriptFile, "wait 20\ntap ShopButton\nwait 100\ntap HighlightPack\nwait 200\n");
    int killedAfterThePurchase = 0;
    // Kills from the tap on, and the last one once the purchase is reported, however slowly a
    // loaded machine runs the frame after the tap.
    const std::pair<const char*, int> kills[] = {{"[InputScript] tap HighlightPack", 0},
                                                 {"[InputScript] tap HighlightPack", 5},
                                                 {"[InputScript] tap HighlightPack", 10},
                                                 {"[InputScript] tap HighlightPack", 20},
                                                 {"[InputScript] tap HighlightPack", 40},
                                                 {"[InputScript] tap HighlightPack", 80},
                                                 {ShopButton::kSpendEvent, 0}};
    for (const auto& [marker, delayMs] : kills)
    {
        engine::PlayerPrefs::Open((dataDir / "preferences.db").string());
        engine::PlayerPrefs::SetInt("CURRENCY", 100);
        engine::PlayerPrefs::SetInt("HighlightUses", highlights);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        const fs::path out = dataDir / "buy.out";
        // The tap on the pack is logged as its finger goes down; the purchase follows a frame later.
        const bool tapSeen = KillProgramAfter({"--headless", "--data-dir", dataDir.string(), "--input-script",
                                               scriptFile.string(), "--frames", "600"},
                                              out, marker, 1000, delayMs);
        ASSERT_TRUE(tapSeen) << ReadFile(out);
        const bool purchaseLogged = ReadFile(out).find("spend_virtual_currency") != std::string::npos;

        const Stored stored = ReadStore(dataDir);
        engine::PlayerPrefs::Close();
        const int coins = stored.numbers.at("CURRENCY"), stock = stored.numbers.at("HighlightUses");
        const bool paid = coins == 0, delivered = stock == highlights + 5;
        EXPECT_TRUE((coins == 100 && stock == highlights) || (paid && delivered))
            << "killed " << delayMs << " ms after \"" << marker << "\": coins " << coins << ", highlights "
            << stock << " (from " << highlights << ")";
        if (purchaseLogged)
        {
            EXPECT_TRUE(paid && delivered) << "the purchase was reported, so it was stored";
        }
        if (paid)
            ++killedAfterThePurchase;
    }
    EXPECT_GT(killedAfterThePurchase, 0) << "some kills come after the purchase";
}

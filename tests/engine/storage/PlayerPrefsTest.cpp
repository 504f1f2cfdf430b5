/*
 * Tests the preference store through its process-wide PlayerPrefs functions, so one store is open
 * at a time and each test closes its own before the next opens. Most tests use TempStore, whose
 * Reopen stands for a restart and shows what really reached the file. The tests of damaged or
 * blocked files call Open themselves, because the obstacle must be in place first. The crash test
 * starts this same program again as a writer, reads its progress through a pipe, kills it and
 * inspects the file left behind.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/TempStore.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

using engine::PlayerPrefs;
using testing_support::TempDir;
using testing_support::TempStore;

namespace
{
// The crash test re-runs this program as a writer child: it saves forever, reporting each
// finished Save on stdout, until the parent kills it. Every Save changes all three keys, so a
// half-applied Save would show as keys that disagree.
const char* const kChildEnv = "GRIDLOCK_PREFS_CRASH_CHILD";

// The number at the front ties the text to its counter: Payload(7) is "payload-7" followed by 4000
// x's, 4009 bytes in all.
std::string Payload(int i)
{
    return "payload-" + std::to_string(i) + std::string(4000, 'x');
}

// Runs while statics are initialised, before main, so the writer child never reaches the test
// runner. In a normal run the variable is unset and this returns false at once. Whatever the store
// needs in the child must therefore work before main.
[[maybe_unused]] const bool kChildRan = []
{
    const char* file = std::getenv(kChildEnv);
    if (file == nullptr)
        return false;
    PlayerPrefs::Open(file);
    // Resumes one past the stored counter, so the numbers keep rising from round to round and the
    // parent's last acknowledged value stays a valid lower bound.
    for (int i = PlayerPrefs::GetInt("counter") + 1;; ++i)
    {
        PlayerPrefs::SetInt("counter", i);
        PlayerPrefs::SetString("payload", Payload(i));
        PlayerPrefs::SetInt("mirror", i);
        PlayerPrefs::Save();
        // Printed only after Save has returned, so a number in the pipe vouches for a finished
        // save. Output to a pipe is block buffered, and without the flush the parent would wait
        // for numbers already saved.
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}();

std::vector<std::string> CaptureErrors(const std::function<void()>& action)
{
    std::vector<std::string> errors;
    // The callback writes to errors by reference, so it must not be called once this function has
    // returned.
    auto sink = engine::Log::AddSink(
        [&](engine::Log::Level level, std::string_view line)
        {
            if (level == engine::Log::Level::Error)
                errors.emplace_back(line);
        });
    action();
    return errors;
}

// Reads in binary, so the bytes can be compared exactly; a file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(PlayerPrefs, ValuesOfEachKindSurviveAReopen)
{
    TempStore store;
    PlayerPrefs::SetInt("int", -42);
    PlayerPrefs::SetFloat("float", 0.25f);
    PlayerPrefs::SetString("text", "hello");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::Save();
    store.Reopen();

    EXPECT_EQ(PlayerPrefs::GetInt("int"), -42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("float"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "hello");
    // A stored empty string is a value: the key exists and the caller's default is not used.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "def"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
}

TEST(PlayerPrefs, WritesAreVisibleAtOnceAndAnOrderlyCloseKeepsThem)
{
    TempStore store;
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    store.Reopen(); // no explicit Save: Close is the orderly quit
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// The browser copies the store's file to IndexedDB from this hook: it must come after every
// save that wrote (when the changes are in the file), and only then.
TEST(PlayerPrefs, TheSavedHookFollowsEverySaveThatWrote)
{
    TempStore store;
    std::vector<bool> calls; // for each call: were the changes already committed?
    PlayerPrefs::SetSavedHook([&] { calls.push_back(!PlayerPrefs::HasUnsavedChanges()); });

    PlayerPrefs::Save(); // nothing to write
    EXPECT_TRUE(calls.empty());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    // A deletion counts as a change, so the next Save writes and calls the hook; the Save after
    // that has nothing to write and stays silent.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    PlayerPrefs::Save();
    EXPECT_EQ(calls, (std::vector<bool>{true, true}));
    PlayerPrefs::SetInt("b", 2);
    store.Reopen(); // Close saves too
    EXPECT_EQ(calls, (std::vector<bool>{true, true, true}));
    // The hook refers to the local calls, which is destroyed before store; the store's destructor
    // closes once more and must not find the hook still set.
    PlayerPrefs::SetSavedHook(nullptr);
}

TEST(PlayerPrefs, AKeyHoldsOneKindAndOtherKindsReadAsTheDefault)
{
    TempStore store;
    // The text looks like a number, yet it is not converted for the numeric getters.
    PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("k", 3.5f), 3.5f);
    PlayerPrefs::SetInt("k", 5); // a new write changes the kind
    EXPECT_EQ(PlayerPrefs::GetString("k", "def"), "def");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
    store.Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("k", "def"), "def");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
}

TEST(PlayerPrefs, DeleteKeyAndDeleteAllReachTheFile)
{
    TempStore store;
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteKey("drop");
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    // The deletion has not been saved explicitly, so it reaches the file through Close.
    store.Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 3); // written after the wipe, so it stays
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    store.Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST(PlayerPrefs, HostileKeysAndValuesAreStoredVerbatim)
{
    const std::vector<std::string> texts = {
        "'; DROP TABLE prefs; --", "\"quoted\" 'single' `back`",   "SELECT * FROM prefs WHERE 1=1",
        "Привет, 世界 ✓",          std::string("nul\0inside", 10), "%s %d %n",
        std::string(100000, 'z'),
    };
    TempStore store;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // Each value is the next text in the list, the last one wrapping round to the first, so
        // every text serves both as key and as value. The "int " prefix makes a separate key;
        // under the same key the number would replace the string.
        PlayerPrefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
        PlayerPrefs::SetInt("int " + texts[i], static_cast<int>(i));
    }
    PlayerPrefs::Save();
    store.Reopen();
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(PlayerPrefs::GetString(texts[i]), texts[(i + 1) % texts.size()]) << i;
        // Default -1 tells a lost key from the 0 stored for the first text.
        EXPECT_EQ(PlayerPrefs::GetInt("int " + texts[i], -1), static_cast<int>(i)) << i;
    }
    // The nul-holding key is its own key, not "nul".
    EXPECT_FALSE(PlayerPrefs::HasKey("nul"));
}

TEST(PlayerPrefs, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    TempDir dir;
    const auto file = dir.path() / "prefs.db";
    const std::string garbage = "this is not a database\n" + std::string(5000, '\x7f');
    {
        // The inner scope closes the stream, so the garbage is on disk before Open looks at it.
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    std::vector<std::string> errors = CaptureErrors([&] { PlayerPrefs::Open(file.string()); });

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved to"), std::string::npos) << errors[0];
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));

    std::vector<std::filesystem::path> aside;
    // Matches only the start of the name, as the rest is not fixed here; the new prefs.db does not
    // match.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find("prefs.db.unreadable-") == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), garbage);

    // The new store works and persists.
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(file.string());
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    PlayerPrefs::Close();
    EXPECT_EQ(ReadFile(aside[0]), garbage);
}

TEST(PlayerPrefs, AStoreThatCannotBeCreatedRunsInMemory)
{
    TempDir dir;
    // A folder stands where the file should be: nothing can be opened or moved over it safely.
    const auto file = dir.path() / "prefs.db";
    // The inner folder keeps the obstacle from being empty, and its survival is checked at the
    // end.
    std::filesystem::create_directories(file / "inside");
    std::vector<std::string> errors = CaptureErrors([&] { PlayerPrefs::Open(file.string()); });
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

// A writer killed at random points never loses a Save that had finished, and never leaves
// half of one behind.
TEST(PlayerPrefs, KillingTheProcessMidSaveLosesNothingAlreadySaved)
{
    TempDir dir;
    const std::string file = (dir.path() / "prefs.db").string();
    int lastAcknowledged = 0;
    for (int round = 0; round < 6; ++round)
    {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, and it drops the read end that belongs
        // to the parent.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);

        std::vector<std::string> envStrings;
        for (char** e = environ; *e != nullptr; ++e)
            envStrings.emplace_back(*e);
        envStrings.push_back(std::string(kChildEnv) + "=" + file);
        // The pointers are taken only after envStrings is complete, since a later push_back could
        // move the strings and leave them dangling.
        std::vector<char*> env;
        for (auto& s : envStrings)
            env.push_back(s.data());
        env.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // Excludes every test, so the child could not start this one again even if it got as far
        // as main.
        std::string filter = "--gtest_filter=-*";
        char* args[] = {self.data(), filter.data(), nullptr};

        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, args, env.data()), 0);
        // The parent gives up its copy of the write end too; otherwise a child that died early
        // would leave fscanf waiting instead of giving it end of file.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        // Let the child finish a varying number of saves, then kill it while it writes more.
        FILE* reader = ::fdopen(out[0], "r");
        // Gives 20, 37, 54, 71, 88 and 105 saves over the six rounds.
        const int wanted = 20 + round * 17;
        int seen = 0;
        int value = 0;
        while (seen < wanted && std::fscanf(reader, "%d", &value) == 1)
        {
            lastAcknowledged = value;
            ++seen;
        }
        ::kill(child, SIGKILL);
        std::fclose(reader);
        // Waiting makes sure the writer is gone before the store is opened here. The check on seen
        // comes after it, so a failed round leaves no child running.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(seen, wanted) << "writer stopped early";

        PlayerPrefs::Open(file);
        const int counter = PlayerPrefs::GetInt("counter");
        // The child may have saved more than the parent read: if 20 was the last number read and
        // 23 the last save finished, counter is 23, and mirror and payload must both say 23.
        EXPECT_GE(counter, lastAcknowledged) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetInt("mirror"), counter) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetString("payload"), Payload(counter)) << "round " << round;
        // Releases the file before the next round's child opens it.
        PlayerPrefs::Close();
    }
}

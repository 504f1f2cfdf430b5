// The small process-wide services: random source, log, transform maths.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CoreFixture.h"
#include "engine/core/Random.h"

using namespace engine;

namespace
{
// Random draws are compared after seeding again, log files are written below the build folder and
// read back, and transforms are checked against world and local values worked out by hand. Random
// and Log hold process-wide state, so each test first sets its own seed or file, and the log is
// closed before its file is read. The transform tests build their hierarchies in the fixture's
// scene and compare sibling order as strings of one-letter names.
TEST(Random, SeededSequencesRepeatAndStayInRange)
{
    Random::Seed(1234);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::value());
    Random::Seed(1234);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::value(), first[i]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        // The upper bound is excluded, so the possible values are -2, -1, 0, 1 and 2, the five
        // counted after the loop.
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LT(f, 1.5f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u); // every value of the range turns up
    EXPECT_EQ(Random::Range(7, 7), 7);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(7, 3), 7);
    // The width of this range does not fit in an int, so computing it as a plain int difference
    // would overflow.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Log, LinesReachSinksAndTheFileAndAnEarlierFileIsKept)
{
    const auto dir = std::filesystem::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / "log";
    // Files of an earlier run are cleared away, so the .prev file read at the end can only come
    // from this one.
    std::filesystem::remove_all(dir);
    const auto path = dir / "game.log";
    std::vector<std::pair<Log::Level, std::string>> seen;
    // The message arrives as a view and is copied into a string here, so nothing depends on how
    // long the view stays valid. The token keeps the sink subscribed until the test ends.
    Subscription sink = Log::AddSink([&](Log::Level l, std::string_view m) { seen.emplace_back(l, m); });

    ASSERT_TRUE(Log::SetFile(path));
    Log::Info("first run");
    // Setting the same path again moves the first file aside as game.log.prev and starts a new
    // one, so "first run" must be missing from the current file.
    ASSERT_TRUE(Log::SetFile(path));
    Log::Warning("careful");
    Log::Error("broken");
    Log::CloseFile();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].first, Log::Level::Warning);
    // Sinks get the bare message with its level as a separate value; the "[error]" prefix is found
    // only in the file.
    EXPECT_EQ(seen[2].second, "broken");
    auto read = [](const std::filesystem::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string current = read(path);
    EXPECT_NE(current.find("[warning] careful"), std::string::npos);
    EXPECT_NE(current.find("[error] broken"), std::string::npos);
    EXPECT_EQ(current.find("first run"), std::string::npos);
    EXPECT_NE(read(dir / "game.log.prev").find("[info] first run"), std::string::npos);
}

// The log never writes through a symbolic link standing at its name, dangling or not: the link
// is moved aside as the earlier log would be, and a new file of the folder's own takes its place.
TEST(Log, ALinkAtTheLogsNameIsNeverFollowed)
{
    const auto dir = std::filesystem::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / "log-link";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "elsewhere");
    const auto path = dir / "data" / "gridlock.log";
    const auto outside = dir / "elsewhere" / "written-through.log";
    for (const bool dangling : {true, false})
    {
        SCOPED_TRACE(dangling ? "dangling link" : "link to an existing file");
        // Removing the path takes away the entry itself and not what it points to. On the second
        // pass it is the log file left by the first, and the link below needs the name free.
        std::filesystem::remove(path);
        std::filesystem::remove(outside);
        if (!dangling)
            std::ofstream(outside) << "someone else's file\n";
        std::filesystem::create_symlink(outside, path);

        ASSERT_TRUE(Log::SetFile(path));
        Log::Info("a line of the game");
        Log::CloseFile();

        // Opening the dangling link for writing would have created its target, so the target must
        // still be missing in that case.
        EXPECT_EQ(std::filesystem::exists(outside), !dangling);
        if (!dangling)
        {
            std::ifstream in(outside);
            std::stringstream s;
            s << in.rdbuf();
            EXPECT_EQ(s.str(), "someone else's file\n");
        }
        // symlink_status looks at the entry itself; a plain status call would follow a link and
        // could report a regular file wrongly.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_NE(s.str().find("a line of the game"), std::string::npos);
        auto prev = path;
        prev += ".prev";
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(prev)));
    }
}

using TransformTest = coretest::CoreTest;

void ExpectNear(glm::vec3 a, glm::vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldValuesFollowTheParentChain)
{
    GameObject& parent = scene().CreateObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = 90;
    parent.transform().localScale = {2, 2, 1};
    GameObject& child = parent.CreateChild("child");
    child.transform().localPosition = {1, 0, 0};

    // Scaled by 2, turned a quarter anticlockwise, moved by 10.
    ExpectNear(child.transform().position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child.transform().rotation(), 90);
    ExpectNear(child.transform().lossyScale(), {2, 2, 1});
    // The parent's steps are undone in reverse: taking off 10 leaves (0, 2), a quarter turn back
    // gives (2, 0), and halving gives (1, 0).
    ExpectNear(parent.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});

    child.transform().SetPosition({4, 6, 0});
    ExpectNear(child.transform().position(), {4, 6, 0});

    // Re-parenting keeps the world placement unless told otherwise.
    child.SetParent(nullptr);
    ExpectNear(child.transform().localPosition, {4, 6, 0});
    EXPECT_FLOAT_EQ(child.transform().localRotation, 90);
    ExpectNear(child.transform().localScale, {2, 2, 1});
    // Passing false keeps the local values as they are, so the object moves in the world instead.
    // It joins at the end of the parent's children.
    child.SetParent(&parent, false);
    ExpectNear(child.transform().localPosition, {4, 6, 0});
    EXPECT_EQ(parent.children().back(), &child);

    // A zero scale has no inverse, so a plain division would give infinities or NaN here.
    parent.transform().localScale = {0, 0, 0}; // degenerate: no crash, the origin
    ExpectNear(parent.transform().InverseTransformPoint({3, 3, 0}), {0, 0, 0});
}

// Names of a list of objects, for comparing orders.
std::string Names(const std::vector<GameObject*>& objects)
{
    std::string out;
    for (const GameObject* g : objects)
        out += g->name();
    return out;
}

TEST_F(TransformTest, SiblingsReorderWithinTheirParentOrTheScene)
{
    GameObject& parent = scene().CreateObject("P");
    for (const char* name : {"a", "b", "c", "d"})
        parent.CreateChild(name);
    // The child is looked up anew on each call, so an index means the position after all the moves
    // made so far.
    auto child = [&](int i) -> GameObject& { return *parent.children()[static_cast<std::size_t>(i)]; };

    child(3).SetAsFirstSibling();
    EXPECT_EQ(Names(parent.children()), "dabc");
    // The index is the place in the finished list: d is taken out of "dabc", leaving "abc", and
    // ends up at position 2.
    child(0).SetSiblingIndex(2);
    EXPECT_EQ(Names(parent.children()), "abdc");
    child(1).SetSiblingIndex(99); // clamped to the end
    EXPECT_EQ(Names(parent.children()), "adcb");
    child(3).SetSiblingIndex(-5); // and to the start
    EXPECT_EQ(Names(parent.children()), "badc");
    EXPECT_EQ(child(2).siblingIndex(), 2);
    child(1).SetSiblingIndex(1); // where it is already
    EXPECT_EQ(Names(parent.children()), "badc");

    // Roots reorder among the scene's roots, the others keeping their order.
    GameObject& q = scene().CreateObject("Q");
    const std::string before = Names(scene().roots());
    EXPECT_EQ(q.siblingIndex(), static_cast<int>(scene().roots().size()) - 1);
    q.SetAsFirstSibling();
    EXPECT_EQ(scene().roots().front(), &q);
    // Q was last and is now first. Cutting it off both strings leaves the other roots, which must
    // read the same; this works because its name is a single letter.
    EXPECT_EQ(Names(scene().roots()).substr(1), before.substr(0, before.size() - 1));
    EXPECT_EQ(q.siblingIndex(), 0);
}
} // namespace

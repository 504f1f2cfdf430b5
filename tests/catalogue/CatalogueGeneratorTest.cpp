// The generator's promise: the same seed gives the same catalogue whatever the thread count,
// and a run resumed from its pool file ends where an unbroken run would.

#include "catalogue/CatalogueGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace
{
// The generator runs its jobs and its progress report on threads; a build without threads (the
// browser's) cannot run it, and says so instead of failing.
bool ThreadsAvailable()
{
    try
    {
        std::thread([] {}).join();
        return true;
    }
    catch (const std::system_error&)
    {
        return false;
    }
}

GeneratorConfig Tiny(int threads)
{
    GeneratorConfig c;
    c.seed = 20260;
    c.threads = threads;
    c.perTier = 3;
    c.samplingTasks = 4;
    c.samplesPerTask = 60;
    c.climbTasks = 3;
    c.climbIterations = 80;
    c.restartAfter = 30;
    c.maxClusterStates = 20000;
    c.sweepRounds = 1;
    c.sweepFrom = 17; // a few sources, so the sweeps take part too
    c.sweepBatch = 2;
    return c;
}

// FNV-1a over a text: a fixed, library-independent fingerprint.
uint64_t Fingerprint(std::string_view text)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
    {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

TEST(CatalogueGeneratorTest, TheSameSeedGivesTheSameCatalogueOnOneOrFourThreads)
{
    if (!ThreadsAvailable())
        GTEST_SKIP() << "this build has no threads";
    const GenerationResult one = GenerateCatalogue(Tiny(1));
    const GenerationResult four = GenerateCatalogue(Tiny(4));
    ASSERT_GT(one.clustersFound, 50u);
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(one.tiers[p], four.tiers[p]) << TierName(p);
    // The comparison compares something, and what it compares keeps the tier rules.
    for (int p = 0; p < 3; ++p)
    {
        ASSERT_EQ(one.tiers[p].size(), 3u) << TierName(p);
        for (size_t r = 0; r < one.tiers[p].size(); ++r)
        {
            const CatalogueRecord& rec = one.tiers[p][r];
            EXPECT_GE(rec.minmove, TIER_BANDS[p].lowest);
            EXPECT_LE(rec.minmove, TIER_BANDS[p].highest);
            EXPECT_EQ(rec.pack, p);
            EXPECT_EQ(rec.puzzle, static_cast<int>(r) + 1);
            if (r > 0)
            {
                EXPECT_LE(one.tiers[p][r - 1].minmove, rec.minmove);
            }
        }
    }
    // What generation produces is pinned, not only that it repeats: any change to sampling,
    // climbing, sweeping or choosing shows here. When a change to the generator is meant, the
    // new catalogue needs its own check run, and then this value is updated.
    std::vector<CatalogueRecord> all;
    for (const auto& tier : one.tiers)
        all.insert(all.end(), tier.begin(), tier.end());
    const std::string text = FormatCatalogue(all);
    char shown[17];
    std::snprintf(shown, sizeof shown, "%016llx", static_cast<unsigned long long>(Fingerprint(text)));
    EXPECT_EQ(std::string(shown), "902533d74a607e94") << text;

    // Another seed, another catalogue.
    GeneratorConfig other = Tiny(2);
    other.seed = 5;
    EXPECT_NE(GenerateCatalogue(other).tiers[1], one.tiers[1]);
}

TEST(CatalogueGeneratorTest, AResumedRunMatchesAnUnbrokenOne)
{
    if (!ThreadsAvailable())
        GTEST_SKIP() << "this build has no threads";
    const std::filesystem::path pool =
        std::filesystem::path(GRIDLOCK_TEST_BINARY_DIR) / "test-data" / "generator-pool.txt";
    std::filesystem::create_directories(pool.parent_path());
    std::filesystem::remove(pool);
    GeneratorConfig config = Tiny(2);
    config.poolPath = pool.string();
    std::string error;
    const auto whole = RunGeneratorTasks(config, error);
    ASSERT_EQ(error, "");

    // Cut the pool inside its last block, as a stopped run leaves it.
    std::ifstream in(pool);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    in.close();
    ASSERT_GT(lines.size(), 4u);
    lines.resize(lines.size() - 2);
    std::ofstream(pool, std::ios::trunc) << [&]
    {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return text;
    }();

    config.threads = 3;
    const auto resumed = RunGeneratorTasks(config, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(resumed.size(), whole.size());
    for (size_t t = 0; t < whole.size(); ++t)
    {
        ASSERT_EQ(resumed[t].size(), whole[t].size()) << "task " << t;
        for (size_t i = 0; i < whole[t].size(); ++i)
        {
            EXPECT_EQ(resumed[t][i].id, whole[t][i].id);
            EXPECT_EQ(resumed[t][i].board, whole[t][i].board);
        }
    }

    // A pool made with other settings is refused rather than mixed in.
    config.seed = 99;
    RunGeneratorTasks(config, error);
    EXPECT_NE(error.find("other settings"), std::string::npos) << error;
}
} // namespace

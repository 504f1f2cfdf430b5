#pragma once
// The catalogue check: every record against every rule the game and the generator promise.
//
// Format (the keys and their types, record 0 repeating record 1), layout rules, the exact
// fewest moves by the optimal search, a solved `solvedBoard` in the same cluster, each puzzle
// being the hardest start of its cluster, tier bands, numbering and order inside the tiers,
// and no two records from one cluster.

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct CheckOptions
{
    int perTier = 4000;
    int levelsInStage = 100;
    int threads = 1;
};

struct TierStatistics
{
    int count = 0;
    std::array<int, 3> minmove{}; // min, median, max
    std::array<int, 3> steps{};
    std::array<int, 3> vehicles{};
};

struct CheckReport
{
    std::vector<std::string> problems; // in record order
    std::array<TierStatistics, 6> tiers;
    size_t records = 0;
};

CheckReport CheckCatalogue(std::string_view text, const CheckOptions& options);
inline CheckReport CheckCatalogue(std::string_view text, int threads)
{
    CheckOptions options;
    options.threads = threads;
    return CheckCatalogue(text, options);
}

// The per-tier table, then "OK" or the first problems.
std::string FormatCheckReport(const CheckReport& report, size_t maxProblems = 25);

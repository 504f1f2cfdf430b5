#pragma once
// The catalogue generator: random layouts for the lower tiers, hill climbing over layouts for
// the upper ones, every layout replaced by the hardest start of its cluster and de-duplicated
// by cluster.
//
// Work is cut into numbered tasks, each with its own random stream drawn from the seed and its
// number, and the catalogue is chosen from the union of all task results. So the same seed gives
// the same catalogue however many threads share the tasks, and a run stopped half-way resumes
// from its pool file (one block per finished task) without changing the result.

#include "catalogue/CatalogueFormat.h"
#include "solver/ClusterAnalysis.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct GeneratorConfig
{
    uint64_t seed = 1;
    int threads = 1;
    std::string poolPath;             // "" keeps the pool in memory only
    int perTier = 4000;               // puzzles per tier
    int samplingTasks = 150;          // random-layout tasks
    int samplesPerTask = 2500;        // layouts drawn by one sampling task
    int climbTasks = 360;             // hill-climbing tasks
    int climbIterations = 3000;       // mutations tried by one climbing task
    int restartAfter = 400;           // climbing: mutations without a new best before starting over
    int sweepRounds = 8;              // rounds of trying every single change on the hard clusters
    int sweepFrom = 24;               // clusters at least this hard are swept
    int sweepBatch = 8;               // clusters per sweeping job
    size_t maxClusterStates = 250000; // larger clusters are skipped while searching
    std::ostream* progress = nullptr; // progress display, or nullptr for a quiet run
    double progressSeconds = 10.0;
};

struct PoolEntry
{
    ClusterId id;
    int moves = 0;     // hardest distance of the cluster, in slides
    uint32_t size = 0; // states in the cluster
    std::string board; // its hardest start
};

struct TierSummary
{
    int wanted = 0;
    int chosen = 0;
    int available = 0; // distinct clusters found within the band
    int allVehiclesMatter = 0;
    int nearCopies = 0; // chosen although a near-copy of another chosen layout
};

struct GenerationResult
{
    bool ok = false;
    std::string error;
    // Chosen puzzles of each tier, in catalogue order (rank 1 first).
    std::array<std::vector<CatalogueRecord>, 6> tiers;
    std::array<TierSummary, 6> summary;
    // The whole catalogue (record 0 repeating record 1); only when every tier is full and
    // perTier is a whole number of stages.
    std::vector<CatalogueRecord> catalogue;
    size_t clustersFound = 0;
    double seconds = 0;
};

GenerationResult GenerateCatalogue(const GeneratorConfig& config);

// Runs the tasks and sweeps only (used by the tests and by GenerateCatalogue): every job's
// entries, in job order.
std::vector<std::vector<PoolEntry>> RunGeneratorTasks(const GeneratorConfig& config, std::string& error);

// Picks and orders the puzzles of every tier from the pooled clusters.
GenerationResult ChooseCatalogue(const GeneratorConfig& config,
                                 const std::vector<std::vector<PoolEntry>>& tasks);

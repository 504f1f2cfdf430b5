/*
 * Searches for puzzle boards with seeded random work, keeps one entry per cluster and picks a
 * numbered catalogue from them. RunGeneratorTasks runs the numbered sampling and climbing tasks
 * first, because the sweeps start from the hard clusters those tasks found. ChooseCatalogue then
 * sorts the clusters into tiers, picks, solves and orders them. Jobs run in parallel, but each
 * draws on its own seed or source boards and results return in job order, so thread timing does
 * not change them. Finished jobs can be kept in a pool file and are loaded from it instead of
 * being run again.
 */
#include "catalogue/CatalogueGenerator.h"

#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Counts the car too. Mutate and Sweep test it before adding; RandomLayout needs no test because
// its callers ask for at most 13 others.
constexpr int MAX_VEHICLES = 15;
// Part of the header line that LoadPool compares, so raising it makes existing pool files be
// refused.
constexpr int POOL_VERSION = 1;
// In states. Larger clusters are sorted last by ChooseCatalogue, not excluded, so they are still
// picked when a distance runs short.
constexpr uint32_t HUGE_CLUSTER = 50000;

// Small, fully specified random source: the same numbers on every compiler and library.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    // The SplitMix64 step. It relies on unsigned arithmetic wrapping at 64 bits, which the
    // language defines, so the sequence is the same everywhere.
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above zero because of the modulo. Each call uses up one number,
    // so adding, dropping or reordering calls changes what every seed produces from there on.
    int Below(int n) { return static_cast<int>((Next() >> 11) % static_cast<uint64_t>(n)); }
    // Divides 53 random bits by 2 to the power 53, which a double holds exactly, so the result is
    // at least 0 and below 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
    uint64_t m_state;
};

// Gives every task its own stream from the seed and its number. A task can therefore run on any
// thread, in any order, or in a later run, and still draw the same numbers.
uint64_t TaskSeed(uint64_t seed, int task)
{
    Rng mix(seed * 0xD1342543DE82EF95ull + static_cast<uint64_t>(task) * 0x9E3779B97F4A7C15ull +
            0x1234567ull);
    mix.Next();
    return mix.Next();
}

// One bit per cell of the 6 by 6 board, at row * 6 + column. A horizontal vehicle of length 2 at
// row 2, column 3 sets bits 15 and 16; a vertical one of length 3 at row 1, column 4 sets bits 10,
// 16 and 22.
uint64_t CellsOf(const VehicleEntry& v)
{
    uint64_t m = 0;
    for (int k = 0; k < v.length; ++k)
        m |= uint64_t{1} << (v.horizontal ? v.row * 6 + v.column + k : (v.row + k) * 6 + v.column);
    return m;
}

uint64_t Occupancy(const std::vector<VehicleEntry>& layout)
{
    uint64_t occ = 0;
    for (const VehicleEntry& v : layout)
        occ |= CellsOf(v);
    return occ;
}

// A vehicle that a player would never see the point of: a horizontal one on the exit row
// to the right of the car blocks it for good.
bool BlocksForGood(const VehicleEntry& v, const VehicleEntry& car)
{
    return v.horizontal && v.row == car.row && v.column > car.column;
}

// Draws places until one is free, and gives up after 24 tries, so callers must expect nullopt on a
// crowded board. The layout must have the car in front, since the exit row test reads it.
std::optional<VehicleEntry> RandomVehicle(Rng& rng, const std::vector<VehicleEntry>& layout, uint64_t occ)
{
    for (int attempt = 0; attempt < 24; ++attempt)
    {
        VehicleEntry v;
        v.horizontal = rng.Below(2) == 0;
        v.length = rng.Below(4) == 0 ? 3 : 2;
        const int line = rng.Below(6);
        // Keeps the far end on the board: length 2 may start at 0 to 4, length 3 at 0 to 3.
        const int pos = rng.Below(7 - v.length);
        v.row = v.horizontal ? line : pos;
        v.column = v.horizontal ? pos : line;
        if ((CellsOf(v) & occ) == 0 && !BlocksForGood(v, layout.front()))
            return v;
    }
    return std::nullopt;
}

// Puts the car first, an order that Mutate, Sweep and the later checks depend on when they skip
// index 0. A vehicle that finds no place is left out, so the layout can hold fewer than others
// asks for.
std::vector<VehicleEntry> RandomLayout(Rng& rng, int others)
{
    std::vector<VehicleEntry> layout;
    // The car starts in column 0 to 3, so it covers at most columns 3 and 4 and does not yet stand
    // in the last column.
    layout.push_back(VehicleEntry{rng.Below(4), BOARD_EXIT_ROW, true, true, 2});
    uint64_t occ = Occupancy(layout);
    for (int k = 0; k < others; ++k)
    {
        if (const auto v = RandomVehicle(rng, layout, occ))
        {
            layout.push_back(*v);
            occ |= CellsOf(*v);
        }
    }
    return layout;
}

// One change to a layout: add, remove, replace or shift a vehicle other than the car.
std::optional<std::vector<VehicleEntry>> Mutate(Rng& rng, const std::vector<VehicleEntry>& layout)
{
    std::vector<VehicleEntry> out = layout;
    const int others = static_cast<int>(out.size()) - 1;
    const int kind = rng.Below(4);
    // With one other vehicle or none, every kind turns into an addition. A removal therefore
    // leaves at least one vehicle beside the car.
    if (kind == 0 || others <= 1) // add
    {
        if (static_cast<int>(out.size()) >= MAX_VEHICLES)
            return std::nullopt;
        const auto v = RandomVehicle(rng, out, Occupancy(out));
        if (!v)
            return std::nullopt;
        out.push_back(*v);
        return out;
    }
    // Gives 1 to others, so the car at index 0 cannot be the victim.
    const int victim = 1 + rng.Below(others);
    const VehicleEntry old = out[victim];
    out.erase(out.begin() + victim);
    if (kind == 1) // remove
        return out;
    // Taken after the erase, so the victim's own cells count as free for its replacement or its
    // new place.
    const uint64_t occ = Occupancy(out);
    if (kind == 2) // replace
    {
        const auto v = RandomVehicle(rng, out, occ);
        if (!v)
            return std::nullopt;
        out.push_back(*v);
        return out;
    }
    // shift: the same vehicle on a neighbouring line or elsewhere on its own
    for (int attempt = 0; attempt < 12; ++attempt)
    {
        VehicleEntry v = old;
        // Below(3) - 1 is -1, 0 or 1: the line before, the same line or the line after.
        const int line = (v.horizontal ? v.row : v.column) + rng.Below(3) - 1;
        if (line < 0 || line > 5)
            continue;
        const int pos = rng.Below(7 - v.length);
        v.row = v.horizontal ? line : pos;
        v.column = v.horizontal ? pos : line;
        // The same place again would be no change, so it costs one of the 12 attempts like a
        // blocked place does.
        if (v == old || (CellsOf(v) & occ) != 0 || BlocksForGood(v, out.front()))
            continue;
        out.push_back(v);
        return out;
    }
    return std::nullopt;
}

// How many clusters of one distance a task keeps: the lower tiers are easy to fill, so a
// task keeps only a few of each, while everything from the upper tiers is precious.
int KeepPerDistance(int moves, bool climbing)
{
    // In effect no limit.
    if (moves >= 20)
        return 1 << 30;
    if (moves >= 15)
        return climbing ? 25 : 1 << 30;
    if (moves >= 11)
        return climbing ? 6 : 60;
    // Climbs and sweeps store nothing of ten moves or fewer, so the two lowest tiers are filled by
    // the sampling tasks alone.
    if (climbing)
        return 0;
    return moves <= 3 ? 40 : 60;
}

// Does the work of one job at a time and reuses its buffers between jobs. Run and Sweep both clear
// the seen clusters, the counts and the entries first; anything left over would make a job's
// result depend on what the same worker did before. It holds mutable state without a lock, so each
// worker thread has its own. The config is kept by reference and must outlive it.
class TaskRunner
{
public:
    explicit TaskRunner(const GeneratorConfig& config) : m_config(config) {}

    std::vector<PoolEntry> Run(int task)
    {
        m_seen.clear();
        m_kept.fill(0);
        m_entries.clear();
        Rng rng(TaskSeed(m_config.seed, task));
        // The task number alone decides the kind of work, so the number of sampling tasks is part
        // of the pool header.
        if (task < m_config.samplingTasks)
            Sample(rng);
        else
            Climb(rng);
        return Finish();
    }

    // Every layout one change away from each source: each vehicle other than the car taken
    // away or put on any other free place of its kind, and any vehicle added anywhere. Hard
    // clusters lie close together, and this finds the ones the climbs walked past.
    std::vector<PoolEntry> Sweep(const std::vector<std::string>& sources)
    {
        m_seen.clear();
        m_kept.fill(0);
        m_entries.clear();
        for (const std::string& board : sources)
        {
            const std::vector<VehicleEntry> layout = ParseBoardString(board).vehicles;
            if (layout.empty())
                continue;
            std::vector<VehicleEntry> changed;
            for (size_t i = 1; i < layout.size(); ++i)
            {
                changed = layout;
                changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
                // The layout with the vehicle simply taken away is tried first, then serves as the
                // base for putting that vehicle elsewhere.
                Evaluate(changed, true);
                const uint64_t occ = Occupancy(changed);
                ForEachPlacement(layout[i].horizontal, layout[i].length, occ, changed.front(),
                                 [&](const VehicleEntry& v)
                                 {
                                     // Its old place would only give the source board back.
                                     if (v == layout[i])
                                         return;
                                     // Pushed, evaluated and popped, so that one vector serves all
                                     // placements without being copied.
                                     changed.push_back(v);
                                     Evaluate(changed, true);
                                     changed.pop_back();
                                 });
            }
            // A full board gets no additions, but its removals and moves above are still tried.
            if (static_cast<int>(layout.size()) < MAX_VEHICLES)
            {
                changed = layout;
                const uint64_t occ = Occupancy(layout);
                for (const bool horizontal : {true, false})
                    for (const int length : {2, 3})
                        ForEachPlacement(horizontal, length, occ, layout.front(),
                                         [&](const VehicleEntry& v)
                                         {
                                             changed.push_back(v);
                                             Evaluate(changed, true);
                                             changed.pop_back();
                                         });
            }
        }
        return Finish();
    }

private:
    // Sorting by id gives a job's entries one fixed order. The vector is moved out, which is why
    // the next job must clear m_entries before using it.
    std::vector<PoolEntry> Finish()
    {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const PoolEntry& a, const PoolEntry& b) { return a.id < b.id; });
        return std::move(m_entries);
    }

    // Calls fn for each free place on the board. Before the filters there are 6 * 5 = 30 places
    // for length 2 and 6 * 4 = 24 for length 3. The occupied cells are a snapshot, so fn may
    // change the layout it came from without disturbing the loop.
    template <class Fn>
    static void ForEachPlacement(bool horizontal, int length, uint64_t occ, const VehicleEntry& car, Fn&& fn)
    {
        for (int line = 0; line < 6; ++line)
            for (int pos = 0; pos + length <= 6; ++pos)
            {
                VehicleEntry v;
                v.horizontal = horizontal;
                v.length = length;
                v.row = horizontal ? line : pos;
                v.column = horizontal ? pos : line;
                if ((CellsOf(v) & occ) == 0 && !BlocksForGood(v, car))
                    fn(v);
            }
    }

    // Explores a layout's cluster; the hardest distance, or -1 when unsolvable or too large.
    int Evaluate(const std::vector<VehicleEntry>& layout, bool climbing)
    {
        // The false return covers a cluster above maxClusterStates. After a successful call
        // m_analysis still holds this cluster, and Climb reads its hardest layout from there.
        if (!m_analysis.Explore(layout, false, m_config.maxClusterStates) || !m_analysis.Solvable())
            return -1;
        const int moves = m_analysis.HardestMoves();
        if (moves < 1)
            return moves;
        // Distances from 63 up share the last counter. That has no effect on what is kept, because
        // there is no real limit from 20 moves on.
        const int bucket = std::min(moves, 63);
        // The distance is returned even when the cluster is not stored, so a climb can pass
        // through easy or already full distances on its way up.
        if (m_kept[bucket] >= KeepPerDistance(moves, climbing))
            return moves;
        // Many layouts lead into the same cluster, and only the first is stored. This covers one
        // job; repeats between jobs are merged in ChooseCatalogue.
        if (!m_seen.insert(m_analysis.Id()).second)
            return moves;
        ++m_kept[bucket];
        PoolEntry entry;
        entry.id = m_analysis.Id();
        entry.moves = moves;
        entry.size = static_cast<uint32_t>(m_analysis.Size());
        // The stored board is the hardest start of the cluster, not the layout that led to it.
        entry.board = FormatBoardString(m_analysis.Layout(m_analysis.HardestIndex()));
        m_entries.push_back(std::move(entry));
        return moves;
    }

    void Sample(Rng& rng)
    {
        for (int s = 0; s < m_config.samplesPerTask; ++s)
        {
            // Few vehicles give the gentle puzzles, crowded boards the long ones.
            const int others = 1 + rng.Below(13);
            Evaluate(RandomLayout(rng, others), false);
        }
    }

    // Hill climbing on the hardest distance of a cluster: change one vehicle, explore the result,
    // and go on from its hardest start if it is at least as hard. Every cluster met on the way is
    // offered to the store by Evaluate.
    void Climb(Rng& rng)
    {
        std::vector<VehicleEntry> current;
        int currentMoves = -1;
        int best = -1;
        int sinceBest = 0;
        for (int it = 0; it < m_config.climbIterations; ++it)
        {
            // Starts afresh when there is no usable layout yet, or when more than restartAfter
            // evaluated changes brought no new best. If the fresh layout cannot be used either,
            // currentMoves stays below 1 and the next round draws again. A restart uses up one
            // iteration.
            if (currentMoves < 1 || sinceBest > m_config.restartAfter)
            {
                const std::vector<VehicleEntry> fresh = RandomLayout(rng, 7 + rng.Below(7));
                currentMoves = Evaluate(fresh, true);
                if (currentMoves >= 1)
                    current = m_analysis.Layout(m_analysis.HardestIndex());
                best = currentMoves;
                sinceBest = 0;
                continue;
            }
            const auto candidate = Mutate(rng, current);
            // A change that found no place costs an iteration but does not count towards a
            // restart.
            if (!candidate)
                continue;
            const int moves = Evaluate(*candidate, true);
            ++sinceBest;
            if (moves < 1)
                continue;
            // Sideways moves keep the climb wandering over plateaus; a rare step down lets it
            // leave a local top.
            if (moves >= currentMoves || rng.Unit() < 0.02)
            {
                // Must be read before the next Evaluate, which overwrites the analysis.
                current = m_analysis.Layout(m_analysis.HardestIndex());
                currentMoves = moves;
            }
            // Compared with the best since the restart, not with the current distance. After a
            // step down from 22 to 20, climbing back to 22 does not reset the counter.
            if (moves > best)
            {
                best = moves;
                sinceBest = 0;
            }
        }
    }

    const GeneratorConfig& m_config;
    ClusterAnalysis m_analysis;
    // Clusters stored by the current job.
    std::unordered_set<ClusterId, ClusterIdHash> m_seen;
    // Clusters stored per distance, indexed by min(moves, 63).
    std::array<int, 64> m_kept{};
    std::vector<PoolEntry> m_entries;
};

// Lists the settings that change what a numbered task finds. LoadPool compares the whole line, so
// even a change of wording turns existing pool files away.
std::string PoolHeader(const GeneratorConfig& c)
{
    std::ostringstream out;
    // The number of climbing tasks is left out: a task's work depends on its number only, so a
    // finished run can be taken further with more climbs on the same pool.
    out << "gridlock-pool " << POOL_VERSION << " seed " << c.seed << " sampling " << c.samplingTasks << "x"
        << c.samplesPerTask << " climbing x" << c.climbIterations << " restart " << c.restartAfter
        << " states " << c.maxClusterStates;
    return out.str();
}

// Reads the finished blocks of a pool file, by tag. A block cut short by a stopped run is
// dropped and its job runs again.
bool LoadPool(const GeneratorConfig& config, std::map<std::string, std::vector<PoolEntry>>& blocks,
              std::string& error)
{
    std::ifstream in(config.poolPath);
    if (!in)
        return true; // a new pool
    std::string line;
    // An empty file counts as new too, and RunGeneratorTasks then writes the header into it.
    if (!std::getline(in, line))
        return true;
    if (line != PoolHeader(config))
    {
        error =
            "pool file " + config.poolPath + " was made with other settings (" + line + "); use another file";
        return false;
    }
    std::string tag;
    bool open = false;
    std::vector<PoolEntry> block;
    while (std::getline(in, line))
    {
        // A new task line drops whatever an unfinished block before it had collected.
        if (line.rfind("task ", 0) == 0)
        {
            tag = line.substr(5);
            open = true;
            block.clear();
        }
        else if (line.rfind("end ", 0) == 0)
        {
            // A block counts only once its end line names the same tag. If a tag occurs twice,
            // emplace keeps the first block.
            if (open && line.substr(4) == tag)
                blocks.emplace(tag, std::move(block));
            block.clear();
            open = false;
        }
        else if (line.rfind("c ", 0) == 0 && open)
        {
            std::istringstream fields(line.substr(2));
            std::string hex;
            PoolEntry e;
            fields >> hex >> e.moves >> e.size;
            // The board is the rest of the line and contains spaces itself, so it is read with
            // getline and must stay the last field.
            std::getline(fields >> std::ws, e.board);
            const auto id = ClusterId::FromHex(hex);
            if (!id || e.board.empty())
            {
                // With open cleared, the remaining entries and the end line of this block are
                // ignored until the next task line.
                open = false; // damaged block: run the job again
                continue;
            }
            e.id = *id;
            block.push_back(std::move(e));
        }
    }
    return true;
}

// Writes the text LoadPool reads back: a task line, one "c" line per entry with id, moves, size
// and board, then the end line that marks the block as complete. The two must change together.
std::string PoolBlock(const std::string& tag, const std::vector<PoolEntry>& entries)
{
    std::string out = "task " + tag + "\n";
    for (const PoolEntry& e : entries)
        out += "c " + e.id.ToHex() + " " + std::to_string(e.moves) + " " + std::to_string(e.size) + " " +
               e.board + "\n";
    out += "end " + tag + "\n";
    return out;
}

// 125.4 seconds become "2m05s". A negative estimate is shown as zero.
std::string Duration(double seconds)
{
    const long s = std::lround(std::max(0.0, seconds));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ldm%02lds", s / 60, s % 60);
    return buffer;
}

// Per-tier targets for each distance, for 4000 puzzles a tier: the first Easy stage teaches
// with one-, two- and three-move puzzles, the other bands are spread evenly.
std::map<int, int> DistanceTargets(int pack, int perTier)
{
    // The Easy shares add up to 4000, and the first three to 100, one stage. A band of four
    // distances gets 1000 each, a band of five 800 each.
    std::map<int, int> share;
    if (pack == 0)
        share = {{1, 10}, {2, 30}, {3, 60}, {4, 900}, {5, 1300}, {6, 1700}};
    else
        for (int d = TIER_BANDS[pack].lowest; d <= TIER_BANDS[pack].highest; ++d)
            share[d] = 4000 / (TIER_BANDS[pack].highest - TIER_BANDS[pack].lowest + 1);
    std::map<int, int> targets;
    // Scaling rounds each distance on its own, so the sum can miss perTier. For Easy at 100 a tier
    // the targets are 0, 1, 2, 23, 33 and 43, which make 102; ChooseCatalogue takes the excess off
    // again.
    for (const auto& [d, s] : share)
        targets[d] = static_cast<int>(std::lround(double(s) * perTier / 4000.0));
    return targets;
}

// Order-independent fingerprint of a layout, and of each layout one vehicle short of it.
uint64_t VehicleHash(const VehicleEntry& v)
{
    // Each field gets its own bits, so two different vehicles do not start from the same number
    // before mixing.
    uint64_t x = uint64_t(v.column) | uint64_t(v.row) << 4 | uint64_t(v.horizontal) << 8 |
                 uint64_t(v.player) << 9 | uint64_t(v.length) << 10;
    x = (x + 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 32);
}

// A cluster under consideration for a tier. The entry points into the task results, which must
// stay alive and unmoved while choosing. The layout is filled in only for distances that picks are
// wanted from.
struct Candidate
{
    const PoolEntry* entry = nullptr;
    std::vector<VehicleEntry> layout;
    // A repeatable shuffle key; the lower one is looked at first.
    uint64_t preference = 0;
    // Also false for candidates that were not examined.
    bool allMatter = false;
};

// True when taking away any one vehicle other than the car makes the puzzle shorter.
bool EveryVehicleMatters(OptimalSearcher& searcher, const std::vector<VehicleEntry>& layout, int moves)
{
    // A puzzle of one move cannot get shorter in any useful way, and a car on its own has nothing
    // to take away.
    if (moves <= 1 || layout.size() <= 1)
        return false;
    std::vector<VehicleEntry> fewer;
    for (size_t skip = 1; skip < layout.size(); ++skip)
    {
        fewer.clear();
        for (size_t i = 0; i < layout.size(); ++i)
            if (i != skip)
                fewer.push_back(layout[i]);
        // Still needing the full number of moves without this vehicle means it adds nothing, and
        // one such vehicle settles the answer.
        if (!searcher.MovesWithin(fewer, moves - 1))
            return false;
    }
    return true;
}

// Calls fn(worker, i) once for each i below count and returns when all calls are done. The calling
// thread works as worker 0, so one thread means no extra ones. The order of the calls is open; fn
// must write to places belonging to its own i and may use worker to pick a helper object of its
// own.
template <class Fn> void ParallelFor(int threads, size_t count, Fn&& fn)
{
    std::atomic<size_t> next{0};
    auto work = [&](int worker)
    {
        // The atomic increment gives each index to one worker. The counter may run past count,
        // once for every worker that stops.
        for (size_t i = next++; i < count; i = next++)
            fn(worker, i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

// Remembers the accepted layouts and finds those that differ from a new one by at most a single
// vehicle. A layout's fingerprint is the sum of its vehicles' hashes, so the order does not matter
// and taking a vehicle away is a subtraction. If car, A, B was accepted, car+A and car+B are on
// record, and car, A, C conflicts through car+A. The car itself is never taken away.
class NearCopyRegistry
{
public:
    bool Conflicts(const std::vector<VehicleEntry>& layout) const
    {
        const uint64_t full = Full(layout);
        // The new layout is an accepted one with a vehicle missing.
        if (m_shorter.count(full))
            return true;
        for (size_t i = 1; i < layout.size(); ++i)
        {
            const uint64_t less = full - VehicleHash(layout[i]);
            // Either the new layout has one vehicle more than an accepted one, or the two share
            // everything but one vehicle each.
            if (m_full.count(less) || m_shorter.count(less))
                return true;
        }
        return false;
    }
    void Add(const std::vector<VehicleEntry>& layout)
    {
        const uint64_t full = Full(layout);
        m_full.insert(full);
        for (size_t i = 1; i < layout.size(); ++i)
            m_shorter.insert(full - VehicleHash(layout[i]));
    }

private:
    static uint64_t Full(const std::vector<VehicleEntry>& layout)
    {
        uint64_t h = 0;
        for (const VehicleEntry& v : layout)
            h += VehicleHash(v);
        return h;
    }
    std::unordered_set<uint64_t> m_full;
    std::unordered_set<uint64_t> m_shorter;
};
} // namespace

namespace
{
// One unit of work with a stable name: the numbered random tasks, then the sweeps, named by
// their round, their number and a fingerprint of the clusters they start from.
struct Job
{
    // The key under which the pool file stores the result, so it has to name the same work in
    // every run.
    std::string tag;
    // Expected cost relative to other jobs of the phase; it affects the time estimate only.
    double weight = 1;
    std::function<std::vector<PoolEntry>(TaskRunner&)> run;
};

// Runs batches of jobs on worker threads, takes finished ones from the pool blocks and reports
// progress. One runner serves all phases, so found, fill and started carry on from the tasks into
// the sweeps. While workers are running, its counters and the pool stream are used under the mutex
// in Run.
struct JobRunner
{
    JobRunner(const GeneratorConfig& c, std::map<std::string, std::vector<PoolEntry>>& b, std::ofstream& p)
        : config(c), blocks(b), pool(p)
    {
    }

    const GeneratorConfig& config;
    std::map<std::string, std::vector<PoolEntry>>& blocks;
    std::ofstream& pool;
    std::unordered_map<ClusterId, int, ClusterIdHash> found;
    std::array<int, 6> fill{};
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    // Counts a cluster for its tier the first time it turns up in the whole run. It takes no lock
    // itself: Run calls it before the threads start, or with the mutex held.
    void Count(const std::vector<PoolEntry>& entries)
    {
        for (const PoolEntry& e : entries)
            if (found.emplace(e.id, e.moves).second)
                for (int p = 0; p < 6; ++p)
                    if (e.moves >= TIER_BANDS[p].lowest && e.moves <= TIER_BANDS[p].highest)
                        ++fill[p];
    }

    // Runs the jobs not yet in the pool; the results of all of them, in job order.
    std::vector<std::vector<PoolEntry>> Run(const std::vector<Job>& jobs, const char* phase)
    {
        // Sized beforehand, so a worker can put its result in the job's own slot whatever order
        // the jobs finish in.
        std::vector<std::vector<PoolEntry>> results(jobs.size());
        std::vector<size_t> todo;
        double workLeft = 0;
        for (size_t j = 0; j < jobs.size(); ++j)
        {
            const auto it = blocks.find(jobs[j].tag);
            if (it != blocks.end())
            {
                results[j] = it->second;
                Count(results[j]);
            }
            else
            {
                todo.push_back(j);
                workLeft += jobs[j].weight;
            }
        }
        std::mutex mutex;
        std::condition_variable wake;
        double workDone = 0;
        size_t finished = 0;
        const auto phaseStart = std::chrono::steady_clock::now();
        // Reads the counters the workers change, so it must be called with the mutex held.
        auto report = [&](bool last)
        {
            if (!config.progress)
                return;
            const auto now = std::chrono::steady_clock::now();
            const double elapsed = std::chrono::duration<double>(now - started).count();
            const double inPhase = std::chrono::duration<double>(now - phaseStart).count();
            std::ostringstream line;
            line << "[catalogue] " << phase << " " << (jobs.size() - todo.size() + finished) << "/"
                 << jobs.size();
            for (int p = 0; p < 6; ++p)
                line << "  " << TierName(p) << " " << std::min(fill[p], config.perTier) << "/"
                     << config.perTier;
            line << "  elapsed " << Duration(elapsed);
            // Time per unit of finished weight times the weight still open: 60 seconds for 3 units
            // of 12 leave 60 / 3 * 9 = 180 seconds. Jobs loaded from the pool are not part of
            // either number.
            if (!last && workDone > 0)
                line << "  " << phase << " left ~" << Duration(inPhase / workDone * (workLeft - workDone));
            *config.progress << line.str() << std::endl;
        };
        std::atomic<size_t> next{0};
        bool stop = false;
        auto worker = [&]
        {
            TaskRunner runner(config);
            for (size_t k = next++; k < todo.size(); k = next++)
            {
                const Job& job = jobs[todo[k]];
                // The search and the formatting of the block happen before the lock, so workers
                // wait for each other only during the short bookkeeping.
                std::vector<PoolEntry> entries = job.run(runner);
                const std::string block = pool.is_open() ? PoolBlock(job.tag, entries) : std::string();
                std::lock_guard lock(mutex);
                // Written as a whole under the lock, so blocks of different workers do not mix.
                // The flush passes a finished job on at once, so a run stopped later does not lose
                // it in the stream's buffer.
                if (pool.is_open())
                    pool << block << std::flush;
                Count(entries);
                // The entries are moved away here, so this has to come after Count.
                results[todo[k]] = std::move(entries);
                workDone += job.weight;
                ++finished;
            }
        };
        std::thread monitor(
            [&]
            {
                std::unique_lock lock(mutex);
                while (!stop)
                {
                    // Gives up the mutex while waiting, so the workers can go on. The second test
                    // of stop keeps a progress line from following the final report.
                    wake.wait_for(lock, std::chrono::duration<double>(config.progressSeconds));
                    if (!stop)
                        report(false);
                }
            });
        std::vector<std::thread> workers;
        for (int i = 0; i < std::max(1, config.threads); ++i)
            workers.emplace_back(worker);
        for (std::thread& w : workers)
            w.join();
        {
            // Set under the mutex, so the monitor cannot miss it between testing stop and starting
            // to wait.
            std::lock_guard lock(mutex);
            stop = true;
            report(true);
        }
        // Ends the monitor's wait at once instead of after up to progressSeconds.
        wake.notify_all();
        monitor.join();
        return results;
    }
};
} // namespace

// Returns the entries of all jobs, first the numbered tasks in order, then the sweeps round by
// round. Trouble with the pool file is reported through error, with an empty result.
std::vector<std::vector<PoolEntry>> RunGeneratorTasks(const GeneratorConfig& config, std::string& error)
{
    std::map<std::string, std::vector<PoolEntry>> blocks;
    if (!config.poolPath.empty() && !LoadPool(config, blocks, error))
        return {};
    std::ofstream pool;
    if (!config.poolPath.empty())
    {
        // Has to be found out before the open below, which creates a missing file.
        const bool fresh =
            !std::ifstream(config.poolPath).good() || std::ifstream(config.poolPath).peek() == EOF;
        // Append mode keeps the blocks of earlier runs.
        pool.open(config.poolPath, std::ios::app);
        if (!pool)
        {
            error = "cannot write the pool file " + config.poolPath;
            return {};
        }
        if (fresh)
            pool << PoolHeader(config) << "\n" << std::flush;
    }
    JobRunner runner(config, blocks, pool);

    std::vector<Job> first;
    for (int t = 0; t < config.samplingTasks + config.climbTasks; ++t)
    {
        Job job;
        job.tag = std::to_string(t);
        // Climbing tasks cost far more than sampling ones; weigh them for the estimate.
        job.weight =
            t < config.samplingTasks ? config.samplesPerTask / 2500.0 : 2.3 * config.climbIterations / 3000.0;
        // Captures the number by value, because the job runs after the loop has moved on.
        job.run = [t](TaskRunner& r) { return r.Run(t); };
        first.push_back(std::move(job));
    }
    std::vector<std::vector<PoolEntry>> all = runner.Run(first, "tasks");

    // Sweeps: each round starts from the hard clusters not swept before, in id order.
    std::unordered_set<ClusterId, ClusterIdHash> swept;
    for (int round = 1; round <= config.sweepRounds; ++round)
    {
        // The map puts the sources in id order, whichever job found them, so the same clusters are
        // cut into the same batches. The pointers lead into all, which grows only after the boards
        // have been copied into jobs.
        std::map<ClusterId, const PoolEntry*> sources;
        for (const auto& entries : all)
            for (const PoolEntry& e : entries)
                if (e.moves >= config.sweepFrom && !swept.count(e.id))
                    sources.emplace(e.id, &e);
        // No hard cluster is left that was not swept, so further rounds would find nothing to
        // start from.
        if (sources.empty())
            break;
        std::vector<Job> jobs;
        std::vector<std::string> batch;
        uint64_t fingerprint = 0;
        auto flush = [&]
        {
            if (batch.empty())
                return;
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
            Job job;
            // The fingerprint makes the tag depend on the sources. If more climbs change the set
            // of hard clusters, the tag changes too, and an older block is not taken for this job.
            job.tag = "sweep-" + std::to_string(round) + "-" + std::to_string(jobs.size()) + "-" + hex;
            job.weight = static_cast<double>(batch.size());
            // Copies the boards into the job, since batch is cleared for the next one.
            job.run = [boards = batch](TaskRunner& r) { return r.Sweep(boards); };
            jobs.push_back(std::move(job));
            batch.clear();
            fingerprint = 0;
        };
        for (const auto& [id, e] : sources)
        {
            swept.insert(id);
            batch.push_back(e->board);
            // Multiplying before adding makes the order of the ids count as well as their values.
            fingerprint = fingerprint * 0x100000001B3ull + ClusterIdHash{}(id);
            if (static_cast<int>(batch.size()) == config.sweepBatch)
                flush();
        }
        // Takes the rest that did not fill a batch: with a batch size of 10, 25 sources give jobs
        // of 10, 10 and 5.
        flush();
        const std::string phase = "sweep " + std::to_string(round);
        std::vector<std::vector<PoolEntry>> found = runner.Run(jobs, phase.c_str());
        // The new clusters join the results and can become sources of the next round.
        for (auto& entries : found)
            all.push_back(std::move(entries));
    }
    return all;
}

// Works through the tiers from the easiest up: set a quota per distance, sort the clusters of that
// distance, pick in three passes, solve and number the picks. The catalogue itself is put together
// only if all six tiers are full.
GenerationResult ChooseCatalogue(const GeneratorConfig& config,
                                 const std::vector<std::vector<PoolEntry>>& tasks)
{
    GenerationResult result;
    // Union of all clusters; a cluster's entry is the same whichever task found it.
    std::unordered_map<ClusterId, const PoolEntry*, ClusterIdHash> unique;
    for (const std::vector<PoolEntry>& entries : tasks)
        for (const PoolEntry& e : entries)
            unique.emplace(e.id, &e);
    result.clustersFound = unique.size();

    std::array<std::vector<Candidate>, 6> byTier;
    // The bands do not overlap, so a cluster lands in one tier at most.
    for (const auto& [id, e] : unique)
        for (int p = 0; p < 6; ++p)
            if (e->moves >= TIER_BANDS[p].lowest && e->moves <= TIER_BANDS[p].highest)
            {
                Candidate c;
                c.entry = e;
                // Mixing in the seed gives each seed its own selection. It also replaces the order
                // of the hash map, which is not fixed, with one that can be repeated.
                c.preference = ClusterIdHash{}(id) ^ (config.seed * 0x9E3779B97F4A7C15ull);
                byTier[p].push_back(std::move(c));
            }

    const int threads = std::max(1, config.threads);
    // One searcher per worker number, so ParallelFor can use them without a lock.
    std::vector<OptimalSearcher> searchers(threads);
    // Kept across the tiers, so a pick is also compared with those of the easier tiers.
    NearCopyRegistry registry;
    for (int p = 0; p < 6; ++p)
    {
        std::vector<Candidate>& all = byTier[p];
        TierSummary& summary = result.summary[p];
        summary.wanted = config.perTier;
        summary.available = static_cast<int>(all.size());

        // How many of each distance: God takes the hardest found; the others follow targets,
        // a shortfall at one distance made up from the hardest distances with clusters to spare.
        std::map<int, std::vector<Candidate*>> byMoves;
        for (Candidate& c : all)
            byMoves[c.entry->moves].push_back(&c);
        std::map<int, int> quota;
        int left = config.perTier;
        if (p == 5)
        {
            // From the hardest distance down, taking whole distances until the tier is full.
            for (auto it = byMoves.rbegin(); it != byMoves.rend() && left > 0; ++it)
            {
                quota[it->first] = std::min<int>(left, static_cast<int>(it->second.size()));
                left -= quota[it->first];
            }
        }
        else
        {
            for (const auto& [d, target] : DistanceTargets(p, config.perTier))
            {
                // The count test avoids byMoves[d] on a missing distance, which would add an empty
                // entry to the map.
                const int have = byMoves.count(d) ? static_cast<int>(byMoves[d].size()) : 0;
                quota[d] = std::min(target, have);
                left -= quota[d];
            }
            // Skipped when the targets already reach perTier. A distance with 1500 clusters and a
            // quota of 1000 can give up to 500 more.
            for (auto it = byMoves.rbegin(); it != byMoves.rend() && left > 0; ++it)
            {
                const int spare = static_cast<int>(it->second.size()) - quota[it->first];
                const int extra = std::min(spare, left);
                quota[it->first] += extra;
                left -= extra;
            }
            // Takes one from each distance, hardest first, until the sum fits. In the Easy example
            // of 102 for 100, 43 becomes 42 and 33 becomes 32. The quotas add up to more than
            // perTier here, so there is one above zero to reduce and the loop ends.
            while (left < 0) // rounding of the targets overshot
                for (auto it = quota.rbegin(); it != quota.rend() && left < 0; ++it)
                    if (it->second > 0)
                    {
                        --it->second;
                        ++left;
                    }
        }

        std::vector<Candidate*> chosen;
        for (auto& entry : byMoves)
        {
            // A plain reference, not a structured binding: the lambdas below capture it.
            const int d = entry.first;
            std::vector<Candidate*>& list = entry.second;
            const int want = quota.count(d) ? quota[d] : 0;
            if (want <= 0)
                continue;
            // Huge clusters (a few loose vehicles wandering a near-empty board) come last: they
            // add nothing to the puzzle and make every later check of it slow.
            // The first lessons (one to three moves) come on uncluttered boards.
            const bool lesson = p == 0 && d <= 3;
            // Takes the number of spaces in the board text as the measure of clutter, which avoids
            // parsing it.
            auto vehicles = [](const Candidate* c)
            { return std::count(c->entry->board.begin(), c->entry->board.end(), ' '); };
            std::sort(list.begin(), list.end(),
                      [&](const Candidate* a, const Candidate* b)
                      {
                          const bool hugeA = a->entry->size > HUGE_CLUSTER;
                          const bool hugeB = b->entry->size > HUGE_CLUSTER;
                          // If just one of the two is huge, the other comes first.
                          if (hugeA != hugeB)
                              return hugeB;
                          if (lesson && vehicles(a) != vehicles(b))
                              return vehicles(a) < vehicles(b);
                          // The id decides between equal preferences, so the order is complete and
                          // does not depend on how the list was filled.
                          return a->preference != b->preference ? a->preference < b->preference
                                                                : a->entry->id < b->entry->id;
                      });
            // Look closer at a few more than needed, so the picks can be choosy.
            const size_t look = std::min(list.size(), static_cast<size_t>(want) * 2 + 20);
            ParallelFor(threads, look,
                        [&](int worker, size_t i)
                        {
                            // Each index stands for a different candidate, so the workers write
                            // without a lock.
                            Candidate& c = *list[i];
                            const ParsedBoard parsed = ParseBoardString(c.entry->board);
                            c.layout = parsed.vehicles;
                            c.allMatter = EveryVehicleMatters(searchers[worker], c.layout, c.entry->moves);
                        });
            // The rest need a layout for the near-copy test in the later passes. Their allMatter
            // stays false, so the first pass steps over them.
            for (size_t i = look; i < list.size(); ++i)
                list[i]->layout = ParseBoardString(list[i]->entry->board).vehicles;
            std::vector<char> taken(list.size(), 0);
            int got = 0;
            // First every vehicle mattering and no near-copy, then no near-copy, then anything.
            for (int pass = 0; pass < 3 && got < want; ++pass)
                for (size_t i = 0; i < list.size() && got < want; ++i)
                {
                    if (taken[i])
                        continue;
                    Candidate& c = *list[i];
                    if (pass == 0 && !c.allMatter)
                        continue;
                    // Tested anew in each pass, because every pick adds to the registry.
                    const bool near = registry.Conflicts(c.layout);
                    if (pass < 2 && near)
                        continue;
                    taken[i] = 1;
                    ++got;
                    // Can count only in the last pass, as the earlier ones skip near-copies.
                    summary.nearCopies += near ? 1 : 0;
                    summary.allVehiclesMatter += c.allMatter ? 1 : 0;
                    registry.Add(c.layout);
                    chosen.push_back(&c);
                }
        }

        // Solve each pick once more: its one-cell steps order it, its solved layout is stored.
        std::vector<CatalogueRecord> records(chosen.size());
        // Needed for the sort below; not copied into the record.
        std::vector<int> steps(chosen.size());
        ParallelFor(threads, chosen.size(),
                    [&](int worker, size_t i)
                    {
                        const OptimalResult solved = searchers[worker].Solve(chosen[i]->layout);
                        records[i].minmove = solved.moves;
                        records[i].pack = p;
                        records[i].board = chosen[i]->entry->board;
                        records[i].solvedBoard = FormatBoardString(solved.solvedLayout);
                        steps[i] = solved.steps;
                    });
        // Sorts indices rather than records, so that records, steps and chosen keep matching
        // positions.
        std::vector<size_t> order(chosen.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b)
                  {
                      // Fewest moves first, then fewer steps, then the smaller cluster; the id
                      // settles what is left, so the numbering can be repeated.
                      const auto ka = std::make_tuple(records[a].minmove, steps[a], chosen[a]->entry->size,
                                                      chosen[a]->entry->id);
                      const auto kb = std::make_tuple(records[b].minmove, steps[b], chosen[b]->entry->size,
                                                      chosen[b]->entry->id);
                      return ka < kb;
                  });
        for (size_t rank = 0; rank < order.size(); ++rank)
        {
            CatalogueRecord r = records[order[rank]];
            // Numbers start at 1 in each tier and can be given only after the sort.
            r.puzzle = static_cast<int>(rank) + 1;
            result.tiers[p].push_back(std::move(r));
        }
        summary.chosen = static_cast<int>(result.tiers[p].size());
    }

    // A stage holds 100 levels; a smaller trial catalogue makes each tier one short stage.
    const int stageLength = std::min(100, config.perTier);
    // The stages must divide the tier evenly: 30 a tier is one stage of 30, 400 is four of 100,
    // while 250 leaves 50 over and does not count as full.
    bool full = config.perTier % stageLength == 0;
    for (int p = 0; p < 6; ++p)
        full = full && result.summary[p].chosen == config.perTier;
    // The catalogue stays empty on this path, while tiers and summary remain for the caller to
    // report.
    if (!full)
    {
        result.error = "not every tier could be filled:";
        for (int p = 0; p < 6; ++p)
            result.error += std::string(" ") + TierName(p) + " " + std::to_string(result.summary[p].chosen) +
                            "/" + std::to_string(config.perTier);
        return result;
    }
    // One extra place for record 0: 6 * 4000 + 1 = 24001.
    result.catalogue.resize(static_cast<size_t>(6 * config.perTier) + 1);
    for (int p = 0; p < 6; ++p)
        for (int rank = 1; rank <= config.perTier; ++rank)
        {
            // With stages of 100, rank 100 is stage 1, level 100, and rank 101 is stage 2, level
            // 1.
            const int stage = (rank - 1) / stageLength + 1;
            const int level = (rank - 1) % stageLength + 1;
            result.catalogue[static_cast<size_t>(CatalogueIndex(p, stage, level, stageLength))] =
                result.tiers[p][rank - 1];
        }
    // Must follow the loop, which fills in record 1.
    result.catalogue[0] = result.catalogue[1];
    result.ok = true;
    return result;
}

// Runs the search, then the choice, and measures the time of both together.
GenerationResult GenerateCatalogue(const GeneratorConfig& config)
{
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const auto tasks = RunGeneratorTasks(config, error);
    // The error text is the sign of failure; an empty list of tasks alone would not tell it from a
    // run without jobs.
    if (!error.empty())
    {
        GenerationResult failed;
        failed.error = error;
        return failed;
    }
    if (config.progress)
        *config.progress << "[catalogue] choosing puzzles" << std::endl;
    GenerationResult result = ChooseCatalogue(config, tasks);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

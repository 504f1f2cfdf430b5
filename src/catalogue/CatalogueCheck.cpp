/*
 * Checks a puzzle catalogue by recomputing what its records claim and reporting each mismatch as a
 * line of text. CheckCatalogue parses the text, then worker threads take record indices from a
 * shared counter and run CheckOne, each result going into that record's own RecordFacts. After the
 * threads are joined, one thread does the checks that compare records: numbering, order within a
 * tier and repeated clusters. FormatCheckReport turns the finished report into a table and a
 * problem list.
 */
#include "catalogue/CatalogueCheck.h"

#include "catalogue/CatalogueFormat.h"
#include "common/TextEscape.h"
#include "solver/BoardString.h"
#include "solver/ClusterAnalysis.h"
#include "solver/OptimalSearch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace
{
// One slot per record, filled by a single worker and extended after the join. Fields that CheckOne
// did not reach keep their zeros.
struct RecordFacts
{
    // Set only once the board has been both solved and explored. The order and cluster checks skip
    // records without it, since their sizes and ids would be meaningless.
    bool measured = false; // the board was good enough to measure
    int steps = 0;
    int vehicles = 0;
    size_t clusterSize = 0;
    ClusterId cluster;
    std::vector<std::string> problems;
};

void Note(RecordFacts& facts, std::string text)
{
    facts.problems.push_back(std::move(text));
}

// The vehicles of a board string that parses and keeps the layout rules; otherwise nothing,
// with the reason noted under the field's name.
std::optional<std::vector<VehicleEntry>> ReadLayout(const std::string& text, const char* field,
                                                    RecordFacts& facts)
{
    CheckedLayout checked = ReadCheckedLayout(text);
    if (!checked)
    {
        Note(facts, std::string(field) + ": " + *checked.problem);
        return std::nullopt;
    }
    return std::move(checked.vehicles);
}

// Notes a problem and goes on where it can, and returns only when the next step would lack its
// input. The analysis and searcher are reused from record to record, so cluster questions must
// come after this board's own Explore.
void CheckOne(const CatalogueRecord& record, const std::vector<std::string>& badFields,
              ClusterAnalysis& analysis, OptimalSearcher& searcher, RecordFacts& facts)
{
    for (const std::string& field : badFields)
        Note(facts, "key \"" + field + "\" is missing or has the wrong type");
    const auto board = ReadLayout(record.board, "board", facts);
    if (!board)
        return;
    facts.vehicles = static_cast<int>(board->size());
    if (facts.vehicles < 2 || facts.vehicles > 15)
        Note(facts, "board has " + std::to_string(facts.vehicles) + " vehicles (2 to 15 allowed)");
    const VehicleEntry& car = board->front();
    // The sum is the first column past the car. A car of length 2 at column 4 gives 6 and is
    // reported; at column 3 it gives 5 and passes.
    if (car.column + car.length >= 6)
        Note(facts, "board: the player's car already stands at the edge");

    const OptimalResult solved = searcher.Solve(*board);
    if (!solved.solvable)
    {
        Note(facts, "board cannot be solved");
        return;
    }
    // A wrong minmove does not stop the check; the cluster comparison below uses the recomputed
    // count, so this error is not reported a second time there.
    if (solved.moves != record.minmove)
        Note(facts, "minmove is " + std::to_string(record.minmove) + " but the fewest moves are " +
                        std::to_string(solved.moves));
    facts.steps = solved.steps;

    if (!analysis.Explore(*board))
    {
        Note(facts, "board: its cluster could not be explored");
        return;
    }
    // Set before solvedBoard is read, so a bad end position does not take the record out of the
    // order and cluster checks.
    facts.measured = true;
    facts.cluster = analysis.Id();
    facts.clusterSize = analysis.Size();
    if (analysis.HardestMoves() != solved.moves)
        Note(facts, "board is not the hardest start of its cluster (" + std::to_string(solved.moves) +
                        " moves, the " + "cluster's hardest needs " +
                        std::to_string(analysis.HardestMoves()) + ")");

    const auto end = ReadLayout(record.solvedBoard, "solvedBoard", facts);
    if (!end)
        return;
    // The end position is looked up in the cluster just explored from the start board. A negative
    // index means it is not in there, and a move distance of 0 means it is already solved.
    const int64_t index = analysis.IndexOf(*end);
    if (index < 0)
        Note(facts, "solvedBoard cannot be reached from board");
    else if (analysis.MoveDistance(static_cast<size_t>(index)) != 0)
        Note(facts, "solvedBoard does not have the player's car at the edge");
}

// Gives minimum, median and maximum; the copy is sorted, not the caller's list. For an even count
// the upper middle value is taken: 3, 5, 7, 9 gives 3, 7, 9.
std::array<int, 3> Spread(std::vector<int> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}
} // namespace

CheckReport CheckCatalogue(std::string_view text, const CheckOptions& options)
{
    CheckReport report;
    CatalogueReadResult read = ReadCatalogue(text);
    if (!read.ok())
    {
        report.problems.push_back(read.failure == CatalogueReadResult::Failure::NotJson
                                      ? "catalogue: not valid JSON: " + read.error
                                      : std::string("catalogue: no \"data\" array at the top level"));
        return report;
    }
    const std::vector<CatalogueRecord>& records = read.records;
    report.records = records.size();
    // Six tiers plus the extra record 0: 100 per tier makes 601. A wrong count is noted and the
    // records present are still checked.
    const size_t expected = static_cast<size_t>(6 * options.perTier) + 1;
    std::vector<std::string> general;
    if (records.size() != expected)
        general.push_back("catalogue: " + std::to_string(records.size()) + " records, expected " +
                          std::to_string(expected));
    if (records.size() >= 2 && !(records[0] == records[1]))
        general.push_back("record 0: does not repeat record 1");

    std::vector<RecordFacts> facts(records.size());
    // Starts at 1 because record 0 is only compared with record 1, never solved itself.
    std::atomic<size_t> next{1};
    // The counter hands each index to one worker, and the facts vector keeps its size while they
    // run, so the slots need no lock. Analysis and searcher hold working state, hence one pair per
    // thread.
    auto work = [&]
    {
        ClusterAnalysis analysis;
        OptimalSearcher searcher;
        for (size_t i = next++; i < records.size(); i = next++)
            CheckOne(records[i], read.badFields[i], analysis, searcher, facts[i]);
    };
    std::vector<std::thread> pool;
    try
    {
        // Counts from 1 because the calling thread also works: 4 threads start 3 more, and 1 or
        // less starts none.
        for (int t = 1; t < std::max(1, options.threads); ++t)
            pool.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No more threads to be had (a build without them, such as the browser's): the threads
        // already started and this one share the records all the same.
    }
    work();
    // All slots must be complete before the checks below read them and add to them.
    for (std::thread& t : pool)
        t.join();

    // Numbering: rank r of tier p sits at stage (r - 1) / L + 1, level (r - 1) % L + 1.
    const int L = options.levelsInStage;
    auto tierOf = [&](size_t index) { return PlaceOfRecord(static_cast<int>(index), L).pack; };
    auto rankOf = [&](size_t index) { return PlaceOfRecord(static_cast<int>(index), L).rank; };
    std::array<std::vector<size_t>, 6> byTier;
    for (size_t i = 1; i < records.size(); ++i)
    {
        const CatalogueRecord& r = records[i];
        const int pack = tierOf(i);
        const int rank = rankOf(i);
        // The tier comes from the record's position, so a wrong pack is reported without moving
        // the record into another tier's list.
        if (r.pack != pack)
            facts[i].problems.push_back("pack is " + std::to_string(r.pack) + ", its place belongs to tier " +
                                        std::to_string(pack));
        if (r.puzzle != rank)
            facts[i].problems.push_back("puzzle is " + std::to_string(r.puzzle) + ", its place is rank " +
                                        std::to_string(rank));
        if (r.minmove < TIER_BANDS[pack].lowest || r.minmove > TIER_BANDS[pack].highest)
            facts[i].problems.push_back("minmove " + std::to_string(r.minmove) + " lies outside the " +
                                        TierName(pack) + " band");
        // A rank past perTier still gets the checks above but stays out of the order check and the
        // statistics.
        if (rank >= 1 && rank <= options.perTier)
            byTier[pack].push_back(i);
    }
    for (int p = 0; p < 6; ++p)
    {
        std::vector<size_t>& list = byTier[p];
        std::sort(list.begin(), list.end(), [&](size_t a, size_t b) { return rankOf(a) < rankOf(b); });
        for (size_t k = 1; k < list.size(); ++k)
        {
            const size_t a = list[k - 1];
            const size_t b = list[k];
            // An unmeasured record drops both pairs it belongs to; its two neighbours are not
            // compared with each other instead.
            if (!facts[a].measured || !facts[b].measured)
                continue;
            // Tuples compare moves first, then steps, then cluster size. After (12, 30, 500), a
            // record with (12, 28, 900) is out of order because 28 is below 30; equal keys pass.
            const auto ka = std::make_tuple(records[a].minmove, facts[a].steps, facts[a].clusterSize);
            const auto kb = std::make_tuple(records[b].minmove, facts[b].steps, facts[b].clusterSize);
            if (kb < ka)
                facts[b].problems.push_back("out of order: easier than record " + std::to_string(a) +
                                            " before it (moves, steps, cluster size)");
        }
        TierStatistics& stats = report.tiers[p];
        std::vector<int> moves, steps, vehicles;
        // Unmeasured records count too, with zeros for what was not reached, so a minimum of 0 can
        // come from a board that failed.
        for (const size_t i : list)
        {
            moves.push_back(records[i].minmove);
            steps.push_back(facts[i].steps);
            vehicles.push_back(facts[i].vehicles);
        }
        stats.count = static_cast<int>(list.size());
        stats.minmove = Spread(moves);
        stats.steps = Spread(steps);
        stats.vehicles = Spread(vehicles);
    }
    std::unordered_map<ClusterId, size_t, ClusterIdHash> clusters;
    for (size_t i = 1; i < records.size(); ++i)
    {
        if (!facts[i].measured)
            continue;
        // The map keeps the first record of a cluster. If records 3, 7 and 9 share one, both 7 and
        // 9 name record 3.
        const auto [it, fresh] = clusters.emplace(facts[i].cluster, i);
        if (!fresh)
            facts[i].problems.push_back("same cluster as record " + std::to_string(it->second));
    }

    // Catalogue-wide problems come first, then the rest by record number, so the order does not
    // depend on how the threads ran.
    report.problems = general;
    for (size_t i = 1; i < records.size(); ++i)
        for (const std::string& problem : facts[i].problems)
            report.problems.push_back("record " + std::to_string(i) + ": " + problem);
    return report;
}

std::string FormatCheckReport(const CheckReport& report, size_t maxProblems)
{
    std::string out;
    char line[200];
    // The rows below use the same column widths. A longer cell pushes the rest to the right, and
    // snprintf cuts the line at the buffer's end.
    std::snprintf(line, sizeof line, "%-8s %6s  %-14s %-14s %-14s\n", "tier", "count", "minmove", "steps",
                  "vehicles");
    out += line;
    for (int p = 0; p < 6; ++p)
    {
        const TierStatistics& s = report.tiers[p];
        auto cell = [](const std::array<int, 3>& v)
        { return std::to_string(v[0]) + "/" + std::to_string(v[1]) + "/" + std::to_string(v[2]); };
        std::snprintf(line, sizeof line, "%-8s %6d  %-14s %-14s %-14s\n", TierName(p), s.count,
                      cell(s.minmove).c_str(), cell(s.steps).c_str(), cell(s.vehicles).c_str());
        out += line;
    }
    out += "(min/median/max)\n";
    if (report.problems.empty())
    {
        out += "OK: " + std::to_string(report.records) + " records pass every rule\n";
        return out;
    }
    // The total counts every problem even when the list is cut: 50 problems with a limit of 20
    // print 50 here and then the first 20.
    out += "FAILED: " + std::to_string(report.problems.size()) + " problems";
    out +=
        report.problems.size() > maxProblems ? ", the first " + std::to_string(maxProblems) + ":\n" : ":\n";
    for (size_t i = 0; i < report.problems.size() && i < maxProblems; ++i)
        out += "  " + TerminalSafe(report.problems[i]) + "\n"; // records quote the file's bytes
    return out;
}

/*
 * Turns a level number into the level to play according to a stored cohort, and measures and ranks
 * levels by the length of their solutions. The mapping keeps its draws in PlayerPrefs, so later
 * calls find the same cohort and random level again. The measuring side works through levelData
 * and the files written by save: findAllMoves fills the file without a suffix, and the two sorting
 * methods load that file, pick from it and save under suffixes of their own. They leave levelData
 * holding their selection, which is also the list that levelComplete searches.
 */
#include "progress/LevelController.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <numeric>
#include <random>
#include <unordered_set>

#include "analytics/AnalyticsController.h"
#include "common/LevelAddress.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/Tools.h"
#include "solver/BoardModel.h"
#include "solver/Solver.h"

using engine::PlayerPrefs;

namespace
{
constexpr std::array<int, 18> kTableA = {8398,  4653,  19810, 4427,  9637, 5560,  16799, 16029, 14026,
                                         12593, 12410, 21521, 20888, 2896, 20566, 20458, 8696,  4441};
constexpr std::array<int, 52> kTableB = {2,   300, 353, 59,  92,  95,  225, 378, 43,  335, 251, 154, 252,
                                         302, 79,  311, 156, 275, 320, 82,  317, 325, 84,  336, 326, 216,
                                         98,  207, 254, 369, 274, 173, 341, 355, 218, 57,  354, 328, 97,
                                         382, 104, 392, 195, 385, 45,  8,   286, 114, 245, 125, 58,  262};
constexpr std::array<int, 49> kTableC = {2,     16142, 8308,  20431, 20432, 20349, 12242, 12017, 539,   16279,
                                         8454,  4441,  4056,  8395,  20442, 16285, 8398,  20240, 4062,  20195,
                                         16542, 4427,  20245, 326,   12111, 16315, 8267,  4096,  196,   332,
                                         20458, 258,   12119, 564,   4573,  16557, 20464, 16475, 20382, 4469,
                                         4000,  16083, 16480, 20219, 4583,  20473, 16568, 8465,  12135};

// Remembers one pair, the last level number asked for and its draw. Asking for the same number
// again, as on a replay, returns the same level; asking for another number overwrites the pair, so
// going back to an earlier one draws anew.
int RandomReplacement(int levelNumber)
{
    if (levelNumber == PlayerPrefs::GetInt("RandomLevelNumber", -1))
        return PlayerPrefs::GetInt("RandomPlayLevel", 1);
    const int drawn = engine::Random::Range(10, 50000);
    PlayerPrefs::SetInt("RandomLevelNumber", levelNumber);
    PlayerPrefs::SetInt("RandomPlayLevel", drawn);
    return drawn;
}

// The entries of levelData ordered by move count, lowest first; equal counts keep file order.
std::vector<size_t> OrderByMoves(const LevelData& data)
{
    // Lists of unequal length are cut to the shorter, so each index is valid in both. Moves 7, 3,
    // 7, 5 give the order 1, 3, 0, 2.
    const size_t count = std::min(data.levels.size(), data.moves.size());
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return data.moves[a] < data.moves[b]; });
    return order;
}

// Number of solution steps of a board string, or nothing when the board cannot be read, breaks
// a layout rule or has no solution.
std::optional<int> SolutionSteps(const std::string& boardString)
{
    const CheckedLayout parsed = ReadCheckedLayout(boardString);
    if (!parsed)
        return std::nullopt;
    Solver solver(LayoutBoard(parsed.vehicles));
    solver.Solve(Algorithm::BFS);
    // An empty step list counts as unsolvable, so a returned count is at least 1.
    if (solver.steps.empty())
        return std::nullopt;
    return static_cast<int>(solver.steps.size());
}
} // namespace

void LevelController::Awake()
{
    // Called for its side effect: a player without a cohort gets one here, before getLevel needs
    // it.
    levelCohort();
}

int LevelController::levelCohort()
{
    const int stored = PlayerPrefs::GetInt("LevelCohorts", -1);
    if (stored != -1)
        return stored;
    // The upper bound is exclusive, so this draws 1 to 4, the cases of getLevel. The analytics
    // event goes out with the draw and is not repeated while the stored value is there.
    const int drawn = engine::Random::Range(1, 5);
    PlayerPrefs::SetInt("LevelCohorts", drawn);
    AnalyticsController::sendEvent("LevelCohorts", {{"Cohort", drawn}});
    return drawn;
}

int LevelController::getLevel(int levelNumber)
{
    switch (levelCohort())
    {
    case 1:
        // Table A has 18 entries for levels 3 to 20: level 3 gives 8398 and level 20 gives 4441.
        // Its bounds must change together with the table's size, as must those of the tables
        // below.
        if (levelNumber >= 3 && levelNumber <= 20)
            return kTableA[static_cast<size_t>(levelNumber - 3)];
        // Outside the table, level 21 gives 691 and other numbers stand for themselves.
        return levelNumber == 21 ? 691 : levelNumber;
    case 2:
        return RandomReplacement(levelNumber);
    case 3:
        if (levelNumber == 1)
            return 1;
        // 52 entries for levels 2 to 53: level 53 reads index 51, which is 262.
        if (levelNumber >= 2 && levelNumber <= 53)
            return kTableB[static_cast<size_t>(levelNumber - 2)];
        return RandomReplacement(levelNumber);
    case 4:
        if (levelNumber == 1)
            return 1;
        // 49 entries for levels 2 to 50: level 50 reads index 48, which is 12135.
        if (levelNumber >= 2 && levelNumber <= 50)
            return kTableC[static_cast<size_t>(levelNumber - 2)];
        return RandomReplacement(levelNumber);
    default:
        return 1;
    }
}

// Moves the started level into the "previous" keys, together with its category. The category stays
// 0 when the level is not in levelData or the category list is too short to reach it, as with
// lists that carry levels and moves only.
void LevelController::levelComplete()
{
    const int started = PlayerPrefs::GetInt("LEVEL_STARTED", 0);
    int category = 0;
    auto it = std::find(levelData.levels.begin(), levelData.levels.end(), started);
    if (it != levelData.levels.end())
    {
        const size_t index = static_cast<size_t>(it - levelData.levels.begin());
        if (index < levelData.category.size())
            category = levelData.category[index];
    }
    PlayerPrefs::SetInt("LEVEL_PREVIOUS", started);
    PlayerPrefs::SetInt("CATEGORY_PREVIOUS", category);
    // Cleared last, so a second call without a new start records level 0 as the previous one.
    PlayerPrefs::SetInt("LEVEL_STARTED", 0);
}

std::filesystem::path LevelController::LevelFilePath(const std::string& suffix)
{
    return std::filesystem::path(engine::Application::persistentDataPath()) / ("Levels" + suffix + ".gd");
}

void LevelController::load(const std::string& suffix)
{
    const std::filesystem::path file = LevelFilePath(suffix);
    std::error_code ec;
    // A missing file is no error: levelData keeps what it held, and callers that need an empty
    // start must clear it first.
    if (!std::filesystem::exists(file, ec))
        return;
    std::optional<std::string> text = engine::Resources::ReadFile(file);
    std::string error = "it cannot be read";
    if (!text || !LevelData::FromXml(*text, levelData, error))
        engine::Log::Error("[LevelController] The level file " + file.string() + " is not usable (" + error +
                           "); it is left as it is.");
}

bool LevelController::save(const std::string& suffix)
{
    const std::filesystem::path file = LevelFilePath(suffix);
    // Written beside and renamed over, so a stopped run never leaves half a file.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << levelData.ToXml();
        // A failed open or write leaves the stream in a failed state, so this one test catches
        // both. The target file has not been touched at this point.
        if (!out.flush())
        {
            engine::Log::Error("[LevelController] Could not write " + partial.string());
            return false;
        }
    }
    std::error_code ec;
    // The inner block has closed the stream by now, so the complete file is what gets renamed.
    std::filesystem::rename(partial, file, ec);
    if (ec)
    {
        engine::Log::Error("[LevelController] Could not write " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

void LevelController::loadLevelChallenge()
{
    const std::string text = Tools::LoadAsText("LevelsHardSorted", "txt");
    std::string error = "there is no such resource";
    // Parsed into a local object, so a failure leaves the earlier levelChallengeData in place.
    LevelData read;
    if (text.empty() || !LevelData::FromXml(text, read, error))
    {
        engine::Log::Warning(
            "[LevelController] The hard level selection \"LevelsHardSorted\" is not available (" + error +
            ").");
        return;
    }
    levelChallengeData = std::move(read);
}

void LevelController::findAllMoves(const BoardSource& boards, const ProgressReport& progress)
{
    // Cleared before loading, so that without a file the run starts from nothing rather than from
    // a selection left in memory.
    levelData = LevelData{};
    load("");
    std::unordered_set<int> known(levelData.levels.begin(), levelData.levels.end());
    const int total = kEndMeasured - kFirstMeasured;
    int sinceSave = 0;
    int skipped = 0;
    constexpr int kSkipsNamed = 5; // a missing catalogue would otherwise fill the log
    for (int n = kFirstMeasured; n < kEndMeasured; ++n)
    {
        // A level measured by an earlier run keeps its entry; the result would be the same.
        if (known.count(n) == 0)
        {
            // The stage counts from 1, hence the + 1; the difficulty and the place within the
            // stage count from 0.
            const int puzzle = LevelAddress{static_cast<Difficult>(n / Globals::LEVELS_IN_DIFFICULT),
                                            (n % Globals::LEVELS_IN_DIFFICULT) / Globals::LEVELS_IN_STAGE + 1,
                                            n % Globals::LEVELS_IN_STAGE}
                                   .BoardNumber();
            std::optional<std::string> board = boards(puzzle);
            // Skipped levels get no entry, so a later run tries them again.
            std::optional<int> steps = board ? SolutionSteps(*board) : std::nullopt;
            if (steps)
            {
                levelData.levels.push_back(n);
                levelData.moves.push_back(*steps);
                known.insert(n);
                // Saves along the way let a stopped run resume from the last saved entries.
                if (++sinceSave >= kSaveEvery)
                {
                    save("");
                    sinceSave = 0;
                }
            }
            else if (++skipped <= kSkipsNamed)
                engine::Log::Error("[LevelController] Level " + std::to_string(n) + " (puzzle " +
                                   std::to_string(puzzle) + ") has no readable, solvable board; skipped.");
        }
        // Reported for known and skipped levels too, so the count climbs from 1 to total without
        // gaps.
        if (progress)
            progress(n - kFirstMeasured + 1, total);
    }
    if (skipped > kSkipsNamed)
        engine::Log::Error("[LevelController] " + std::to_string(skipped) +
                           " levels in all had no readable, solvable board and were skipped.");
    save("");
}

void LevelController::find100SortedLevels()
{
    load("");
    // The copy is needed because levelData is emptied below and refilled with the selection.
    const LevelData all = levelData;
    const std::vector<size_t> order = OrderByMoves(all);
    // With 250 measured levels, positions 1 to 99 are taken, which makes 99 entries; a single
    // measured level gives none.
    levelData = LevelData{};
    // Position 0, the very easiest, is left out.
    for (size_t i = 1; i < order.size() && i < 100; ++i)
    {
        levelData.levels.push_back(all.levels[order[i]]);
        levelData.moves.push_back(all.moves[order[i]]);
        levelData.category.push_back(1);
    }
    save("Sorted");
}

void LevelController::find1000HardSortedLevels()
{
    load("");
    const LevelData all = levelData;
    const std::vector<size_t> order = OrderByMoves(all);
    // The 1000 hardest entries there are (all of them when fewer were measured).
    const size_t first = order.size() > 1000 ? order.size() - 1000 : 0;
    LevelData hardest;
    // With 2500 entries first is 1500, so positions 1500 to 2499 are taken.
    for (size_t i = first; i < order.size(); ++i)
    {
        hardest.levels.push_back(all.levels[order[i]]);
        hardest.moves.push_back(all.moves[order[i]]);
    }
    // Shuffled: a uniformly random remaining entry at a time. The hard selection's file carries
    // levels and moves only; its category list stays empty.
    std::mt19937 rng(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    LevelData shuffled;
    // Each round moves one entry across, so the loop ends after as many rounds as there are
    // entries. An empty list skips it, which keeps size() - 1 from wrapping around.
    while (!hardest.levels.empty())
    {
        std::uniform_int_distribution<size_t> pick(0, hardest.levels.size() - 1);
        const size_t i = pick(rng);
        shuffled.levels.push_back(hardest.levels[i]);
        shuffled.moves.push_back(hardest.moves[i]);
        // Both lists lose the same index, so each level stays paired with its own move count.
        hardest.levels.erase(hardest.levels.begin() + static_cast<std::ptrdiff_t>(i));
        hardest.moves.erase(hardest.moves.begin() + static_cast<std::ptrdiff_t>(i));
    }
    levelData = std::move(shuffled);
    save("HardSorted");
}

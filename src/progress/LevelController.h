#pragma once
// Level cohorts of an installation, the cohort's level remapping, and the offline level
// statistics tools that write Levels.gd, LevelsSorted.gd and LevelsHardSorted.gd to the data
// folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "progress/LevelData.h"

class LevelController : public engine::Behaviour
{
public:
    static inline LevelData levelData;
    static inline LevelData levelChallengeData;

    // Every installation gets its cohort stored from the first start.
    void Awake() override;

    // 1 to 4, drawn once per installation and stored under "LevelCohorts"; the draw is reported
    // to the analytics hub as the event "LevelCohorts" with "Cohort".
    static int levelCohort();
    // The level to play in place of levelNumber under the installation's cohort.
    static int getLevel(int levelNumber);
    // Moves the started level and its category to "LEVEL_PREVIOUS" / "CATEGORY_PREVIOUS".
    static void levelComplete();

    // <data folder>/Levels<suffix>.gd
    static std::filesystem::path LevelFilePath(const std::string& suffix);
    // Reads the level file into levelData when it exists (an unreadable one is logged and
    // leaves levelData as it was).
    static void load(const std::string& suffix);
    static bool save(const std::string& suffix);
    // The text resource "LevelsHardSorted" (a gamedata/ file first) into levelChallengeData.
    static void loadLevelChallenge();

    // The statistics tools. The board source gives the board string of a puzzle number; the
    // progress callback hears (done, total) as the work goes on.
    using BoardSource = std::function<std::optional<std::string>(int puzzleNumber)>;
    using ProgressReport = std::function<void(int done, int total)>;
    static void findAllMoves(const BoardSource& boards, const ProgressReport& progress = {});
    static void find100SortedLevels();
    static void find1000HardSortedLevels();

    // Range of level numbers findAllMoves covers: [first, last).
    static constexpr int kFirstMeasured = 10000;
    static constexpr int kEndMeasured = 22000;
    // findAllMoves writes its file every this many new levels, so a stopped run resumes.
    static constexpr int kSaveEvery = 500;
};

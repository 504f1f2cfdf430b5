#pragma once
// The player's progress: cleared levels per stage, stars per level, the count of completions
// and the last level cleared, kept in the preference store.
//
// Stored forms (preference keys):
//   "PROGRESSV3"  current: "Easy:<stage>;<stage>;...|Normal:...", 40 stages of comma-joined
//                 level numbers per difficulty, difficulties in map order.
//   "LEVELSTARS"  one digit per level, 24000 characters, index = global level number - 1.
//   "CompletedLevels", "CURRENCY", "LEVELS_COUNT", "LAST_DIFF", "LAST_STAGE", "LAST_LEVEL".
//   "PROGRESSV2"  previous release: "Easy;3:0:100,...", cleared count per stage (1..c).
//   "PROGRESS"    first release: "Easy:N,Normal:N,..." with N - 100 * difficulty cleared levels
//                 of stage 1 (100 at most).
//   Each older form is read once and deleted. Without a current form it becomes the progress;
//   beside one it takes over only when it was read completely and holds more cleared levels,
//   and the current value is then kept under "PROGRESSV3_REPLACED".
//
// A stored value that cannot be read completely, or lies out of range (levels outside 1..100 or
// repeated, stars above 3, a negative or non-integer balance), does not stop the game: the value
// is kept exactly as stored under "<key>_UNREADABLE" (a numbered variant when an older, different
// copy is there), one error is logged, the readable part is loaded, clamped into range, and what
// cannot be read starts fresh. After a load every difficulty has 40 stages and the stars array
// 24000 entries.

#include <string>
#include <utility>
#include <vector>

#include "common/Globals.h"
#include "progress/Stage.h"

// Difficulties in the order loading added them, each with its stages (index 0 = stage 1).
class ProgressMap
{
public:
    using Entry = std::pair<Difficult, std::vector<Stage>>;
    std::vector<Stage>* Find(Difficult d);
    const std::vector<Stage>* Find(Difficult d) const;
    // False, changing nothing, when the difficulty is already there.
    bool Add(Difficult d, std::vector<Stage> stages);
    void Clear() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

class SaveLoad
{
public:
    static inline ProgressMap progress;
    static inline std::vector<int> m_LevelStarsArray;
    static inline int completedLevels = 0;

    static void LoadProgress();
    static void SaveProgress();
    static void SaveStars(bool save);
    static void SaveCurrency(bool save);

    // Records the first clear of a level (stage and level from 1).
    static void UpdateProgress(int diff, int stage, int prog);

    // Stage from 1. Outside 1..40 or an unknown difficulty: logged, and an empty stage.
    static const Stage& GetStage(int diff, int stage);
    static int GetStageProgress(int diff, int stage);
    // Stages of the difficulty with exactly 100 cleared levels.
    static int GetDifficultProgress(int diff);
    // The first uncleared level after the last first-time clear: {difficulty, stage, level}.
    // When every level is cleared: Easy stage 1 level 1.
    static std::vector<int> GetLastNextLevel();

    // The coin balance, the one copy for the whole run: loaded here, changed through the
    // currency controller.
    static int Currency() { return s_currency; }
    static void SetCurrency(int value) { s_currency = value; }

    // Feedback-report texts.
    static std::string DumpProgressV3();
    static std::string DumpPlayerPrefs();

    // Keys.
    static constexpr const char* kProgressV3 = "PROGRESSV3";
    static constexpr const char* kLevelStars = "LEVELSTARS";
    static constexpr const char* kCompletedLevels = "CompletedLevels";
    static constexpr const char* kCurrency = "CURRENCY";
    static constexpr const char* kLevelsCount = "LEVELS_COUNT";
    static constexpr const char* kLastDiff = "LAST_DIFF";
    static constexpr const char* kLastStage = "LAST_STAGE";
    static constexpr const char* kLastLevel = "LAST_LEVEL";
    static constexpr const char* kProgressV2 = "PROGRESSV2";
    static constexpr const char* kProgressV1 = "PROGRESS";
    static constexpr const char* kUnreadableSuffix = "_UNREADABLE";

private:
    static inline int s_currency = 0;
};

/*
 * Loads the player's cleared levels, stars and balance from PlayerPrefs, brings two older progress
 * forms into the current one and writes the result back. LoadProgress has to run first: it fills
 * progress and m_LevelStarsArray and gives every difficulty its full number of stages, which the
 * lookups by difficulty and stage rely on. UpdateProgress then marks single levels and saves. A
 * damaged value does not stop the load: the parsers note the first problem, the stored value is
 * kept under a backup key, and the readable part is used.
 */
#include "progress/SaveLoad.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "common/LevelAddress.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "progress/StoredValues.h"

using engine::PlayerPrefs;

namespace
{
constexpr int kStages = Globals::STAGE_COUNT;
constexpr int kLevels = Globals::LEVELS_IN_STAGE;
constexpr int kTotal = Globals::TOTAL_LEVELS;
// The first release kept the cleared levels of one stage of 100 per difficulty.
constexpr int kMaxOldCount = Globals::LEVELS_IN_STAGE;
// Stars a level can earn.
constexpr int kMaxStars = 3;

// What went wrong while reading one stored value; the first problem names it in the log.
class Problems
{
public:
    explicit Problems(const char* key) : m_key(key) {}
    void Note(const std::string& what)
    {
        if (m_first.empty())
            m_first = what;
    }
    bool any() const { return !m_first.empty(); }

    // Keeps the value exactly as stored under a backup key before the readable part replaces it.
    void KeepUnreadable() const
    {
        // Has to run while the key still holds the old value, so LoadProgress calls it before it
        // deletes an older key or saves the current one. Without a noted problem nothing is
        // copied.
        if (any())
            KeepStoredAsideAndReport("SaveLoad", m_key, "cannot be read completely (" + m_first + ")",
                                     "the readable part is loaded and the rest starts fresh");
    }

private:
    std::string m_key;
    std::string m_first;
};

// The text under `key`; a value of another kind is noted and reads as "".
std::string StoredText(const char* key, Problems& problems)
{
    const std::optional<PlayerPrefs::Value> stored = PlayerPrefs::GetStored(key);
    if (stored && !std::holds_alternative<std::string>(*stored))
    {
        problems.Note("it is stored as a number, not as a text");
        return "";
    }
    return stored ? std::get<std::string>(*stored) : "";
}

std::string Quote(const std::string& text)
{
    constexpr size_t kShown = 40;
    return "\"" + (text.size() > kShown ? text.substr(0, kShown) + "..." : text) + "\"";
}

std::vector<Stage> EmptyStages()
{
    return std::vector<Stage>(kStages);
}

// Stages 1..c cleared, for the old forms that stored counts.
Stage FirstLevelsCleared(int count)
{
    Stage stage;
    for (int level = 1; level <= count; ++level)
        stage.SetCleared(level);
    return stage;
}

int DifficultIndex(Difficult d)
{
    return static_cast<int>(d);
}

std::optional<Difficult> DifficultFromInt(int diff)
{
    if (diff < 0 || diff >= Globals::DIFFICULT_COUNT)
        return std::nullopt;
    return static_cast<Difficult>(diff);
}

// Every difficulty gets its 40 stages: absent ones start fresh, short lists are padded.
void Complete(ProgressMap& progress)
{
    // Missing difficulties are added first so that the second loop can resize every entry in
    // place; that loop adds none, so walking the map stays valid.
    for (int d = 0; d < Globals::DIFFICULT_COUNT; ++d)
        if (progress.Find(static_cast<Difficult>(d)) == nullptr)
            progress.Add(static_cast<Difficult>(d), EmptyStages());
    for (const auto& entry : progress)
        progress.Find(entry.first)->resize(kStages);
}

// The levels of `read` that exist (1 to 100), each once, in their order; `dropped` is set when
// some did not.
Stage ValidLevels(const Stage& read, bool& dropped)
{
    Stage valid;
    for (int level : read.clearedLevels())
    {
        // Levels 3, 3 and 150 leave a single level 3 and set dropped. The flag is only raised here
        // and not reset, so a problem the caller already has in it survives.
        if (level < 1 || level > kLevels || valid.CheckCleared(level))
            dropped = true;
        else
            valid.SetCleared(level);
    }
    return valid;
}

// A list read from storage longer than 40 stages: the extra stages go, noted if they held levels.
void TrimStages(std::vector<Stage>& stages, const std::string& name, Problems& problems)
{
    if (static_cast<int>(stages.size()) <= kStages)
        return;
    // Surplus stages without cleared levels go without a note: 42 stages whose last two are empty
    // become 40 silently. Shorter lists are left for Complete to pad.
    bool lost = std::any_of(stages.begin() + kStages, stages.end(),
                            [](const Stage& s) { return s.GetProgress() > 0; });
    if (lost)
        problems.Note(name + " has " + std::to_string(stages.size()) + " stages instead of 40");
    stages.resize(kStages);
}

// Splits "name<sep>rest"; notes and returns false when there is no usable difficulty.
bool ReadEntryHead(const std::string& entry, char separator, const ProgressMap& into, Problems& problems,
                   Difficult& difficulty, std::string& rest)
{
    // difficulty and rest are set only when true is returned. An entry with too many separators is
    // still used: with ':' as the separator, name:a:b is noted and its rest is a.
    std::vector<std::string> parts = SplitStored(entry, separator);
    if (parts.size() < 2)
    {
        problems.Note("entry " + Quote(entry) + " has no '" + std::string(1, separator) + "'");
        return false;
    }
    if (parts.size() > 2)
        problems.Note("entry " + Quote(entry) + " has more than one '" + std::string(1, separator) + "'");
    std::optional<Difficult> d = ParseDifficult(parts[0]);
    if (!d)
    {
        problems.Note("unknown difficulty name " + Quote(parts[0]));
        return false;
    }
    // The map holds the entries accepted so far, so the first entry of a difficulty wins and a
    // later one is dropped with a note.
    if (into.Find(*d) != nullptr)
    {
        problems.Note(parts[0] + " is listed twice");
        return false;
    }
    difficulty = *d;
    rest = parts[1];
    return true;
}

// The shared shape of the three stored forms: entries of a difficulty name, a separator and
// the rest, which `readStages` turns into that difficulty's stages.
template <class ReadStages>
ProgressMap ReadEntries(const std::string& raw, char entrySeparator, char headSeparator, Problems& problems,
                        ReadStages readStages)
{
    ProgressMap result;
    for (const std::string& entry : SplitStored(raw, entrySeparator))
    {
        Difficult d;
        std::string rest;
        if (!ReadEntryHead(entry, headSeparator, result, problems, d, rest))
            continue;
        std::vector<Stage> stages = readStages(d, rest);
        TrimStages(stages, std::string(DifficultName(d)), problems);
        result.Add(d, std::move(stages));
    }
    return result;
}

// Entries are divided by '|', the name ends at ':' and stages are divided by ';', the same marks
// SaveProgress writes. Each stage text yields a stage, even a damaged one, so the stages after it
// keep their positions.
ProgressMap ReadProgressV3(const std::string& raw, Problems& problems)
{
    return ReadEntries(raw, '|', ':', problems,
                       [&](Difficult d, const std::string& states)
                       {
                           std::vector<Stage> stages;
                           for (const std::string& state : SplitStored(states, ';'))
                           {
                               bool malformed = false;
                               // The constructor reports through the same flag that ValidLevels
                               // raises for numbers out of range or repeated, so one check covers
                               // both. The stage is appended before the message is built, so
                               // size() is already its number counted from 1.
                               stages.push_back(ValidLevels(Stage(state, &malformed), malformed));
                               if (malformed)
                                   problems.Note("stage " + std::to_string(stages.size()) + " of " +
                                                 std::string(DifficultName(d)) + " holds " + Quote(state) +
                                                 ", which is not a list of level numbers 1 to 100 without "
                                                 "repeats");
                           }
                           return stages;
                       });
}

// The marks have other roles than in the current form: ',' divides entries, ';' follows the name
// and ':' divides the stage counts. name;100:35 means stage 1 fully cleared and levels 1 to 35 of
// stage 2.
ProgressMap LoadOldProgressV2(Problems& problems, const std::string& raw)
{
    ProgressMap result = ReadEntries(raw, ',', ';', problems,
                                     [&](Difficult d, const std::string& counts)
                                     {
                                         std::vector<Stage> stages;
                                         for (const std::string& text : SplitStored(counts, ':'))
                                         {
                                             int count = 0;
                                             const bool number = ParseStoredInt(text, count);
                                             if (!number || count < 0 || count > kLevels)
                                             {
                                                 problems.Note("stage count " + Quote(text) + " of " +
                                                               std::string(DifficultName(d)) +
                                                               " is not a number from 0 to 100");
                                                 // 130 becomes 100, -4 becomes 0, and text that is no
                                                 // number becomes 0. The stage is still appended so
                                                 // that later counts stay with their stages, and the
                                                 // noted problem keeps TakeOverIfMore from using the
                                                 // result.
                                                 count = number ? std::clamp(count, 0, kLevels) : 0;
                                             }
                                             stages.push_back(FirstLevelsCleared(count));
                                         }
                                         return stages;
                                     });
    return result;
}

// Each difficulty has a single number here, which includes 100 for each difficulty before it. At
// index 2 a stored 237 gives 37, so levels 1 to 37 of stage 1 are cleared, while 150 gives -50 and
// counts as none. The other stages start empty.
ProgressMap LoadOldProgressV1(Problems& problems, const std::string& raw)
{
    ProgressMap result =
        ReadEntries(raw, ',', ':', problems,
                    [&](Difficult d, const std::string& number)
                    {
                        int n = 0;
                        if (!ParseStoredInt(number, n))
                        {
                            problems.Note("count " + Quote(number) + " of " + std::string(DifficultName(d)) +
                                          " is not a number");
                            n = 0;
                        }
                        // Calculated in long long, because taking the offset from a very low
                        // stored int would overflow an int.
                        long long cleared = static_cast<long long>(n) - 100LL * DifficultIndex(d);
                        if (cleared > kMaxOldCount)
                        {
                            problems.Note("count " + number + " of " + std::string(DifficultName(d)) +
                                          " is more than the 100 levels of a stage");
                            cleared = kMaxOldCount;
                        }
                        // The first release counted from 0; the levels are renumbered from 1 here at once
                        // (0..N-1 becomes 1..N, exactly what reading the 0-based record back would do).
                        std::vector<Stage> stages = EmptyStages();
                        stages[0] = FirstLevelsCleared(static_cast<int>(std::max(0LL, cleared)));
                        return stages;
                    });
    return result;
}

int ClearedCount(const ProgressMap& map, Difficult d, size_t stageIndex)
{
    const std::vector<Stage>* stages = map.Find(d);
    return stages != nullptr && stageIndex < stages->size() ? (*stages)[stageIndex].GetProgress() : 0;
}

// 3 stars for every cleared level, at its global index.
std::vector<int> StarsFromProgress(const ProgressMap& progress)
{
    // Level 7 of stage 3 in difficulty 0 lands at index 0 + 2 * 100 + 6 = 206. SaveStars writes
    // the array in this order and ReadStars reads it back by position, so the formula is part of
    // the stored form.
    std::vector<int> stars(kTotal, 0);
    for (const auto& [d, stages] : progress)
        for (size_t s = 0; s < stages.size() && s < static_cast<size_t>(kStages); ++s)
            for (int level : stages[s].clearedLevels())
                if (level >= 1 && level <= kLevels)
                    stars[DifficultIndex(d) * Globals::LEVELS_IN_DIFFICULT + static_cast<int>(s) * kLevels +
                          level - 1] = 3;
    return stars;
}

// Starts from the stars the progress implies and lets each readable digit replace the one at its
// place. A text that is too short leaves the remaining levels at that default, characters past the
// end are ignored, and a character that is not a digit keeps the default for its level. A stored 0
// does replace the 3 of a cleared level.
std::vector<int> ReadStars(const std::string& raw, const ProgressMap& progress, Problems& problems)
{
    const std::vector<int> fallback = StarsFromProgress(progress);
    std::vector<int> stars = fallback;
    if (raw.size() != static_cast<size_t>(kTotal))
        problems.Note(std::to_string(raw.size()) + " characters instead of " + std::to_string(kTotal));
    for (size_t i = 0; i < raw.size() && i < stars.size(); ++i)
    {
        // isdigit needs a value in the range of unsigned char, and a plain char may be negative.
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (!std::isdigit(c))
            problems.Note("character " + std::to_string(i + 1) + " is not a digit");
        else if (c - '0' > kMaxStars)
        {
            problems.Note("character " + std::to_string(i + 1) + " gives " +
                          std::string(1, static_cast<char>(c)) + " stars, more than 3");
            stars[i] = kMaxStars;
        }
        else
            stars[i] = c - '0';
    }
    return stars;
}

std::vector<Stage>* StagesOf(int diff)
{
    std::optional<Difficult> d = DifficultFromInt(diff);
    return d ? SaveLoad::progress.Find(*d) : nullptr;
}

// stage counts from 1 and the vector from 0, so stage 1 is element 0. The pointer leads into
// progress and must not be kept across LoadProgress, which rebuilds it.
Stage* FindStage(int diff, int stage)
{
    std::vector<Stage>* stages = StagesOf(diff);
    if (stages == nullptr || stage < 1 || stage > static_cast<int>(stages->size()))
        return nullptr;
    return &(*stages)[static_cast<size_t>(stage - 1)];
}
} // namespace

std::vector<Stage>* ProgressMap::Find(Difficult d)
{
    for (auto& entry : m_entries)
        if (entry.first == d)
            return &entry.second;
    return nullptr;
}

const std::vector<Stage>* ProgressMap::Find(Difficult d) const
{
    return const_cast<ProgressMap*>(this)->Find(d);
}

bool ProgressMap::Add(Difficult d, std::vector<Stage> stages)
{
    // Keeps each difficulty unique in the map, as Find returns the first match only; a refused
    // list leaves the present one as it was.
    if (Find(d) != nullptr)
        return false;
    m_entries.emplace_back(d, std::move(stages));
    return true;
}

namespace
{
long long TotalCleared(const ProgressMap& map)
{
    long long total = 0;
    for (const auto& [d, stages] : map)
        for (const Stage& stage : stages)
            total += stage.GetProgress();
    return total;
}

// An older form read beside the current one takes over only when it was read completely and
// holds more cleared levels; the current value it replaces is kept aside first. A damaged older
// form never wins: its clamped counts would only look larger.
void TakeOverIfMore(ProgressMap& current, ProgressMap old, const Problems& oldProblems, const char* oldKey)
{
    if (oldProblems.any())
        return;
    long long total = 0;
    long long here = 0;
    for (const auto& [d, stages] : old)
        for (size_t s = 0; s < stages.size(); ++s)
        {
            total += stages[s].GetProgress();
            here += ClearedCount(current, d, s);
        }
    // Equal totals keep the current progress; the older form needs at least one cleared level
    // more.
    if (here >= total)
        return;
    // An empty current progress is not worth a copy. Otherwise the copy has to be made now,
    // because the save at the end of LoadProgress overwrites the stored kProgressV3.
    if (TotalCleared(current) > 0)
    {
        const std::string copy = KeepStoredAside(SaveLoad::kProgressV3, kReplacedSuffix);
        engine::Log::Warning(std::string("[SaveLoad] The stored \"") + oldKey +
                             "\" of an earlier release holds more cleared levels than \"" +
                             SaveLoad::kProgressV3 +
                             "\" and replaces it; the replaced value is kept under \"" + copy + "\".");
    }
    current = std::move(old);
}

// The balance: a whole number from 0 up. Anything else is kept aside, and the nearest balance
// (0 for what is not a whole number) takes its place.
int ReadBalance()
{
    const std::optional<PlayerPrefs::Value> stored = PlayerPrefs::GetStored(SaveLoad::kCurrency);
    if (!stored)
        return 0;
    const long long* whole = std::get_if<long long>(&*stored);
    // 3000000000 becomes 2147483647 and -5 becomes 0; the result then differs from the stored
    // number, which triggers the backup below. A value of another kind gives 0.
    const long long balance = whole != nullptr ? std::clamp<long long>(*whole, 0, INT_MAX) : 0;
    if (whole == nullptr || balance != *whole)
        KeepStoredAsideAndReport("SaveLoad", SaveLoad::kCurrency,
                                 whole == nullptr ? "is not a whole number" : "lies outside 0 to 2147483647",
                                 "and the balance is " + std::to_string(balance));
    return static_cast<int>(balance);
}
} // namespace

// The steps depend on each other: missing stars are derived from the finished progress, so the
// older forms and Complete come before them, and the final save writes all parts, so each has to
// be loaded by then.
void SaveLoad::LoadProgress()
{
    progress.Clear();
    // The count of completions is read back like the rest: every load ends in a save, which
    // would otherwise write whatever the count held before (0 at the start of a run).
    completedLevels = std::max(PlayerPrefs::GetInt(kCompletedLevels, 0), 0);

    // Decided by the presence of the key, not by its content: a damaged current value still counts
    // as current, and an older form must beat what was readable in it.
    const bool current = PlayerPrefs::HasKey(kProgressV3);
    if (current)
    {
        Problems problems(kProgressV3);
        progress = ReadProgressV3(StoredText(kProgressV3, problems), problems);
        problems.KeepUnreadable();
    }
    if (PlayerPrefs::HasKey(kProgressV1))
    {
        Problems problems(kProgressV1);
        ProgressMap old = LoadOldProgressV1(problems, StoredText(kProgressV1, problems));
        problems.KeepUnreadable();
        PlayerPrefs::DeleteKey(kProgressV1); // read once, whatever became of it
        if (current)
            TakeOverIfMore(progress, std::move(old), problems, kProgressV1);
        else
            progress = std::move(old);
        // An older form beside it waits for the next start, as it always has.
    }
    else if (PlayerPrefs::HasKey(kProgressV2))
    {
        Problems problems(kProgressV2);
        ProgressMap old = LoadOldProgressV2(problems, StoredText(kProgressV2, problems));
        problems.KeepUnreadable();
        PlayerPrefs::DeleteKey(kProgressV2);
        if (current)
            TakeOverIfMore(progress, std::move(old), problems, kProgressV2);
        else
            progress = std::move(old);
    }
    // Has to come before the final save and any lookup, so that each difficulty is written with
    // all its stages and FindStage can reach them.
    Complete(progress);

    if (PlayerPrefs::HasKey(kLevelStars))
    {
        Problems problems(kLevelStars);
        const std::string raw = StoredText(kLevelStars, problems);
        if (!PlayerPrefs::HasKey(kCompletedLevels))
            completedLevels += static_cast<int>(std::min<size_t>(raw.size(), INT_MAX / 2));
        m_LevelStarsArray = ReadStars(raw, progress, problems);
        problems.KeepUnreadable();
    }
    else
    {
        m_LevelStarsArray = StarsFromProgress(progress);
        SaveStars(true);
    }

    // Goes before SaveProgress, which writes Currency() over the stored balance; a balance not
    // loaded by then would be lost.
    SetCurrency(ReadBalance());

    SaveProgress();
}

void SaveLoad::SaveProgress()
{
    std::string text;
    for (const auto& [d, stages] : progress)
    {
        if (!text.empty())
            text += '|';
        text += DifficultName(d);
        text += ':';
        for (size_t s = 0; s < stages.size(); ++s)
        {
            if (s > 0)
                text += ';';
            text += stages[s].GetState();
        }
    }
    PlayerPrefs::SetString(kProgressV3, text);
    // Both helpers get false so that they only set their values, and the one Save below covers
    // everything together.
    SaveStars(false);
    SaveCurrency(false);
    PlayerPrefs::Save();
}

void SaveLoad::SaveStars(bool save)
{
    std::string text;
    text.reserve(m_LevelStarsArray.size());
    // ReadStars expects exactly one digit for each level, so every value must stay between 0 and
    // 9; a two-digit value would shift all levels after it.
    for (int stars : m_LevelStarsArray)
        text += std::to_string(stars);
    PlayerPrefs::SetString(kLevelStars, text);
    PlayerPrefs::SetInt(kCompletedLevels, completedLevels);
    if (save)
        PlayerPrefs::Save();
}

void SaveLoad::SaveCurrency(bool save)
{
    PlayerPrefs::SetInt(kCurrency, Currency());
    if (save)
        PlayerPrefs::Save();
}

void SaveLoad::UpdateProgress(int diff, int stage, int prog)
{
    Stage* target = FindStage(diff, stage);
    if (target == nullptr || prog < 1 || prog > kLevels)
    {
        engine::Log::Error("[SaveLoad] UpdateProgress for a level that does not exist: difficulty " +
                           std::to_string(diff) + ", stage " + std::to_string(stage) + ", level " +
                           std::to_string(prog));
        return;
    }
    // Clearing a level again leaves everything as it is: nothing is saved, the count does not
    // rise, and the record of the last level stays where it was.
    if (target->CheckCleared(prog))
        return;
    target->SetCleared(prog);
    SaveProgress();
    PlayerPrefs::SetInt(kLevelsCount, PlayerPrefs::GetInt(kLevelsCount, 0) + 1);
    PlayerPrefs::SetInt(kLastDiff, diff);
    // The stage is stored counted from 0 but the level from 1: stage 5 is stored as 4, and
    // GetLastNextLevel adds the 1 back.
    PlayerPrefs::SetInt(kLastStage, stage - 1);
    PlayerPrefs::SetInt(kLastLevel, prog);
}

const Stage& SaveLoad::GetStage(int diff, int stage)
{
    // Static so that the returned reference outlives the call; an unknown address gives the caller
    // an empty stage to read.
    static const Stage kNone;
    if (const Stage* found = FindStage(diff, stage))
        return *found;
    engine::Log::Error("[SaveLoad] No stage " + std::to_string(stage) + " of difficulty " +
                       std::to_string(diff));
    return kNone;
}

int SaveLoad::GetStageProgress(int diff, int stage)
{
    return GetStage(diff, stage).GetProgress();
}

// Counts stages that are completely cleared, not levels: a stage with 99 of 100 adds nothing. An
// unknown difficulty gives 0 without a log entry.
int SaveLoad::GetDifficultProgress(int diff)
{
    const std::vector<Stage>* stages = StagesOf(diff);
    if (stages == nullptr)
        return 0;
    return static_cast<int>(std::count_if(stages->begin(), stages->end(),
                                          [](const Stage& s) { return s.GetProgress() == kLevels; }));
}

// Walks on from the level on record to the next one that is not cleared and returns it as
// difficulty, stage and level, the difficulty counted from 0 and the other two from 1. Neither
// progress nor the store is changed.
std::vector<int> SaveLoad::GetLastNextLevel()
{
    int d = PlayerPrefs::GetInt(kLastDiff, 0);
    // Counted from 0 in the store; any value past the last stage is as invalid as a negative one
    // (and must not overflow on the way).
    const int storedStage = PlayerPrefs::GetInt(kLastStage, 0);
    // A stored 4 becomes stage 5; a value outside 0 to 39 becomes 0, which is no stage number, so
    // the check below can turn it away.
    int s = storedStage >= 0 && storedStage < kStages ? storedStage + 1 : 0;
    int l = PlayerPrefs::GetInt(kLastLevel, 1);
    if (!DifficultFromInt(d) || !LevelAddress{static_cast<Difficult>(d), s, l}.IsValid())
    {
        engine::Log::Warning(
            "[SaveLoad] The last cleared level on record is not a level; starting from the first.");
        d = 0;
        s = 1;
        l = 1;
    }
    // One full cycle visits every level once; when all are cleared there is nothing to find.
    for (int step = 0; step < kTotal; ++step)
    {
        // Level 99 goes to level 100 of the same stage. Level 100 of stage 40 goes to stage 41,
        // level 1, which the test after it turns into stage 1 of the following difficulty, or of
        // difficulty 0 after the last.
        const int k = l;
        l = k + 1;
        if (k == kLevels)
        {
            s = s + 1;
            l = 1;
        }
        if (s > kStages)
        {
            s = 1;
            if (d == Globals::DIFFICULT_COUNT - 1)
            {
                d = 0;
                l = 1;
            }
            else
                d = d + 1;
        }
        // A stage that progress does not hold counts as not cleared, so its address is returned.
        const Stage* stage = FindStage(d, s);
        if (stage == nullptr || !stage->CheckCleared(l))
            return {d, s, l};
    }
    return {0, 1, 1};
}

std::string SaveLoad::DumpProgressV3()
{
    // Shows the text as it is stored, not the progress in memory.
    return "ProgressV3\r\n" + PlayerPrefs::GetString(kProgressV3) + "\r\n";
}

std::string SaveLoad::DumpPlayerPrefs()
{
    // A value that was never stored prints as 0.
    return "Player Prefs\r\nKnown Consent: " + std::to_string(PlayerPrefs::GetInt("KnownConsent", 0)) +
           "\r\nLevel Cohorts: " + std::to_string(PlayerPrefs::GetInt("LevelCohorts", 0)) + "\r\n";
}

/*
 * Exercises how player progress is stored, loaded, converted from older forms and repaired when
 * damaged. A typical test puts raw values into PlayerPrefs, calls the fixture's Restart to reopen
 * the store and load into cleared process state, then checks both what SaveLoad holds in memory
 * and what was written back. SaveLoad's state is static and shared, so it must be reset before a
 * load can stand for a new process. Later tests feed random values through the same path and check
 * general rules instead of exact results.
 */
#include "progress/SaveLoad.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>

#include "common/LevelAddress.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackForm.h"
#include "progress/BoostCounters.h"
#include "progress/FeedbackSections.h"
#include "progress/ProgressFixture.h"

using engine::PlayerPrefs;

namespace
{
// Takes a difficulty index from 0 and a stage number from 1. The levels come back in stored order,
// not sorted, so comparisons against this list also check that the order of clearing is kept.
std::vector<int> Levels(int diff, int stage)
{
    return SaveLoad::GetStage(diff, stage).clearedLevels();
}

// Stars lie in one flat list: 4000 per difficulty, 100 per stage. Hard stage 2 level 100 is 2 *
// 4000 + 1 * 100 + 99 = 8199. Using at() makes an address past the end throw instead of reading
// other memory.
int StarsAt(int diff, int stage, int level)
{
    return SaveLoad::m_LevelStarsArray.at(static_cast<size_t>(diff * 4000 + (stage - 1) * 100 + level - 1));
}

// A "PROGRESSV3" value with the given stage states of Easy stage 1 and Hard stage 2.
std::string V3(const std::string& easy1, const std::string& hard2 = "")
{
    // The form is "name:stages" joined by "|", with 40 stage slots joined by ";" and the cleared
    // levels of a slot joined by ",". An empty slot is a stage with nothing cleared, and its
    // separator must stay so that later stages keep their position.
    std::string text;
    const char* names[] = {"Easy", "Normal", "Hard", "Super", "Special", "God"};
    for (int d = 0; d < 6; ++d)
    {
        if (d > 0)
            text += "|";
        text += std::string(names[d]) + ":";
        for (int s = 0; s < 40; ++s)
        {
            if (s > 0)
                text += ";";
            if (d == 0 && s == 0)
                text += easy1;
            // Slots count from 0 and stages from 1, so Hard stage 2 is slot 1 of difficulty 2.
            if (d == 2 && s == 1)
                text += hard2;
        }
    }
    return text;
}

// The shape a load must end in whatever it read: 6 difficulties of 40 stages, and 6 * 40 * 100 =
// 24000 star entries. A failed ASSERT leaves this helper but not the test that called it.
void ExpectWellFormed()
{
    ASSERT_EQ(SaveLoad::progress.size(), 6u);
    for (const auto& [d, stages] : SaveLoad::progress)
        EXPECT_EQ(stages.size(), 40u) << DifficultName(d);
    EXPECT_EQ(SaveLoad::m_LevelStarsArray.size(), 24000u);
}
} // namespace

TEST_F(ProgressTest, AFirstStartBuildsAndStoresEmptyProgress)
{
    SaveLoad::LoadProgress();
    ExpectWellFormed();
    // Iterating the progress must visit the difficulties in enum order, from 0 to 5, because the
    // stored text is written in that order.
    int d = 0;
    for (const auto& [difficulty, stages] : SaveLoad::progress)
    {
        EXPECT_EQ(static_cast<int>(difficulty), d++);
        for (const Stage& s : stages)
            EXPECT_EQ(s.GetProgress(), 0);
    }
    EXPECT_EQ(SaveLoad::m_LevelStarsArray, std::vector<int>(24000, 0));
    EXPECT_EQ(SaveLoad::Currency(), 0);

    const std::string expected = EmptyEntry("Easy") + "|" + EmptyEntry("Normal") + "|" + EmptyEntry("Hard") +
                                 "|" + EmptyEntry("Super") + "|" + EmptyEntry("Special") + "|" +
                                 EmptyEntry("God");
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESSV3"), expected);
    EXPECT_EQ(PlayerPrefs::GetString("LEVELSTARS"), std::string(24000, '0'));
    // Checked for presence too: a plain read gives 0 both for a stored 0 and for a missing key
    // with a default of 0. The default of -1 below serves the same purpose.
    EXPECT_TRUE(PlayerPrefs::HasKey("CompletedLevels"));
    EXPECT_EQ(PlayerPrefs::GetInt("CompletedLevels", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENCY", -1), 0);
    // The load itself flushes what it built, so an empty progress is on record even if the game
    // ends right after its first start.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProgressTest, ClearedLevelsWithoutStarsGetThreeStarsAndKeepTheirOrderAcrossRestarts)
{
    // No "LEVELSTARS" is stored, so the load has to give three stars to the cleared levels by
    // itself and leave the others, such as level 2, at 0.
    PlayerPrefs::SetString("PROGRESSV3", V3("5,1,3", "100"));
    PlayerPrefs::SetInt("CURRENCY", 250);
    Restart();
    EXPECT_EQ(Levels(0, 1), (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(Levels(2, 2), (std::vector<int>{100}));
    EXPECT_EQ(StarsAt(0, 1, 5), 3);
    EXPECT_EQ(StarsAt(0, 1, 3), 3);
    EXPECT_EQ(StarsAt(0, 1, 2), 0);
    EXPECT_EQ(StarsAt(2, 2, 100), 3);
    EXPECT_EQ(SaveLoad::Currency(), 250);

    // Index 4 is Easy stage 1 level 5 (0 + 0 + 5 - 1). The level is cleared and has one star, so
    // the three-star filling must leave it alone at the next load.
    SaveLoad::m_LevelStarsArray[4] = 1; // the win popup lowers nothing, but stars are taken as stored
    SaveLoad::SaveStars(true);
    Restart();
    EXPECT_EQ(Levels(0, 1), (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(StarsAt(0, 1, 5), 1);
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESSV3"), V3("5,1,3", "100"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProgressTest, StageStatesWrittenFromZeroAreRenumbered)
{
    // A 0 marks a list that counts from 0. The results are those of taking out the 0 and appending
    // the original length: "5,0" has two entries, so it becomes 5 and then 2. The other levels are
    // not shifted, and "3,1" without a 0 stays as it is.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"0,1,2", {1, 2, 3}}, {"5,0", {5, 2}}, {"0", {1}}, {"3,1", {3, 1}}, {"", {}}};
    for (const auto& [state, levels] : cases)
        EXPECT_EQ(Stage(state).clearedLevels(), levels) << state;

    PlayerPrefs::SetString("PROGRESSV3", V3("0,1,2"));
    Restart();
    EXPECT_EQ(Levels(0, 1), (std::vector<int>{1, 2, 3}));
    // Level 3 exists only after the renumbering, so its three stars show that stars are filled in
    // from the corrected list.
    EXPECT_EQ(StarsAt(0, 1, 3), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProgressTest, ThePreviousReleaseFormReplacesProgressOnlyWhenItHoldsMore)
{
    struct Case
    {
        const char* v3Easy1;
        const char* v2;
        std::vector<int> easy1;
    };
    // In "PROGRESSV2" a difficulty is followed by one count per stage, and a count of n stands for
    // levels 1 to n. "3:0:100" therefore means three levels in stage 1, none in stage 2 and a full
    // stage 3.
    const Case cases[] = {
        {"1,2", "Easy;3:0:100", {1, 2, 3}},    // more: replaced as a whole
        {"1,2,3", "Easy;3", {1, 2, 3}},        // equal: kept
        {"7,8,9,10", "Easy;3", {7, 8, 9, 10}}, // smaller: kept
    };
    for (const Case& c : cases)
    {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PROGRESSV3", V3(c.v3Easy1, "4"));
        PlayerPrefs::SetString("PROGRESSV2", c.v2);
        Restart();
        SCOPED_TRACE(c.v2);
        EXPECT_EQ(Levels(0, 1), c.easy1);
        // The old key goes away whichever form was kept. If it stayed, the next start would
        // compare it again.
        EXPECT_FALSE(PlayerPrefs::HasKey("PROGRESSV2"));
        ExpectWellFormed();
    }
    // The replacing case in full: stage 1 levels 1-3, stage 2 none, stage 3 all 100; Hard's
    // stage from the current form went with the rest.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("PROGRESSV3", V3("1,2", "4"));
    PlayerPrefs::SetString("PROGRESSV2", "Easy;3:0:100");
    Restart();
    EXPECT_EQ(SaveLoad::GetStageProgress(0, 2), 0);
    EXPECT_EQ(SaveLoad::GetStageProgress(0, 3), 100);
    // Hard stage 2 held level 4 in the current form. It is 0 now because the larger form replaces
    // everything and the two are not merged.
    EXPECT_EQ(SaveLoad::GetStageProgress(2, 2), 0);
    // Only stage 3 is full; stage 1 has three levels and does not count.
    EXPECT_EQ(SaveLoad::GetDifficultProgress(0), 1);
    EXPECT_EQ(StarsAt(0, 3, 100), 3);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProgressTest, TheFirstReleaseFormIsConvertedAndLoadingGoesOn)
{
    // This form has one number per difficulty, with an offset of 100 for each difficulty before
    // it: Normal's 102 gives 102 - 100 = 2 levels, and Hard's 200 gives 200 - 200 = 0. All of them
    // land in stage 1.
    PlayerPrefs::SetString("PROGRESS", "Easy:3,Normal:102,Hard:200");
    PlayerPrefs::SetInt("CURRENCY", 40);
    SaveLoad::LoadProgress();

    ExpectWellFormed();
    EXPECT_EQ(Levels(0, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Levels(1, 1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Levels(2, 1).empty());
    EXPECT_EQ(StarsAt(0, 1, 3), 3);
    EXPECT_EQ(StarsAt(1, 1, 2), 3);
    EXPECT_EQ(StarsAt(1, 1, 3), 0);
    // The balance is read after the conversion, so 40 here shows that converting does not end the
    // load early.
    EXPECT_EQ(SaveLoad::Currency(), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey("PROGRESS"));
    EXPECT_TRUE(PlayerPrefs::HasKey("LEVELSTARS"));
    // Removing the old key and writing the new ones are flushed together by the time the load
    // returns, so a restart finds one form.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

    Restart(); // the converted progress is the current form now
    EXPECT_EQ(Levels(1, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(SaveLoad::Currency(), 40);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProgressTest, OnlyStagesOfExactlyAHundredCountAsComplete)
{
    // The first release's count covers the 100 levels of a stage at most: more is capped, with
    // the raw value kept aside.
    PlayerPrefs::SetString("PROGRESS", "Easy:150,Normal:199");
    SaveLoad::LoadProgress();
    // Easy's 150 is cut to the 100 levels of a stage. Normal's 199 is 199 - 100 = 99, one short of
    // complete, so a single further clear is enough to tip its count.
    EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 100);
    EXPECT_EQ(SaveLoad::GetDifficultProgress(0), 1);
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESS_UNREADABLE"), "Easy:150,Normal:199");
    EXPECT_EQ(SaveLoad::GetStageProgress(1, 1), 99);
    EXPECT_EQ(SaveLoad::GetDifficultProgress(1), 0);
    SaveLoad::UpdateProgress(1, 1, 100);
    EXPECT_EQ(SaveLoad::GetDifficultProgress(1), 1);
    // A list of more than 100 levels no longer comes from the store; made in memory, it does not
    // count either.
    for (int level = 101; level <= 105; ++level)
        SaveLoad::progress.Find(Difficult::Normal)->at(0).SetCleared(level);
    // The stage now lists 105 levels. Completion asks for exactly 100, so the stage drops out of
    // the count again.
    EXPECT_EQ(SaveLoad::GetDifficultProgress(1), 0);
    EXPECT_EQ(SaveLoad::m_LevelStarsArray.size(), 24000u);
}

TEST_F(ProgressTest, AFirstClearIsRecordedOnceAndPointsAtTheNextLevel)
{
    SaveLoad::LoadProgress();
    SaveLoad::UpdateProgress(1, 40, 100);
    EXPECT_TRUE(SaveLoad::GetStage(1, 40).CheckCleared(100));
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_DIFF", -1), 1);
    // The stage is stored counting from 0, so stage 40 becomes 39, while the level beside it is
    // stored counting from 1. Code that reads these keys has to add 1 to the stage alone.
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_STAGE", -1), 39);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL", -1), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVELS_COUNT", -1), 1);
    // The progress is flushed; the four counters wait for the next flush.
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    // Level 100 of stage 40 is the last of Normal, so the next level is the first of Hard.
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{2, 1, 1}));

    SaveLoad::UpdateProgress(2, 1, 1);
    SaveLoad::UpdateProgress(2, 1, 2);
    // Flushed here so that any write by the repeated clear below would show up as an unsaved
    // change.
    PlayerPrefs::Save();
    const std::string v3 = PlayerPrefs::GetString("PROGRESSV3");
    SaveLoad::UpdateProgress(1, 40, 100); // again: nothing changes
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // Three first clears so far. The repeat adds nothing to the count and does not move the
    // last-played level back to Normal.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVELS_COUNT"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_DIFF"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESSV3"), v3);

    // The next level skips cleared ones: after Hard 1-2, with 3 and 4 cleared earlier, it is 5.
    SaveLoad::UpdateProgress(2, 1, 4);
    SaveLoad::UpdateProgress(2, 1, 3);
    SaveLoad::UpdateProgress(2, 1, 2); // already cleared: LAST_* stay at 1-3
    // The last first clear was level 3. The search starts after it, passes over level 4, which was
    // cleared before it, and stops at 5.
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{2, 1, 5}));

    Restart();
    // Clearing order survives the restart: 4 came before 3, and the repeated 2 was not added
    // again.
    EXPECT_EQ(SaveLoad::GetStage(2, 1).clearedLevels(), (std::vector<int>{1, 2, 4, 3}));
}

TEST_F(ProgressTest, TheNextLevelWrapsAroundAndEndsWhenEverythingIsCleared)
{
    SaveLoad::LoadProgress();
    // An empty record acts as if Easy 1-1 had just been played, so the answer is level 2 and not
    // level 1.
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 2})); // nothing on record

    SaveLoad::UpdateProgress(5, 40, 100);
    // After the very last level the search goes round to the first one, which is not cleared yet.
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 1}));
    SaveLoad::UpdateProgress(0, 1, 1);
    // Level 99 is now the latest. The search passes the cleared level 100, wraps to the cleared
    // Easy 1-1 and lands on Easy 1-2.
    SaveLoad::UpdateProgress(5, 40, 100 - 1);
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 2}));

    PlayerPrefs::SetInt("LAST_STAGE", 77); // not a stage: start over from the beginning
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 2}));

    // Everything cleared (straight into the progress: 24000 saves would only cost time).
    for (int d = 0; d < 6; ++d)
        for (Stage& stage : *SaveLoad::progress.Find(static_cast<Difficult>(d)))
            for (int l = 1; l <= 100; ++l)
                stage.SetCleared(l);
    // With nothing left to find the search still has to stop after one round, and it answers with
    // the first level.
    EXPECT_EQ(SaveLoad::GetLastNextLevel(), (std::vector<int>{0, 1, 1}));
}

TEST_F(ProgressTest, UnreadableStoredValuesAreKeptAsideAndTheReadablePartLoads)
{
    struct Case
    {
        const char* name;
        const char* key;
        std::string raw;
        std::function<void()> check;
    };
    // Each raw value mixes damage with readable parts, and the checks ask for the readable ones.
    // In the first, Hard has just two slots, so its 7 must land in stage 2 while the missing
    // stages are filled in empty. In the overlong stars string the last real entry is 5 * 4000 +
    // 39 * 100 + 99 = 23999, and what follows it is dropped.
    const std::vector<Case> cases = {
        {"unknown difficulty name", "PROGRESSV3",
         "Easy:1,2" + std::string(39, ';') + "|Eazy:5" + std::string(39, ';') + "|Hard:;7",
         []
         {
             EXPECT_EQ(Levels(0, 1), (std::vector<int>{1, 2}));
             EXPECT_EQ(Levels(2, 2), (std::vector<int>{7}));
         }},
        {"stage piece not a number", "PROGRESSV3", V3("4,x,6", "9"),
         []
         {
             EXPECT_EQ(Levels(0, 1), (std::vector<int>{4, 6}));
             EXPECT_EQ(Levels(2, 2), (std::vector<int>{9}));
         }},
        {"no colon at all", "PROGRESSV3", "garbage", [] { EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 0); }},
        {"stars character not a digit", "LEVELSTARS", "12x" + std::string(23997, '0'),
         []
         {
             // The unreadable third character counts as 0 stars and does not shift the characters
             // after it.
             EXPECT_EQ(StarsAt(0, 1, 1), 1);
             EXPECT_EQ(StarsAt(0, 1, 2), 2);
             EXPECT_EQ(StarsAt(0, 1, 3), 0);
         }},
        {"stars string too short", "LEVELSTARS", "21",
         []
         {
             EXPECT_EQ(StarsAt(0, 1, 1), 2);
             EXPECT_EQ(StarsAt(0, 1, 2), 1);
         }},
        {"stars string too long", "LEVELSTARS", std::string(24000, '2') + "333",
         [] { EXPECT_EQ(StarsAt(5, 40, 100), 2); }},
        {"previous form with a bad count", "PROGRESSV2", "Easy;3:q:2,Bogus;4",
         []
         {
             // The bad count in the middle becomes 0 but keeps its place, so the 2 after it still
             // belongs to stage 3.
             EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 3);
             EXPECT_EQ(SaveLoad::GetStageProgress(0, 2), 0);
             EXPECT_EQ(SaveLoad::GetStageProgress(0, 3), 2);
         }},
        {"first form with a bad number", "PROGRESS", "Easy:two,Normal:103",
         []
         {
             EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 0);
             EXPECT_EQ(SaveLoad::GetStageProgress(1, 1), 3);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the backups of the previous case too; otherwise a new copy could end up under a
        // numbered key.
        PlayerPrefs::DeleteAll();
        errors.clear();
        PlayerPrefs::SetString(c.key, c.raw);
        Restart();

        ExpectWellFormed();
        c.check();
        // One error per stored value, not per defect: "Easy;3:q:2,Bogus;4" has two defects and
        // still gives one.
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + "_UNREADABLE"), c.raw);
        // What was written back reads cleanly.
        errors.clear();
        Restart();
        c.check();
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
        // The clean second load must leave the backup as it was, since it is the only exact copy
        // of the player's damaged value.
        EXPECT_EQ(PlayerPrefs::GetString(std::string(c.key) + "_UNREADABLE"), c.raw);
    }
}

TEST_F(ProgressTest, AnOlderBackupIsNeverOverwritten)
{
    // The plain backup key is already taken, so the new copy has to go to the next free name,
    // which ends in "_2".
    PlayerPrefs::SetString("PROGRESSV3_UNREADABLE", "older copy");
    PlayerPrefs::SetString("PROGRESSV3", "Bad:1");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESSV3_UNREADABLE"), "older copy");
    EXPECT_EQ(PlayerPrefs::GetString("PROGRESSV3_UNREADABLE_2"), "Bad:1");

    PlayerPrefs::SetString("PROGRESSV3", "Bad:1"); // the same bad value again: no third copy
    Restart();
    // The value matches the copy under "_2", so no further key is made. Without that comparison, a
    // value that keeps coming back would add a key at each start.
    EXPECT_FALSE(PlayerPrefs::HasKey("PROGRESSV3_UNREADABLE_3"));
}

TEST_F(ProgressTest, ABalanceStoredAsTextIsKeptAside)
{
    PlayerPrefs::SetString("CURRENCY", "1200");
    Restart();
    // The text is not parsed even though it reads as a number: the kind of the stored value
    // decides.
    EXPECT_EQ(SaveLoad::Currency(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("CURRENCY_UNREADABLE"), "1200");
    EXPECT_EQ(errors.size(), 1u);
}

// Random damage to stored values: the loader never crashes, always ends with complete
// progress and 24000 stars, keeps each damaged value verbatim under a backup key, and writes
// back something that loads cleanly.
TEST_F(ProgressTest, FuzzedStoredValuesNeverBreakTheLoad)
{
    // A fixed seed gives the same sequence on each run, so a round named in a failure can be
    // repeated.
    std::mt19937 rng(20261223);
    // Holds the separators, the letters of the difficulty names, signs, a space and a byte that is
    // not valid UTF-8, so damage often looks almost right.
    const std::string alphabet = "0123456789,;:|EasyNormalHardSuperSpecialGod-+ x\xff";
    const std::string goodV3 = V3("3,1,2", "100,0");
    const std::string goodStars = std::string(23990, '3') + "0123012301";
    const std::string goodV2 = "Easy;3:0:100,God;1:2";
    auto mutate = [&](const std::string& base)
    {
        std::string s = base;
        switch (rng() % 5)
        {
        case 0:
            // The size + 1 lets the cut fall anywhere from nothing left to nothing removed.
            s.resize(rng() % (s.size() + 1)); // truncated
            break;
        case 1:
            // The check for an empty text keeps the modulo below from dividing by zero.
            for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n && !s.empty(); ++i)
                s[rng() % s.size()] = alphabet[rng() % alphabet.size()];
            break;
        case 2:
            s.insert(rng() % (s.size() + 1), std::string(1 + rng() % 5, alphabet[rng() % alphabet.size()]));
            break;
        case 3:
            s.clear();
            for (int i = 0, n = static_cast<int>(rng() % 200); i < n; ++i)
                s += alphabet[rng() % alphabet.size()];
            break;
        default:
            break; // unchanged
        }
        return s;
    };

    // Planted once before the rounds. The store is not emptied between them, so this copy has to
    // survive every star string that is put aside later.
    PlayerPrefs::SetString("LEVELSTARS_UNREADABLE", "kept from long ago");
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        const std::string v3 = mutate(goodV3);
        const std::string stars = mutate(goodStars);
        const std::string v2 = mutate(goodV2);
        const std::string v1 = mutate("Easy:3,Normal:101");
        // Two random bits choose the older forms. "PROGRESSV2" is written in about half of the
        // rounds, "PROGRESS" in about one in six because of the extra draw.
        const int forms = static_cast<int>(rng() % 4);
        PlayerPrefs::SetString("PROGRESSV3", v3);
        PlayerPrefs::SetString("LEVELSTARS", stars);
        if (forms & 1)
            PlayerPrefs::SetString("PROGRESSV2", v2);
        if (forms & 2 && rng() % 3 == 0)
            PlayerPrefs::SetString("PROGRESS", v1);
        errors.clear();
        // Clears only the process state. The store stays open with its backups, which pile up over
        // the rounds.
        ResetProgressState();
        SaveLoad::LoadProgress();

        ExpectWellFormed();
        EXPECT_EQ(PlayerPrefs::GetString("LEVELSTARS_UNREADABLE"), "kept from long ago");
        // Each error names a key whose raw value now sits under one of its backup keys.
        for (const std::string& error : errors)
        {
            bool found = false;
            for (const auto& [key, raw] : {std::pair{"PROGRESSV3", v3}, std::pair{"LEVELSTARS", stars},
                                           std::pair{"PROGRESSV2", v2}, std::pair{"PROGRESS", v1}})
            {
                // The key is searched with its quotes, because "PROGRESS" is also the beginning of
                // the other two progress keys.
                if (error.find(std::string("\"") + key + "\"") == std::string::npos)
                    continue;
                // Walks the backup names in the order they are handed out: no number first, then
                // "_2", "_3" and so on. The first missing name ends the series, so a copy stored
                // after a gap would not be found.
                for (int n = 1; n < 1000 && !found; ++n)
                {
                    std::string backup = std::string(key) + "_UNREADABLE";
                    if (n > 1)
                        backup.append("_").append(std::to_string(n));
                    if (!PlayerPrefs::HasKey(backup))
                        break;
                    found = PlayerPrefs::GetString(backup) == raw;
                }
            }
            EXPECT_TRUE(found) << error;
        }
        // What was written back is clean. (An old form left beside the first-release one is
        // only read at the next start, so it may still complain.)
        errors.clear();
        ResetProgressState();
        SaveLoad::LoadProgress();
        // An error about "PROGRESSV2" is let through; any other one is compared with an empty
        // text, so that a failure prints the whole message.
        for (const std::string& error : errors)
            EXPECT_EQ(error.find("\"PROGRESSV2\"") == std::string::npos ? error : "", "");
        ExpectWellFormed();
    }
}

// A value that cannot be used is copied aside exactly as stored, whatever its kind, and the
// nearest usable value takes its place, with one error each.
TEST_F(ProgressTest, UnusableValuesAreKeptAsStoredAndReplacedByTheNearestUsableOne)
{
    using Value = PlayerPrefs::Value;
    // The raw value keeps its kind here, integer, float or text, so the backup can be compared in
    // kind as well as in content.
    struct Case
    {
        const char* name;
        const char* key;
        Value raw;
        std::function<void()> check;
    };
    // Nearest means clamped where there is a range: 99999999999 becomes INT_MAX, a negative
    // balance becomes 0 and a 9 for stars becomes 3. A value of the wrong kind has no nearest one
    // and gives the empty state, so 12.5 becomes 0 and not 12.
    const std::vector<Case> cases = {
        {"a balance beyond int", "CURRENCY", Value(99999999999LL),
         [] { EXPECT_EQ(SaveLoad::Currency(), INT_MAX); }},
        {"the lowest int as a balance", "CURRENCY", Value(-2147483648LL),
         [] { EXPECT_EQ(SaveLoad::Currency(), 0); }},
        {"a negative balance", "CURRENCY", Value(-5LL), [] { EXPECT_EQ(SaveLoad::Currency(), 0); }},
        {"a balance stored as a float", "CURRENCY", Value(12.5), [] { EXPECT_EQ(SaveLoad::Currency(), 0); }},
        {"progress stored as an integer", "PROGRESSV3", Value(42LL),
         [] { EXPECT_EQ(SaveLoad::GetStageProgress(0, 1), 0); }},
        {"stars stored as a float", "LEVELSTARS", Value(3.0), [] { EXPECT_EQ(StarsAt(0, 1, 1), 0); }},
        {"a stars string of nines", "LEVELSTARS", Value(std::string(24000, '9')),
         [] { EXPECT_EQ(SaveLoad::m_LevelStarsArray, std::vector<int>(24000, 3)); }},
        {"levels that do not exist", "PROGRESSV3", Value(V3("5000,-7,2147483647,4", "0,101")),
         []
         {
             // Levels outside 1 to 100 are dropped, not clamped: 5000 does not turn into level
             // 100.
             EXPECT_EQ(Levels(0, 1), (std::vector<int>{4}));
             EXPECT_EQ(Levels(2, 2), (std::vector<int>{2})); // 0-based: the 0 becomes the count, 2
         }},
        {"201 copies of one level", "PROGRESSV3",
         Value(V3(
             []
             {
                 // A list twice as long as a stage but with one distinct level must shrink to that
                 // level, or the stage would seem to hold 201 clears.
                 std::string copies = "7";
                 for (int i = 1; i < 201; ++i)
                     copies += ",7";
                 return copies;
             }())),
         [] { EXPECT_EQ(Levels(0, 1), (std::vector<int>{7})); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        errors.clear();
        // Stored through the untyped setter, since the typed ones could not put a float or an
        // integer under a text key.
        PlayerPrefs::SetStored(c.key, c.raw);
        Restart();
        ExpectWellFormed();
        c.check();
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetStored(std::string(c.key) + "_UNREADABLE"), std::optional<Value>(c.raw));
        // What was written back is usable as it is.
        errors.clear();
        Restart();
        c.check();
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(ProgressTest, BoostStocksOutOfRangeAreKeptAsideAndSetToTheNearestStock)
{
    using Value = PlayerPrefs::Value;
    // The stock of Automove is kept under "SolverUses", as the checks below show. The three values
    // are one below the range, one above it and one of the wrong kind.
    PlayerPrefs::SetInt("SolverUses", -3);
    PlayerPrefs::SetStored("HighlightUses", Value(99999999999LL));
    PlayerPrefs::SetString("RemoveUses", "lots");
    EXPECT_TRUE(BoostCounters::GrantFirstBoosts());
    EXPECT_EQ(BoostCounters::Uses(BoostType::Automove), 0);
    EXPECT_EQ(BoostCounters::Uses(BoostType::Highlight), INT_MAX);
    EXPECT_EQ(BoostCounters::Uses(BoostType::Remove), 0); // there, so never granted again
    // All three are reported in one call: a bad stock does not keep the others from being read.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(PlayerPrefs::GetStored("SolverUses_UNREADABLE"), std::optional<Value>(-3LL));
    EXPECT_EQ(PlayerPrefs::GetStored("HighlightUses_UNREADABLE"), std::optional<Value>(99999999999LL));
    EXPECT_EQ(PlayerPrefs::GetStored("RemoveUses_UNREADABLE"), std::optional<Value>(std::string("lots")));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    errors.clear();
    // The corrected stocks were written back, so the second call finds nothing to grant and
    // nothing to complain about.
    EXPECT_FALSE(BoostCounters::GrantFirstBoosts());
    EXPECT_TRUE(errors.empty());
}

// An older form beside an intact current one: a damaged older form never wins (its clamped
// counts would only look larger), and a sound one that takes over leaves the current value
// kept aside.
TEST_F(ProgressTest, TheCurrentFormWinsOverADamagedOlderOne)
{
    struct Case
    {
        const char* key;
        const char* old;
        std::vector<int> easy1;
        const char* kept; // key holding a copy afterwards
    };
    // "Easy;999" would clamp to 100 levels and beat the current five, but a damaged form loses
    // whatever its size. A sound one is judged by size: 3 is dropped without a copy, and 8 takes
    // over and moves the current value to "PROGRESSV3_REPLACED".
    const Case cases[] = {
        {"PROGRESSV2", "Easy;100:q", {1, 2, 3, 4, 5}, "PROGRESSV2_UNREADABLE"},
        {"PROGRESSV2", "Easy;999", {1, 2, 3, 4, 5}, "PROGRESSV2_UNREADABLE"},
        {"PROGRESS", "Easy:999999", {1, 2, 3, 4, 5}, "PROGRESS_UNREADABLE"},
        {"PROGRESS", "Easy:3", {1, 2, 3, 4, 5}, nullptr},
        {"PROGRESS", "Easy:8", {1, 2, 3, 4, 5, 6, 7, 8}, "PROGRESSV3_REPLACED"},
        {"PROGRESSV2", "Easy;8", {1, 2, 3, 4, 5, 6, 7, 8}, "PROGRESSV3_REPLACED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.old);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("PROGRESSV3", V3("1,2,3,4,5"));
        PlayerPrefs::SetString(c.key, c.old);
        Restart();
        EXPECT_EQ(Levels(0, 1), c.easy1);
        // The older form is used up in each of the cases, kept or not.
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));
        if (c.kept == nullptr)
            continue;
        // The copy holds the losing value: the current form where the older one took over, else
        // the damaged older text.
        const std::string expected = std::string(c.kept) == "PROGRESSV3_REPLACED" ? V3("1,2,3,4,5") : c.old;
        EXPECT_EQ(PlayerPrefs::GetString(c.kept), expected);
    }
}

// Every value the start reads, stored as any kind with any content: the start never breaks,
// everything it hands on lies in range, each logged error names a key whose value sits, exactly
// as stored, under one of its backup keys, and what the start wrote back reads cleanly.
TEST_F(ProgressTest, AnyStoredValueOfAnyKindLoadsIntoRange)
{
    using Value = PlayerPrefs::Value;
    std::mt19937 rng(99173);
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"PROGRESSV3", V3("3,1,2", "100,0")},
        {"LEVELSTARS", std::string(23990, '3') + "0123012301"},
        {"PROGRESSV2", "Easy;3:0:100,God;1:2"},
        {"PROGRESS", "Easy:3,Normal:101"},
    };
    const char* numbers[] = {"CURRENCY",   "CompletedLevels", "SolverUses", "HighlightUses",
                             "RemoveUses", "LAST_DIFF",       "LAST_STAGE", "LAST_LEVEL"};
    // Values on and next to the limits of stars, stages and levels, and numbers on both sides of
    // what an int can hold.
    const long long extremes[] = {
        0, 1, 3, 5, 39, 40, 99, 100, 101, -1, -7, INT_MAX, INT_MIN, 99999999999LL, -99999999999LL};
    const std::string alphabet = "0123456789,;:|EasyNormalHardGod-+ x\xff\x1b";
    // Picks one of six ways to fill a key. The last two both damage the good text, so near-correct
    // text comes up twice as often as each other kind.
    auto anyValue = [&](const std::string& goodText) -> Value
    {
        switch (rng() % 6)
        {
        case 0:
            return extremes[rng() % std::size(extremes)];
        case 1:
            // The generator gives 0 to 2^32 - 1; taking off 2^31 moves that to exactly the range
            // of an int.
            return static_cast<long long>(rng()) - (1LL << 31);
        case 2:
            // Gives -125 to 125 in steps of one eighth. Eighths are exact in binary, so comparing
            // the backup for equality is sound.
            return static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 8.0;
        case 3:
        {
            std::string t;
            for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i)
                t += alphabet[rng() % alphabet.size()];
            return t;
        }
        default:
        {
            std::string t = goodText;
            for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n && !t.empty(); ++i)
                t[rng() % t.size()] = alphabet[rng() % alphabet.size()];
            return t;
        }
        }
    };

    for (int round = 0; round < 150; ++round)
    {
        SCOPED_TRACE(round);
        // Each round starts from an empty store, so the backups found later belong to this round's
        // values.
        PlayerPrefs::DeleteAll();
        std::vector<std::pair<std::string, Value>> stored;
        // A text is left out in a third of the rounds, and a third of those stored are replaced by
        // a random value. The rest are good, so sound and damaged forms meet in the same store.
        for (const auto& [key, good] : texts)
            if (rng() % 3 != 0)
                stored.emplace_back(key, rng() % 3 == 0 ? anyValue(good) : Value(good));
        for (const char* key : numbers)
            if (rng() % 2 == 0)
                stored.emplace_back(key, anyValue("12"));
        for (const auto& [key, value] : stored)
            PlayerPrefs::SetStored(key, value);
        errors.clear();
        ResetProgressState(); // a new process on the same store
        SaveLoad::LoadProgress();
        BoostCounters::GrantFirstBoosts();

        ExpectWellFormed();
        for (const auto& [d, stages] : SaveLoad::progress)
            for (const Stage& stage : stages)
            {
                // Works on a copy, since sorting would destroy the clearing order. Once sorted,
                // duplicates are neighbours and the two ends give the range.
                std::vector<int> levels = stage.clearedLevels();
                std::sort(levels.begin(), levels.end());
                EXPECT_TRUE(std::adjacent_find(levels.begin(), levels.end()) == levels.end());
                EXPECT_TRUE(levels.empty() || (levels.front() >= 1 && levels.back() <= 100));
            }
        for (int stars : SaveLoad::m_LevelStarsArray)
            ASSERT_TRUE(stars >= 0 && stars <= 3) << stars;
        EXPECT_GE(SaveLoad::Currency(), 0);
        for (BoostType type : {BoostType::Automove, BoostType::Highlight, BoostType::Remove})
            EXPECT_GE(BoostCounters::Uses(type), 0);
        // The last-played keys may hold anything at this point, yet the answer must still be a
        // level that can be opened.
        const std::vector<int> next = SaveLoad::GetLastNextLevel();
        const LevelAddress address{static_cast<Difficult>(next[0]), next[1], next[2]};
        EXPECT_TRUE(next[0] >= 0 && next[0] <= 5 && address.IsValid());

        for (const std::string& error : errors)
        {
            bool found = false;
            for (const auto& [key, raw] : stored)
            {
                if (error.find("\"" + key + "\"") == std::string::npos)
                    continue;
                for (int n = 1; n < 100 && !found; ++n)
                {
                    std::string backup = key + "_UNREADABLE";
                    if (n > 1)
                        backup.append("_").append(std::to_string(n));
                    // An absent backup ends the numbered series. A present one must equal the
                    // stored value in kind and content.
                    const std::optional<Value> kept = PlayerPrefs::GetStored(backup);
                    if (!kept)
                        break;
                    found = *kept == raw;
                }
            }
            EXPECT_TRUE(found) << error;
        }
        // An older form beside the first-release one is only read at the next start.
        const bool twoOldForms = PlayerPrefs::HasKey("PROGRESSV2");
        errors.clear();
        ResetProgressState();
        SaveLoad::LoadProgress();
        BoostCounters::GrantFirstBoosts();
        if (!twoOldForms)
        {
            // The message is built only if the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(errors.empty()) << errors.front();
        }
    }
}

TEST_F(ProgressTest, FeedbackSectionsShowTheStoredProgressAndPreferences)
{
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveLoad::DumpProgressV3(), "ProgressV3\r\n" + PlayerPrefs::GetString("PROGRESSV3") + "\r\n");
    // Neither preference has been stored yet, and both are shown as 0 and not left out.
    EXPECT_EQ(SaveLoad::DumpPlayerPrefs(), "Player Prefs\r\nKnown Consent: 0\r\nLevel Cohorts: 0\r\n");
    PlayerPrefs::SetInt("KnownConsent", 2);
    PlayerPrefs::SetInt("LevelCohorts", 3);
    EXPECT_EQ(SaveLoad::DumpPlayerPrefs(), "Player Prefs\r\nKnown Consent: 2\r\nLevel Cohorts: 3\r\n");
}

TEST_F(ProgressTest, TheFeedbackFormWritesItsSectionsInSortOrderToTheDataFolder)
{
    // The data path belongs to the whole process, so the old one is kept and put back at the end
    // for the tests that follow.
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(store.dir().string());
    SaveLoad::LoadProgress();
    PlayerPrefs::SetInt("LevelCohorts", 2);

    auto& object = engine::SceneManager::ActiveScene().CreateObject("Feedback");
    engine::FeedbackForm& form = object.AddComponent<engine::FeedbackForm>();
    // Added with the form already attached, so OnEnable subscribes them.
    auto& prefsObject = object.CreateChild("prefs");
    // Kept inactive while the form, title and order are set. On an active object, OnEnable would
    // run before there is a form to subscribe to.
    prefsObject.SetActive(false);
    auto& prefs = prefsObject.AddComponent<DumpPlayerPrefs>();
    prefs.form = &form;
    prefs.sectionTitle = "Preferences";
    prefs.sortOrder = 2;
    auto& v3 = prefsObject.AddComponent<DumpProgressV3>();
    v3.form = &form;
    v3.sectionTitle = "Progress";
    // Added second but with the lower order, so a form that wrote its sections in the order of
    // adding would fail the comparison below.
    v3.sortOrder = 1;
    prefsObject.SetActive(true);

    auto file = form.Submit("the game is great");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), store.dir());
    // Read as binary because the sections end their lines with a carriage return and a line feed,
    // which text mode would change on Windows.
    std::ifstream in(*file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the game is great\r\n\r\n[Progress]\r\n" + SaveLoad::DumpProgressV3() +
                        "\r\n[Preferences]\r\nPlayer Prefs\r\nKnown Consent: 0\r\nLevel Cohorts: 2\r\n");
    engine::Application::SetPersistentDataPath(before);
}

TEST_F(ProgressTest, TheCountOfCompletedLevelsSurvivesARestart)
{
    SaveLoad::LoadProgress();
    // Set directly, without clearing any level, so the count cannot be derived from the progress
    // and has to come from the store.
    SaveLoad::completedLevels = 7;
    SaveLoad::SaveStars(true);

    // Every load ends in a save: the count read back must be the one that is written again.
    Restart();
    EXPECT_EQ(SaveLoad::completedLevels, 7);
    // The second restart reads what the first load wrote. A load that saved before taking over the
    // stored count would pass the first check and give 0 here.
    Restart();
    EXPECT_EQ(SaveLoad::completedLevels, 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SaveLoad::kCompletedLevels, -1), 7);
}

// The level tiles and the reveal of a list, with the stored stars they read.
#include "play/PlayFixtures.h"

#include "common/LevelAddress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "progress/SaveLoad.h"
#include "ui/LevelLists.h"

using playtest::EngineTest;

namespace
{
// Builds level tiles and a reveal list by hand in the fixture's scene and checks what they show
// after each change of state. The tile test writes a star count into the stored array, fills a
// fresh tile and reads back which objects are active. The reveal test steps the runtime while
// entries are being destroyed. The text test rebuilds the whole fixture for each table, so that
// LocalisedText meets a newly started LocalizationController each time.
struct LevelListsTest : EngineTest
{
    LevelButtonScript& Tile()
    {
        engine::GameObject& object = scene().CreateObject("Tile");
        auto& tile = object.AddComponent<LevelButtonScript>();
        tile.clearImage = &object.CreateChild("Clear");
        tile.emptyStarsImage = &object.CreateChild("Empty");
        tile.lockImage = &object.CreateChild("Lock");
        tile.m_StarsText = &object.CreateChild("StarsText").AddComponent<engine::Text>();
        for (int s = 0; s < 4; ++s)
            tile.m_StarsImages[std::size_t(s)] = &object.CreateChild("Stars" + std::to_string(s));
        return tile;
    }
    // Gives the index of the one active star picture, -1 when none is active and 99 when several
    // are, so a tile with two strips lit can't pass for a valid count.
    static int Shown(const LevelButtonScript& tile)
    {
        int shown = -1;
        for (int s = 0; s < 4; ++s)
            if (tile.m_StarsImages[std::size_t(s)]->activeSelf())
                shown = shown == -1 ? s : 99;
        return shown;
    }
};
} // namespace

TEST_F(LevelListsTest, ATileShowsItsStoredStarsClampedToTheFourPictures)
{
    // Loading comes before the cases write to m_LevelStarsArray, so the values they store are the
    // ones the tiles read.
    SaveLoad::LoadProgress();
    const struct
    {
        int stored;
        bool clear;
        int picture; // -1: none
        const char* text;
    } cases[] = {
        {2, true, 2, "2"},
        {0, true, 0, "0"},
        {3, true, 3, "3"},
        // A damaged store: a digit past the pictures shows the three-star one.
        {7, true, 3, "3"},
        {-4, true, 0, "0"},
        // Not cleared: the empty strip, whatever is stored.
        {0, false, -1, "0"},
    };
    for (const auto& c : cases)
    {
        const LevelAddress level{Difficult::Hard, 3, 17};
        // GlobalNumber counts from 1 and the array from 0, hence the minus one. Every case
        // overwrites this same slot and then fills a new tile, so no picture is left over from the
        // case before.
        SaveLoad::m_LevelStarsArray[std::size_t(level.GlobalNumber() - 1)] = c.stored;
        LevelButtonScript& tile = Tile();
        tile.Initialize(17, 3, true, c.clear, engine::Color::White(), Difficult::Hard);
        EXPECT_EQ(Shown(tile), c.picture) << c.stored;
        EXPECT_EQ(tile.m_StarsText->text(), c.text) << c.stored;
        EXPECT_EQ(tile.clearImage->activeSelf(), c.clear);
        EXPECT_EQ(tile.emptyStarsImage->activeSelf(), !c.clear);
        EXPECT_FALSE(tile.lockImage->activeSelf());
    }
}

TEST_F(LevelListsTest, ARevealStopsAtTheEndOfAnEmptiedOrRebuiltList)
{
    engine::GameObject& list = scene().CreateObject("List");
    auto& reveal = list.AddComponent<EffectListButton>();
    reveal.m_Interval = 0.1f;
    // An empty list: nothing to show and nothing read.
    reveal.HideAllContent();
    reveal.PlayEffect();
    EXPECT_EQ(reveal.pending(), 0);

    for (int i = 0; i < 4; ++i)
        list.CreateChild("Entry" + std::to_string(i));
    reveal.HideAllContent();
    reveal.PlayEffect();
    // The first entry appears inside PlayEffect itself, before any frame has run; the others wait
    // for the interval.
    EXPECT_TRUE(list.children()[0]->activeSelf());
    EXPECT_FALSE(list.children()[1]->activeSelf());
    // The list is rebuilt shorter while the reveal is under way.
    engine::Destroy(*list.children()[3]);
    // Taking entries from the back keeps the index of the next one valid, whether a destroyed
    // child leaves the list at once or later.
    engine::Destroy(*list.children()[2]);
    for (int frame = 0; frame < 60; ++frame)
        engine::Runtime::Get().Step(1.0f / 60.0f);
    ASSERT_EQ(list.children().size(), 2u);
    EXPECT_TRUE(list.children()[1]->activeSelf());
    // Both remaining entries are shown and pending() is 2, so it is the position the reveal has
    // reached, not the number of entries still to come.
    EXPECT_EQ(reveal.pending(), 2);
}

TEST_F(LevelListsTest, ALocalisedTextShowsItsFallbackWhereTheTableInUseHasNoText)
{
    const struct
    {
        const char* key;
        std::vector<std::string> args;
        const char* withTable;   // the table below in use
        const char* withoutText; // a table without any texts in use
    } cases[] = {
        {"game_level_heading", {"7"}, "LEVEL 7", "fallback"},
        {"progress_cleared", {"1", "2"}, "fallback", "fallback"}, // not in the table
        {"blank", {}, "fallback", "fallback"},
    };
    for (const bool withTexts : {true, false})
    {
        SCOPED_TRACE(withTexts ? "texts" : "no texts");
        // The fixture is taken down and set up by hand so that each pass starts without the
        // controller and table of the pass before.
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetString(LocalizationController::kLanguageKey, "English");
        auto table = std::make_shared<LocalizationSO>();
        table->name = "English";
        if (withTexts)
            table->items = {{"game_level_heading", "LEVEL {0}"}, {"blank", ""}};
        engine::GameObject& object = scene().CreateObject("Localization");
        // The object stays inactive until its regions are filled in, so the controller finds its
        // table when SetActive(true) starts it.
        object.SetActive(false);
        object.AddComponent<LocalizationController>().regions = {{"English", table}};
        object.SetActive(true);
        ASSERT_TRUE(LocalizationController::instance());
        // With the table in use, "LEVEL {0}" and the argument "7" give "LEVEL 7". The "blank" key
        // exists but its text is empty, and that counts as having no text, just like a missing
        // key.
        for (const auto& c : cases)
            EXPECT_EQ(LocalisedText(c.key, c.args, "fallback"), withTexts ? c.withTable : c.withoutText)
                << c.key;
    }
}

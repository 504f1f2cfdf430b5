// The localisation controller: the first-start language from the desktop's locale, a stored
// language without a table, the two kinds of translated text, fonts per language, and the
// placeholder formatter.
#include "play/PlayFixtures.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Font.h"
#include "engine/text/TextRenderer.h"
#include "localisation/LocalizationController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using engine::PlayerPrefs;
using playtest::LogCapture;

namespace
{
// Makes the process look as if it was started under the given locale and puts the old environment
// back at the end of the scope. It has to be alive when the controller wakes and reads the
// language.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* lang)
    {
        // The first three can take precedence over LANG, so they are cleared along with it before
        // LANG is set.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* old = std::getenv(name);
            // Copied before unsetenv, which may invalidate the pointer from getenv. nullopt
            // records a variable that was not set, as distinct from one set to an empty text.
            m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    ~ScopedLocale()
    {
        // A variable that was not set before is removed again instead of being left empty. LANG is
        // in the list too, so the test's own value goes as well.
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Takes the items as they are, without going through LocalizationSO::Parse, so repeated keys stay
// in the table.
std::shared_ptr<const LocalizationSO> Table(const std::string& name, std::vector<LocalizationItem> items)
{
    auto table = std::make_shared<LocalizationSO>();
    table->name = name;
    table->items = std::move(items);
    return table;
}

// A test stores a language or sets the locale, adds its texts, calls MakeController, adjusts the
// controller's fields and then calls Wake. Waking translates the texts at once, so results are
// checked without stepping a frame.
struct LocalizationTest : playtest::EngineTest
{
    std::shared_ptr<engine::Font> base = engine::Font::Condensed();
    std::shared_ptr<engine::Font> cjk = engine::Font::Get("WenQuanYi Micro Hei");

    // The object's name matters: "loc_" is taken out and the rest is looked up as a key, so
    // "loc_play" asks for "play". A text with a plain name is translated through the controller's
    // fields instead.
    engine::TextRenderer& AddText(const std::string& name, const std::string& authored, bool active = true)
    {
        engine::GameObject& object = scene().CreateObject(name);
        auto& text = object.AddComponent<engine::TextRenderer>();
        text.SetText(authored);
        text.style().font = base;
        object.SetActive(active);
        return text;
    }

    // A controller on an inactive object, so its settings are in place before it wakes.
    LocalizationController& MakeController(bool offer = true)
    {
        engine::GameObject& object = scene().CreateObject("Localization");
        object.SetActive(false);
        auto& c = object.AddComponent<LocalizationController>();
        c.offerLocalization = offer;
        c.m_CondensedFont = base;
        c.m_Condensed = engine::TextMaterial{};
        engine::TextMaterial cjkMaterial;
        // A recognisable value, by which a test can tell that the material was swapped along with
        // the font.
        cjkMaterial.outlineWidth = 0.05f;
        // The gaps matter to the tests: German lacks "two_lines" and French has a font but no
        // table. The value of "two_lines" holds a backslash and an n, not a line break.
        c.regions = {
            {"English", Table("English", {{"play", "PLAY"},
                                          {"two_lines", "one\\ntwo"},
                                          {"game_stage_heading", "{0} - STAGE {1}"},
                                          {"empty", ""}})},
            {"German", Table("German", {{"play", "SPIELEN"}, {"game_stage_heading", "{0} - ETAPPE {1}"}})},
            {"French", nullptr},
            {"Chinese_Simplified", Table("Chinese_Simplified", {{"play", "开始"}})},
        };
        // nullopt leaves a text in the font it was authored with; an entry with a value replaces
        // font and material.
        c.fonts = {
            {"English", std::nullopt},
            {"German", std::nullopt},
            {"French", LocalizationFontValue{cjk, std::nullopt, cjkMaterial, std::nullopt}},
            {"Chinese_Simplified", LocalizationFontValue{cjk, std::nullopt, cjkMaterial, std::nullopt}},
        };
        controllerObject = &object;
        return c;
    }
    void Wake() { controllerObject->SetActive(true); }

    engine::GameObject* controllerObject = nullptr;
};
} // namespace

// Runs two steps together: the locale is read into a system language, which is then turned into a
// table name. de_AT gives German just like de_DE, but for Chinese the region or script decides:
// zh_HK is Traditional and zh_SG Simplified. Japanese, unknown and empty locales end in English.
TEST(LocalizationLanguage, FirstStartLanguageFollowsTheLocale)
{
    struct Case
    {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "German"},
        {"de_AT", "German"},
        {"fr_CA.UTF-8", "French"},
        {"es_MX.UTF-8", "Spanish"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt_PT", "Portuguese"},
        {"zh_TW.UTF-8", "Chinese_Traditional"},
        {"zh_HK.UTF-8", "Chinese_Traditional"},
        {"zh-Hant", "Chinese_Traditional"},
        {"zh_CN.UTF-8", "Chinese_Simplified"},
        {"zh_SG", "Chinese_Simplified"},
        {"zh", "English"}, // Chinese with neither script nor region
        {"zh.UTF-8", "English"},
        {"ja_JP.UTF-8", "English"},
        {"en_GB.UTF-8", "English"},
        {"C.UTF-8", "English"},
        {"xx_YY", "English"}, // unknown
        {"", "English"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            LocalizationController::LanguageForSystem(engine::Application::LanguageFromLocale(c.locale)),
            c.language)
            << c.locale;
}

TEST_F(LocalizationTest, FirstStartStoresTheDesktopLanguageOnlyWhenLanguagesAreOffered)
{
    // Stays in force for both halves, so the second one shows that the German locale is ignored
    // when languages are not offered.
    ScopedLocale german("de_DE.UTF-8");
    auto& label = AddText("loc_play", "authored");
    MakeController(true);
    Wake();
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "German");
    EXPECT_EQ(label.text(), "SPIELEN");

    engine::Runtime::Get().Reset();
    // Without this the language stored by the first half would still be there, and the second
    // start would not be a first one.
    PlayerPrefs::DeleteAll();
    auto& again = AddText("loc_play", "authored");
    engine::GameObject& button = scene().CreateObject("LanguageButton");
    LocalizationController& c = MakeController(false);
    c.localizationButton = &button;
    Wake();
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "English");
    EXPECT_EQ(again.text(), "PLAY");
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(LocalizationTest, StoredLanguageWithoutATableFallsBackToEnglishAndIsRepaired)
{
    PlayerPrefs::SetString("LocalLanguage", "Klingon");
    auto& label = AddText("loc_play", "authored");
    // Starts before Wake, so that messages logged while waking are caught.
    LogCapture log;
    LocalizationController& c = MakeController();
    Wake();
    EXPECT_EQ(label.text(), "PLAY");
    EXPECT_EQ(c.currentRegion(), "English");
    EXPECT_EQ(PlayerPrefs::GetString("LocalLanguage"), "English");
    EXPECT_EQ(c.GetLocalizationByTag("game_stage_heading", {"EASY", "3"}), "EASY - STAGE 3");
    EXPECT_TRUE(log.Has("no table for \"Klingon\""));
}

TEST_F(LocalizationTest, LanguageWithAnEmptyTableShowsEnglishInItsOwnFont)
{
    PlayerPrefs::SetString("LocalLanguage", "French");
    auto& label = AddText("title", "authored");
    LocalizationController& c = MakeController();
    // The name "title" carries no key, so the text is tied to "play" here. An entry has two text
    // slots, and an empty one is skipped.
    c.fields = {{"play", {&label, nullptr}}};
    Wake();
    // The French table is null, so the text comes from English, while the font is still the one
    // listed under French.
    EXPECT_EQ(label.text(), "PLAY");
    EXPECT_EQ(label.mesh().style().font, cjk);
    EXPECT_FLOAT_EQ(label.mesh().style().material.outlineWidth, 0.05f);
    EXPECT_EQ(c.GetCurrentLocalizationFontAsset(), cjk);
}

TEST_F(LocalizationTest, IdentifiedTextsKeepEscapesRegisteredFieldsBreakLines)
{
    PlayerPrefs::SetString("LocalLanguage", "English");
    auto& identified = AddText("loc_two_lines", "authored");
    auto& inactive = AddText("loc_loc_play", "authored", false); // every "loc_" is taken out
    auto& registered = AddText("Registered", "authored");
    auto& both = AddText("loc_play", "authored"); // identified and registered under another key
    // Neither a key absent from the table nor, in the next text, a key with an empty value
    // overwrites what was authored.
    auto& missing = AddText("loc_nothing", "authored");
    auto& empty = AddText("loc_empty", "authored");
    LocalizationController& c = MakeController();
    // `both` gets "PLAY" through its name and then the heading through its field. The last entry
    // has a key that is not in the table and no texts at all, which must do no harm.
    c.fields = {{"two_lines", {&registered, nullptr}},
                {"game_stage_heading", {&both, nullptr}},
                {"other", {nullptr, nullptr}}};
    Wake();
    // A text found by its name shows the stored backslash and n as they are, a registered field
    // gets a real line break, and GetLocalizationByTag returns the stored form.
    EXPECT_EQ(identified.text(), "one\\ntwo");
    EXPECT_EQ(inactive.text(), "PLAY");
    EXPECT_EQ(registered.text(), "one\ntwo");
    EXPECT_EQ(both.text(), "{0} - STAGE {1}"); // registered texts are written last
    EXPECT_EQ(missing.text(), "authored");
    EXPECT_EQ(empty.text(), "authored");
    EXPECT_EQ(c.GetLocalizationByTag("two_lines", {}), "one\\ntwo");
}

TEST_F(LocalizationTest, ChangingLanguageSavesRetranslatesSwapsFontsAndAnnounces)
{
    PlayerPrefs::SetString("LocalLanguage", "English");
    auto& label = AddText("loc_play", "authored");
    LocalizationController& c = MakeController();
    c.fields = {{"play", {&label, nullptr}}};
    Wake();
    int updates = 0;
    // Subscribed after waking, so `updates` counts the language changes below and nothing from the
    // start.
    auto subscription = c.UpdatedEvent().Subscribe([&] { ++updates; });

    c.UpdateCurrentLocalization("Chinese_Simplified");
    EXPECT_EQ(updates, 1);
    // The new language must already be saved at this point, not just set in memory.
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_EQ(label.text(), "开始");
    EXPECT_EQ(label.mesh().style().font, cjk);

    c.UpdateCurrentLocalization("German");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(label.text(), "SPIELEN");
    EXPECT_EQ(label.mesh().style().font, base); // back to the font it was authored in
    // Missing keys in a language: "[ERROR]" for the caller.
    EXPECT_EQ(c.GetLocalizationByTag("two_lines", {}), "[ERROR]");
}

TEST_F(LocalizationTest, EmptyEnglishTableShowsKeys)
{
    PlayerPrefs::SetString("LocalLanguage", "French");
    auto& label = AddText("loc_play", "authored");
    LocalizationController& c = MakeController();
    // Neither table has an entry, so English cannot step in for French.
    c.regions = {{"English", nullptr}, {"French", Table("French", {})}};
    Wake();
    EXPECT_EQ(label.text(), "authored");
    // With no English text to fall back on, the key itself is returned and the argument goes
    // unused.
    EXPECT_EQ(c.GetLocalizationByTag("game_level_heading", {"3"}), "game_level_heading");
}

// "{0} of {3}" with three arguments can use indexes 0 to 2, so {3} stays in the text while {0} is
// still filled. Doubled braces come out as single ones and are no problem.
TEST(LocalizationFormat, PlaceholdersAreFilledAndBadOnesLeftAsWritten)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> args;
        const char* result;
        bool problem;
    };
    const Case cases[] = {
        {"{0} - STAGE {1}", {"EASY", "3"}, "EASY - STAGE 3", false},
        {"{1}{0}{1}", {"a", "b"}, "bab", false},
        {"{0} · {1} · {2}", {"Easy", "1", "7"}, "Easy · 1 · 7", false},
        {"{{literal}} {0}", {"x"}, "{literal} x", false},
        {"{0} of {3}", {"a", "b", "c"}, "a of {3}", true}, // argument missing
        {"a { b {0}", {"x"}, "a { b x", true},             // stray opening brace
        {"a } b", {"x"}, "a } b", true},                   // stray closing brace
        {"{x} {0", {"x"}, "{x} {0", true},
        {"{0}", {}, "{0}", true}, // no arguments: nothing to put in
        {"plain", {}, "plain", false},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a message from an earlier one cannot make a later one seem bad.
        std::string problem;
        EXPECT_EQ(LocalizationController::FormatComposite(c.text, c.args, &problem), c.result) << c.text;
        EXPECT_EQ(!problem.empty(), c.problem) << c.text << ": " << problem;
    }
}

TEST_F(LocalizationTest, GetLocalizationByTagWarnsOnceForABadPlaceholderAndKeepsNoArgumentTextsAsStored)
{
    PlayerPrefs::SetString("LocalLanguage", "English");
    LocalizationController& c = MakeController();
    // Two faults in one text: with two arguments {3} has nothing to take, and the last brace is
    // never closed. Together they give a single warning.
    c.regions = {{"English", Table("English", {{"heading", "{0} - STAGE {1} {3} {"}})}};
    Wake();
    // Started after waking, so that start-up messages are not counted.
    LogCapture log;
    EXPECT_EQ(c.GetLocalizationByTag("heading", {"EASY", "3"}), "EASY - STAGE 3 {3} {");
    int warnings = 0;
    for (const auto& line : log.lines)
        warnings += line.level == engine::Log::Level::Warning;
    EXPECT_EQ(warnings, 1);
    // With an empty argument list the stored text comes back with its placeholders unfilled.
    EXPECT_EQ(c.GetLocalizationByTag("heading", {}), "{0} - STAGE {1} {3} {");
}

TEST(LocalizationTable, ParseSkipsNotesKeepsFirstOfARepeatedKeyAndNamesBadLines)
{
    // Lines count from 1, notes and blanks included: 5 has no equals sign, 6 has no key and 7
    // repeats "play". The text also has a byte order mark before the note, one CRLF ending and a
    // last line without a line break.
    const std::string text = "\xEF\xBB\xBF# a note\n"
                             "play = PLAY\n"
                             "\n"
                             "  two_lines  =  one\\ntwo  \r\n"
                             "no equals sign\n"
                             "= no key\n"
                             "play = AGAIN\n"
                             "empty =\n"
                             "formula = a = b";
    std::vector<std::string> problems;
    const LocalizationSO table = LocalizationSO::Parse(text, "Test", &problems);
    // Stops the test on a wrong count, since the checks below index into the list. The four
    // entries are play, two_lines, empty and formula.
    ASSERT_EQ(table.items.size(), 4u);
    EXPECT_EQ(table.items[0].key, "play");
    EXPECT_EQ(table.items[0].value, "PLAY");
    EXPECT_EQ(table.items[1].key, "two_lines");
    EXPECT_EQ(table.items[1].value, "one\\ntwo");
    // An empty value is a valid entry. In the next one the line is split at its first equals sign,
    // so the second stays in the value.
    EXPECT_EQ(table.items[2].value, "");
    EXPECT_EQ(table.items[3].value, "a = b");
    ASSERT_EQ(problems.size(), 3u);
    // rfind from position 0 can match only at the very beginning, which makes this a starts-with
    // test and leaves the rest of the message free.
    EXPECT_EQ(problems[0].rfind("line 5:", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("line 6:", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2].rfind("line 7:", 0), 0u) << problems[2];
}

TEST_F(LocalizationTest, RepeatedKeyInATableKeepsTheFirstEntryWithAWarning)
{
    PlayerPrefs::SetString("LocalLanguage", "English");
    auto& label = AddText("loc_play", "authored");
    LocalizationController& c = MakeController();
    // The controller itself has to keep the first of the two here, and it meets the repeat while
    // waking, so the log capture starts before that.
    c.regions = {{"English", Table("English", {{"play", "FIRST"}, {"play", "SECOND"}})}};
    LogCapture log;
    Wake();
    EXPECT_EQ(label.text(), "FIRST");
    EXPECT_TRUE(log.Has("\"play\" repeats"));
}

// The packaged language tables: every language has exactly the English keys, each text takes
// the same arguments as the English one, nothing repeats or fails to read, and the keys the
// game asks for are there.
#include "localisation/LocalizationController.h"
#include "localisation/LocalizationSO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
// Problems are appended to the caller's list, which is never cleared here, so a caller reading
// several tables has to empty it in between. A file that can't be opened adds its own entry, and
// parsing then goes ahead on empty text.
LocalizationSO ReadTable(const std::string& language, std::vector<std::string>& problems)
{
    const std::filesystem::path file =
        std::filesystem::path(GRIDLOCK_TEST_SOURCE_DIR) / "assets" / "Localization" / (language + ".txt");
    // Binary mode hands the parser the file's bytes unchanged, with no line-ending translation on
    // Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        problems.push_back("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return LocalizationSO::Parse(text.str(), language, &problems);
}

// Copies the strings, so callers can pass a temporary table. emplace keeps the first value of a
// repeated key and drops later ones silently, so repeats can only show up through the problems
// list.
std::map<std::string, std::string> Entries(const LocalizationSO& table)
{
    std::map<std::string, std::string> out;
    for (const LocalizationItem& item : table.items)
        out.emplace(item.key, item.value);
    return out;
}
} // namespace

TEST(LocalizationTables, EveryLanguageHasTheEnglishKeysWithTheSamePlaceholders)
{
    std::vector<std::string> problems;
    const std::map<std::string, std::string> english = Entries(ReadTable("English", problems));
    // Stops here because every other table is measured against English; the message is evaluated
    // only on failure, when front() has an element.
    ASSERT_TRUE(problems.empty()) << problems.front();
    // An empty reference would let the missing-key loop below pass without checking anything.
    ASSERT_FALSE(english.empty());

    for (const std::string& language : LocalizationController::Languages())
    {
        SCOPED_TRACE(language);
        // Without this, one language's problems would be reported again under the next.
        problems.clear();
        const std::map<std::string, std::string> table = Entries(ReadTable(language, problems));
        for (const std::string& p : problems)
            ADD_FAILURE() << language << ".txt " << p; // repeated keys and unreadable lines
        for (const auto& [key, text] : english)
        {
            auto it = table.find(key);
            if (it == table.end())
            {
                ADD_FAILURE() << "missing " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << key;
            EXPECT_EQ(LocalizationSO::Placeholders(it->second), LocalizationSO::Placeholders(text))
                << key << ": \"" << it->second << "\"";
            std::string problem;
            // The formatted text is discarded; only the reported problem counts. Three arguments
            // cover indices 0 to 2, as many as play_button_info takes.
            LocalizationController::FormatComposite(it->second, {"a", "b", "c"}, &problem);
            EXPECT_TRUE(problem.empty()) << key << ": " << problem;
        }
        // The loop above finds missing keys, this one finds extra ones; together they prove both
        // key sets equal.
        for (const auto& entry : table)
            EXPECT_TRUE(english.contains(entry.first)) << "not in English: " << entry.first;
    }
}

// Reading English alone is enough, since the test above holds the other languages to its keys and
// placeholders.
TEST(LocalizationTables, KeysTheGameAsksForAreThereWithTheirArguments)
{
    // Parameterised texts and the texts the scenes name, with the arguments each is given.
    const std::map<std::string, std::vector<int>> wanted{
        {"game_level_heading", {0}},
        {"game_stage_heading", {0, 1}},
        {"play_button_info", {0, 1, 2}},
        {"coin_warning_heading", {}},
        {"coin_warning_body", {}},
        {"age_dropdown_year", {}},
        {"age_dropdown_month", {}},
        {"age_dropdown_day", {}},
        {"consent_body", {0}},
        {"splash_heading", {}},
        {"boost_solve", {}},
        {"boost_hint", {}},
        {"boost_remove", {}},
    };
    std::vector<std::string> problems;
    const std::map<std::string, std::string> english = Entries(ReadTable("English", problems));
    for (const auto& [key, args] : wanted)
    {
        auto it = english.find(key);
        // Has to be fatal: the next line dereferences the iterator.
        ASSERT_NE(it, english.end()) << key;
        EXPECT_EQ(LocalizationSO::Placeholders(it->second), args) << key;
    }
    // Builds nine keys, from one_star_praise_a to three_star_praise_c.
    for (const char* stars : {"one", "two", "three"})
        for (const char* variant : {"a", "b", "c"})
            EXPECT_TRUE(english.contains(std::string(stars) + "_star_praise_" + variant)) << stars << variant;
}

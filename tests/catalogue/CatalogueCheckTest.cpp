// The catalogue check against a small good catalogue (two puzzles a tier) and, one at a time,
// every kind of bad record.

#include "catalogue/CatalogueCheck.h"
#include "catalogue/CatalogueFormat.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Records = std::vector<CatalogueRecord>;

// Reads the file anew on each call, so every test and case gets its own records to spoil. If the
// file cannot be read, the reader gets an empty text and the expectations report it, instead of an
// exception from an empty optional.
Records Fixture()
{
    const auto text =
        ReadWholeFile(std::string(GRIDLOCK_TEST_SOURCE_DIR) + "/tests/catalogue/data/small_catalogue.json");
    EXPECT_TRUE(text.has_value());
    CatalogueReadResult read = ReadCatalogue(text.value_or(""));
    EXPECT_EQ(read.error, "");
    return read.records;
}

// The options have to match the fixture: six tiers of two records, plus record 0 that repeats
// record 1, make its 13 records. With another perTier the good fixture would itself be refused and
// the cases below would prove nothing.
CheckReport Check(const std::string& text)
{
    CheckOptions options;
    options.perTier = 2;
    options.levelsInStage = 2;
    options.threads = 2;
    return CheckCatalogue(text, options);
}

// In the fixture, tier p's rank r sits at index 2p + r.
constexpr size_t At(int pack, int rank)
{
    // Ranks count from 1, so tier 0 takes indices 1 and 2 and index 0 stays free for the repeated
    // record. At(5, 2) is 12, the last one.
    return static_cast<size_t>(2 * pack + rank);
}

// Makes one string of the problems, which serves both for searching and as the failure message.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(CatalogueCheckTest, TheFixturePassesAndItsTableShowsEveryTier)
{
    const CheckReport report = Check(FormatCatalogue(Fixture()));
    EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
    EXPECT_EQ(report.records, 13u);
    EXPECT_EQ(report.tiers[0].minmove, (std::array<int, 3>{2, 3, 3}));
    EXPECT_EQ(report.tiers[5].minmove, (std::array<int, 3>{31, 31, 31}));
    EXPECT_EQ(report.tiers[0].vehicles[0], 2);
    EXPECT_NE(FormatCheckReport(report).find("OK: 13 records"), std::string::npos);
}

TEST(CatalogueCheckTest, EachKindOfBadRecordIsReportedAtItsRecord)
{
    // The state one optimal slide after a hardest start: same cluster, one move shorter.
    auto oneMoveIn = [](const CatalogueRecord& r)
    {
        std::vector<VehicleEntry> v = ParseBoardString(r.board).vehicles;
        // Any optimal solution will do: after its first move exactly one fewer is needed, so a
        // start of 15 moves becomes one of 14.
        const OptimalMove m = FindOptimalSolution(v).solution.front();
        // RIGHT and DOWN raise the column or row, the other two directions lower it. Which of the
        // two coordinates changes depends on how the vehicle lies.
        const int sign = (m.direction == Directions::RIGHT || m.direction == Directions::DOWN) ? 1 : -1;
        // Moves number the vehicles from 1, the vector from 0.
        VehicleEntry& moved = v[m.vehicle - 1];
        (moved.horizontal ? moved.column : moved.row) += sign * m.distance;
        return FormatBoardString(v);
    };
    // `fault` names the case in failure messages and also picks out the one case that is spoiled
    // in the text. `expected` is searched for as a part of all problems, so a case may break
    // further rules as well without failing.
    struct Case
    {
        const char* fault;
        std::function<void(Records&)> spoil;
        std::string expected; // a problem line that must be reported
    };
    // An entry reads column,row,direction,player,length, where direction 1 lies across and 0
    // stands upright. In the overlap case "3,1,0,0,2" covers rows 1 and 2 of column 3 and
    // "3,2,0,0,2" rows 2 and 3, so they share row 2. In the unsolvable case the blocker lies
    // across in the car's own row and can never leave it.
    const std::vector<Case> cases = {
        {"unreadable board", [](Records& r) { r[At(1, 1)].board = "2,2,1,1"; }, "record 3: board: entry 1"},
        {"overlapping vehicles",
         [](Records& r) { r[At(0, 2)].board = "0,2,1,1,2 2,0,1,0,2 3,1,0,0,2 3,2,0,0,2"; },
         "record 2: board: "},
        {"car not first", [](Records& r) { r[At(0, 2)].board = "2,0,1,0,2 0,2,1,1,2 3,1,0,0,2 3,3,0,0,2"; },
         "record 2: board: "},
        {"car at the edge", [](Records& r) { r[At(0, 2)].board = "4,2,1,1,2 0,0,0,0,3"; },
         "record 2: board: the player's car already stands at the edge"},
        {"a field at the int limit", [](Records& r) { r[At(0, 2)].board = "0,2,1,1,2 0,2147483647,0,0,2"; },
         "record 2: board: vehicle 2 (0,2147483647,0,0,2): lies outside the 6 x 6 grid"},
        {"a solvedBoard field at the int limit",
         [](Records& r) { r[At(0, 2)].solvedBoard = "2147483647,2,1,1,2"; },
         "record 2: solvedBoard: vehicle 1 (2147483647,2,1,1,2): lies outside the 6 x 6 grid"},
        {"only the car", [](Records& r) { r[At(0, 1)].board = "0,2,1,1,2"; },
         "record 1: board has 1 vehicles (2 to 15 allowed)"},
        {"unsolvable", [](Records& r) { r[At(0, 1)].board = "0,2,1,1,2 3,2,1,0,2"; },
         "record 1: board cannot be solved"},
        {"wrong minmove", [](Records& r) { r[At(2, 2)].minmove = 12; },
         "record 6: minmove is 12 but the fewest moves are 11"},
        {"not the hardest start",
         [&](Records& r)
         {
             // The new board is a valid layout, and the minmove set below is right for it. What is
             // left to object to is that its cluster has a harder start.
             r[At(3, 2)].board = oneMoveIn(r[At(3, 2)]);
             r[At(3, 2)].minmove = 14;
         },
         "record 8: board is not the hardest start of its cluster (14 moves, the cluster's hardest needs "
         "15)"},
        {"solvedBoard not solved", [](Records& r) { r[At(4, 1)].solvedBoard = r[At(4, 1)].board; },
         "record 9: solvedBoard does not have the player's car at the edge"},
        {"solvedBoard elsewhere", [](Records& r) { r[At(4, 1)].solvedBoard = r[At(4, 2)].solvedBoard; },
         "record 9: solvedBoard cannot be reached from board"},
        {"wrong pack", [](Records& r) { r[At(5, 1)].pack = 4; },
         "record 11: pack is 4, its place belongs to tier 5"},
        {"wrong rank", [](Records& r) { r[At(5, 2)].puzzle = 1; },
         "record 12: puzzle is 1, its place is rank 2"},
        {"outside the band",
         [](Records& r)
         {
             // The whole record is copied and its pack set to the new tier; its rank is 2 in both
             // places. The minmove still fits the board, so the band rule is the one under test.
             r[At(1, 2)] = r[At(0, 2)];
             r[At(1, 2)].pack = 1;
         },
         "record 4: minmove 3 lies outside the Normal band"},
        {"out of order",
         [](Records& r)
         {
             // The swap puts the harder record first. The ranks are then renumbered to suit the
             // new places and record 0 is copied from the new record 1, so that neither of those
             // rules is the one broken.
             std::swap(r[At(0, 1)], r[At(0, 2)]);
             r[At(0, 1)].puzzle = 1;
             r[At(0, 2)].puzzle = 2;
             r[0] = r[1];
         },
         "record 2: out of order: easier than record 1 before it"},
        {"same cluster twice",
         [&](Records& r)
         {
             // Record 7 stands in again as record 8. Only the rank needs changing, as both belong
             // to tier 3.
             r[At(3, 2)] = r[At(3, 1)];
             r[At(3, 2)].puzzle = 2;
         },
         "record 8: same cluster as record 7"},
        {"missing key", [](Records&) {}, // spoiled in the text below
         "record 10: key \"minmove\" is missing or has the wrong type"},
        {"record 0 differs", [](Records& r) { r[0].minmove = 99; }, "record 0: does not repeat record 1"},
        {"a record short", [](Records& r) { r.pop_back(); }, "catalogue: 12 records, expected 13"},
    };
    for (const Case& c : cases)
    {
        Records records = Fixture();
        c.spoil(records);
        std::string text = FormatCatalogue(records);
        // A CatalogueRecord has a value in each field, so a missing key cannot be made by `spoil`;
        // it takes an edit of the finished text.
        if (std::string(c.fault) == "missing key")
        {
            const std::string line = FormatCatalogue({records[At(4, 2)]});
            // A catalogue of one record still has its outer object, so the search for the record's
            // brace starts at 1, past the outer one. The first closing brace belongs to the
            // record, and the + 1 keeps it in the piece.
            const std::string record = line.substr(line.find('{', 1), line.find('}') - line.find('{', 1) + 1);
            std::string spoilt = record;
            // Nine characters are the key with both its quotes. The new name differs in one
            // capital letter, so this also shows that keys are matched by exact case.
            spoilt.replace(spoilt.find("\"minmove\""), 9, "\"minMove\"");
            // find() stops at the first match. Record 10 suits that; the text of record 1 would be
            // found at record 0, which repeats it.
            text.replace(text.find(record), record.size(), spoilt);
        }
        const CheckReport report = Check(text);
        const std::string all = Joined(report.problems);
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.fault << ":\n" << all;
        EXPECT_NE(FormatCheckReport(report).find("FAILED"), std::string::npos) << c.fault;
    }
}

TEST(CatalogueCheckTest, TextThatIsNotACatalogueFailsAsAWhole)
{
    // The first text breaks off inside its array, the second is valid JSON without "data". Either
    // way there must be one problem for the whole text and none for single records.
    for (const char* text : {"{\"data\":[{\"minmove\":1}", "{\"records\":[]}"})
    {
        const CheckReport report = Check(text);
        ASSERT_EQ(report.problems.size(), 1u) << text;
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the line begins with this prefix.
        EXPECT_EQ(report.problems[0].rfind("catalogue: ", 0), 0u) << report.problems[0];
    }
}

TEST(CatalogueCheckTest, AJsonErrorIsNamedWithItsLineColumnAndByte)
{
    const std::pair<std::string, std::string> cases[] = {
        {"{\"data\":[{\"minmove\":1}",
         "not valid JSON: line 1, column 23 (byte 22): expected ',' or ']' after an "
         "array element, found the text ends"},
        {"{\"data\":[\n{\"minmove\":1,},\n{}]}",
         "not valid JSON: line 2, column 14 (byte 23): expected a key in quotes, found '}'"},
        {"{\"data\":[\n{},\n{\"board\":\"0,2\x01\"}]}",
         "not valid JSON: line 3, column 14 (byte 27): a control character (byte 0x01) inside a string"},
        {"{\"data\":[{\"board\":\"\xC3(\"}]}",
         "not valid JSON: line 1, column 20 (byte 19): not UTF-8 (byte 0xC3) inside a string"},
        {"{\"data\":[]} x",
         "not valid JSON: line 1, column 13 (byte 12): more text after the end of the top-level "
         "value: 'x'"},
        {"{\"data\":[01]}", "not valid JSON: line 1, column 11 (byte 10): a number may not start with 0"},
        {"\xEF\xBB\xBF{\"data\":[]}",
         "not valid JSON: the text starts with a UTF-8 byte-order mark (bytes EF BB BF at byte 0)"},
        {"", "not valid JSON: the text is empty"},
    };
    for (const auto& [text, expected] : cases)
    {
        const CheckReport report = Check(text);
        ASSERT_EQ(report.problems.size(), 1u) << expected;
        // Eleven is the length of "catalogue: ". The comparison covers the prefix and the expected
        // words, and leaves open what may follow them.
        EXPECT_EQ(report.problems[0].substr(0, 11 + expected.size()), "catalogue: " + expected);
    }
    // Every well-formed text passes the locator, whatever the fast parser thinks of it.
    for (const char* good :
         {"{\"data\":[]}", " [1, -0.5e+3, \"\\u00e9\\n\", true, false, null, {}] ", "\"\u00e9\""})
        EXPECT_FALSE(LocateJsonError(good)) << good;
}
} // namespace

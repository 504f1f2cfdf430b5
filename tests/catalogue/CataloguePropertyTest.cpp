// The catalogue reader and check over thousands of damaged catalogues, made from the small good
// fixture: damaged text is refused as a whole with the line, column and byte where it stops
// being JSON; a damaged value is refused at its record and key and nowhere else; and a damaged
// board is reported at its record by the check, which never crashes on it.

#include "catalogue/CatalogueCheck.h"
#include "catalogue/CatalogueFormat.h"
#include "common/TextEscape.h"
#include "solver/BoardString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
// Does not report a file that cannot be read: the reader is then given an empty text. A test that
// needs the records has to check their number itself.
std::vector<CatalogueRecord> Fixture()
{
    const auto text =
        ReadWholeFile(std::string(GRIDLOCK_TEST_SOURCE_DIR) + "/tests/catalogue/data/small_catalogue.json");
    return ReadCatalogue(text.value_or("")).records;
}

// Where the error message says the text went wrong: {line, column, byte}, or nothing.
std::optional<std::array<size_t, 3>> Place(const std::string& error)
{
    size_t line = 0, column = 0, byte = 0;
    // sscanf returns how many numbers it converted, and the pattern has to match from the first
    // character. Any count but 3 means that the message does not begin with a place.
    if (std::sscanf(error.c_str(), "line %zu, column %zu (byte %zu)", &line, &column, &byte) != 3)
        return std::nullopt;
    return std::array<size_t, 3>{line, column, byte};
}

TEST(CataloguePropertyTest, DamagedTextIsRefusedWithTheRightPlace)
{
    const std::string good = FormatCatalogue(Fixture());
    // \xff never occurs in UTF-8, and \xC3 opens a two-byte character, so it is malformed unless a
    // continuation byte happens to follow. The last piece is the byte-order mark, which is a case
    // of its own only at the start of the text.
    const std::string pieces[] = {"{",    "}",    "[", "]", ",",  ":",  "\"",  "\\",  "\n", "\x01",
                                  "\xff", "\xC3", "-", "0", "01", "1e", "tru", "nul", " ",  "\xEF\xBB\xBF"};
    // The seed is fixed and the standard lays down this generator's output, so a round number from
    // a failure message is enough to repeat the same damage.
    std::mt19937 rng(1187);
    int refused = 0;
    for (int round = 0; round < 1500; ++round)
    {
        std::string text = good;
        for (int k = 0, n = 1 + static_cast<int>(rng() % 2); k < n; ++k)
        {
            // The + 1 lets an edit fall at the very end and keeps the divisor above 0. Inserting
            // there appends, while erasing there removes nothing, so a round may leave the text as
            // it was.
            const size_t at = rng() % (text.size() + 1);
            if (rng() % 2 == 0)
                text.insert(at, pieces[rng() % std::size(pieces)]);
            else
                text.erase(at, 1 + rng() % 3);
        }
        SCOPED_TRACE(round);
        const CatalogueReadResult read = ReadCatalogue(text);
        const std::optional<JsonErrorPlace> located = LocateJsonError(text);
        // The locator is never stricter than the reader: what it refuses, the reader refuses.
        if (located)
        {
            ASSERT_FALSE(read.ok()) << located->ToString();
        }
        if (read.ok())
        {
            // An edit inside a string or a number can leave readable JSON. There must then still
            // be one list of bad fields per record, since both vectors are used with the same
            // index.
            EXPECT_EQ(read.badFields.size(), read.records.size());
            continue;
        }
        ++refused;
        // A mark at the start is refused with a message that has no line and column, so it cannot
        // go through Place() below.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        {
            EXPECT_NE(read.error.find("byte-order mark"), std::string::npos) << read.error;
            continue;
        }
        if (read.failure == CatalogueReadResult::Failure::NoDataArray)
        {
            // Well-formed JSON that is no catalogue ("data" damaged, say) is refused as such.
            EXPECT_FALSE(located) << TerminalSafe(read.error);
            continue;
        }
        const auto place = Place(read.error);
        ASSERT_TRUE(place) << TerminalSafe(read.error);
        const auto [line, column, byte] = *place;
        // Equality is allowed: a text that ends too early goes wrong at the byte just after its
        // last one.
        ASSERT_LE(byte, text.size());
        ASSERT_TRUE(located);
        EXPECT_EQ(byte, located->offset);
        // The line and column are worked out again from the byte alone: one more than the newlines
        // before it, and the distance from the last of them. With the last newline at byte 9,
        // lineStart is 10, and byte 23 is column 14. Columns count bytes, not characters.
        const std::string before = text.substr(0, byte);
        EXPECT_EQ(line, 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n')));
        const size_t lineStart = before.rfind('\n') == std::string::npos ? 0 : before.rfind('\n') + 1;
        EXPECT_EQ(column, byte - lineStart + 1);
    }
    // Guards the test itself: if the edits no longer broke the JSON, the rounds would pass without
    // checking any place.
    EXPECT_GT(refused, 400);
}

TEST(CataloguePropertyTest, ADamagedValueIsRefusedAtItsRecordAndKeyOnly)
{
    const std::vector<CatalogueRecord> records = Fixture();
    // Without records the index below would be taken modulo 0.
    ASSERT_EQ(records.size(), 13u);
    const char* keys[] = {"minmove", "pack", "board", "solvedBoard", "puzzle"};
    // At most one flag is set. 2147483647 is the largest 32-bit integer, so 2147483648 counts as
    // no integer here, and neither does 1e3, although its value is whole.
    struct Piece
    {
        const char* json;
        bool isInt; // a 32-bit integer
        bool isString;
    };
    const Piece pieces[] = {
        {"7", true, false},
        {"-2147483648", true, false},
        {"2147483647", true, false},
        {"2147483648", false, false},
        {"-2147483649", false, false},
        {"99999999999", false, false},
        {"1.5", false, false},
        {"1e3", false, false},
        {"true", false, false},
        {"null", false, false},
        {"[]", false, false},
        {"{}", false, false},
        {"\"7\"", false, true},
        {"\"\\u001b[2J\"", false, true},
        {"\"0,2,1,1,2 3,0,0,0,3\"", false, true},
    };
    std::mt19937 rng(5150);
    for (int round = 0; round < 1500; ++round)
    {
        const size_t index = rng() % records.size();
        const char* key = keys[rng() % std::size(keys)];
        const Piece& piece = pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(std::to_string(index) + " " + key + " = " + piece.json);

        // The record's line written by hand with the one value replaced.
        std::string text = "{\"data\":[\n";
        // FormatCatalogue cannot write this damage, since a CatalogueRecord has no way to hold a
        // null or an array in place of a board.
        for (size_t i = 0; i < records.size(); ++i)
        {
            const CatalogueRecord& r = records[i];
            // Gives the damaged piece for the chosen record and key and the normal text everywhere
            // else. Making a string of k compares the characters of the two keys; comparing the
            // pointers would not be reliable.
            auto value = [&](const char* k, const std::string& normal)
            { return i == index && std::string(k) == key ? std::string(piece.json) : normal; };
            text += "{\"minmove\":" + value("minmove", std::to_string(r.minmove)) +
                    ",\"pack\":" + value("pack", std::to_string(r.pack)) +
                    ",\"board\":" + value("board", "\"" + r.board + "\"") +
                    ",\"solvedBoard\":" + value("solvedBoard", "\"" + r.solvedBoard + "\"") +
                    ",\"puzzle\":" + value("puzzle", std::to_string(r.puzzle)) + "}";
            text += i + 1 < records.size() ? ",\n" : "\n";
        }
        text += "]}\n";

        const CatalogueReadResult read = ReadCatalogue(text);
        // One value of the wrong type does not refuse the text: all 13 records still come back,
        // and the fault is noted in badFields.
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.records.size(), records.size());
        const bool isTextKey = std::string(key) == "board" || std::string(key) == "solvedBoard";
        // The reader judges the type alone. The number -2147483648 as a pack and an escape code as
        // a board both pass here; whether they make sense is left to the catalogue check.
        const bool fits = isTextKey ? piece.isString : piece.isInt;
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (i != index)
            {
                EXPECT_TRUE(read.badFields[i].empty());
                EXPECT_EQ(read.records[i], records[i]);
                continue;
            }
            EXPECT_EQ(read.badFields[i], fits ? std::vector<std::string>{} : std::vector<std::string>{key});
        }
    }
}

TEST(CataloguePropertyTest, TheCheckReportsEveryDamagedBoardAtItsRecord)
{
    std::mt19937 rng(77);
    const std::string pieces[] = {"2147483647", "-2147483648", "6", "-1", "9", "x", ""};
    CheckOptions options;
    options.perTier = 2;
    options.levelsInStage = 2;
    options.threads = 2;
    for (int round = 0; round < 8; ++round)
    {
        std::vector<CatalogueRecord> records = Fixture();
        // Gives 1 to 12. Record 0 is never damaged, so the expected line names a record with a
        // place in a tier.
        const size_t index = 1 + rng() % (records.size() - 1);
        // A reference, so the replacement below changes the record that is then formatted. The
        // name is found by comparing addresses, as comparing the texts could not tell two equal
        // strings apart.
        std::string& board = rng() % 2 == 0 ? records[index].board : records[index].solvedBoard;
        const std::string name = &board == &records[index].board ? "board" : "solvedBoard";
        // One field of one entry replaced.
        size_t start = 0;
        // Moves past up to seven commas and stays put when there are no more. Entries are parted
        // by spaces, so `start` is the beginning of the string or the place after a comma, and the
        // first field of a later entry is not picked.
        for (int skip = static_cast<int>(rng() % 8); skip > 0; --skip)
            start = board.find(',', start) == std::string::npos ? start : board.find(',', start) + 1;
        // The field ends at a comma, at the space before the next entry or, for the last one, at
        // the end of the string, where npos makes the replacement take all that is left.
        const size_t end = board.find_first_of(", ", start);
        board.replace(start, end == std::string::npos ? std::string::npos : end - start,
                      pieces[rng() % std::size(pieces)]);
        SCOPED_TRACE(name + " of record " + std::to_string(index) + ": " + board);
        // Asks for the reason on the bare string first; the report must then carry the same words
        // behind the record and key.
        const std::optional<std::string> problem = CheckBoardString(board);
        const CheckReport report = CheckCatalogue(FormatCatalogue(records), options);
        if (!problem)
            continue; // the change kept the layout valid; other rules may still object
        const std::string expected = "record " + std::to_string(index) + ": " + name + ": " + *problem;
        // Looks for a whole equal line, so nothing may be added to the reason or left out of it.
        EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), expected), report.problems.end())
            << expected;
    }
}
} // namespace

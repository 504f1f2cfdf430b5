/*
 * Pins down the text form of a board and the exact wording of its refusals, on small hand-written
 * boards. Text first goes through ParseBoardString, which checks only the form; the resulting
 * vehicles go to ValidateLayout, which applies the rules of the grid, and CheckBoardString covers
 * both stages in one call. The tables therefore keep the two kinds of problem apart: a layout case
 * must parse before its rule is tested. Messages are compared in full, so changing a word or the
 * order of the checks shows up here.
 */
#include "solver/BoardString.h"

#include <gtest/gtest.h>

namespace
{
TEST(BoardStringTest, ParsesEntriesInOrderAndFormatsBackToTheSameText)
{
    // Fields are column, row, direction, player, length. The second entry, 2,0,0,0,3, stands in
    // column 2 and covers rows 0 to 2, so its anchor row is 0 + 3 - 1 = 2; the third is horizontal
    // and keeps its own row, 5.
    const std::string text = "1,2,1,1,2 2,0,0,0,3 0,5,1,0,3 5,4,0,0,2";
    const ParsedBoard parsed = ParseBoardString(text);
    // The streamed message is evaluated only when the assertion fails, which is when there is an
    // error to read.
    ASSERT_TRUE(parsed) << parsed.error->ToString();
    ASSERT_EQ(parsed.vehicles.size(), 4u);
    EXPECT_EQ(parsed.vehicles[0], (VehicleEntry{1, 2, true, true, 2}));
    EXPECT_EQ(parsed.vehicles[1], (VehicleEntry{2, 0, false, false, 3}));
    EXPECT_EQ(parsed.vehicles[2], (VehicleEntry{0, 5, true, false, 3}));
    EXPECT_EQ(parsed.vehicles[3], (VehicleEntry{5, 4, false, false, 2}));
    EXPECT_EQ(parsed.vehicles[1].AnchorRow(), 2); // vertical: bottom cell
    EXPECT_EQ(parsed.vehicles[2].AnchorRow(), 5);
    EXPECT_EQ(FormatBoardString(parsed.vehicles), text);
}

TEST(BoardStringTest, OnlyTheExactTextOneSetsDirectionAndPlayer)
{
    // "01", "2", "7" and "-1" are all acceptable integers, so parsing succeeds, but none of them
    // is the text "1" and each flag stays false.
    const ParsedBoard parsed = ParseBoardString("0,2,01,2,2 0,0,7,-1,2");
    ASSERT_TRUE(parsed) << parsed.error->ToString();
    EXPECT_FALSE(parsed.vehicles[0].horizontal);
    EXPECT_FALSE(parsed.vehicles[0].player);
    EXPECT_FALSE(parsed.vehicles[1].horizontal);
    EXPECT_FALSE(parsed.vehicles[1].player);
    // Formatting writes flags as 0 or 1, so the original spelling is lost and the text differs
    // from the input.
    EXPECT_EQ(FormatBoardString(parsed.vehicles), "0,2,0,0,2 0,0,0,0,2");
}

TEST(BoardStringTest, ReportsEntryFieldAndProblem)
{
    struct Case
    {
        const char* text;
        int entry;
        const char* field;
        const char* shown;
    };
    // Entries count from 1, and 0 stands for the string as a whole. The field is empty when the
    // entry itself is at fault. Two spaces in a row enclose an empty entry, so the double space is
    // reported as entry 2. A trailing comma still makes five fields, the last one empty, so
    // "0,0,0,0," is a length problem and not a wrong count. 99999999999 is all digits but exceeds
    // 32 bits, and gets the same message as a non-number.
    const Case cases[] = {
        {"", 0, "", "board string: empty"},
        {" 1,2,1,1,2", 1, "",
         "entry 1: is empty (entries are separated by exactly one space, none at either end)"},
        {"1,2,1,1,2 ", 2, "",
         "entry 2: is empty (entries are separated by exactly one space, none at either end)"},
        {"1,2,1,1,2  0,0,0,0,2", 2, "",
         "entry 2: is empty (entries are separated by exactly one space, none at either end)"},
        {"1,2,1,1,2 0,0,0,0", 2, "",
         "entry 2: '0,0,0,0' has 4 fields, expected 5 (column,row,direction,player,length)"},
        {"1,2,1,1,2,9", 1, "",
         "entry 1: '1,2,1,1,2,9' has 6 fields, expected 5 (column,row,direction,player,length)"},
        {"1,2,1,1,2 0,x,0,0,2", 2, "row", "entry 2, field row: 'x' is not a decimal integer"},
        {"1,2,1,1,2 0,0,0,0,", 2, "length", "entry 2, field length: '' is not a decimal integer"},
        {"a,2,1,1,2", 1, "column", "entry 1, field column: 'a' is not a decimal integer"},
        {"1,2,1,+1,2", 1, "player", "entry 1, field player: '+1' is not a decimal integer"},
        {"1,2,1.0,1,2", 1, "direction", "entry 1, field direction: '1.0' is not a decimal integer"},
        {"1,2,1,1,2\t", 1, "length", "entry 1, field length: '2\t' is not a decimal integer"},
        {"1,2,1,1,99999999999", 1, "length", "entry 1, field length: '99999999999' is not a decimal integer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ParsedBoard parsed = ParseBoardString(c.text);
        // Must stop the test on failure, because the checks below read through parsed.error.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error->entry, c.entry);
        EXPECT_EQ(parsed.error->field, c.field);
        EXPECT_EQ(parsed.error->ToString(), c.shown);
    }
}

TEST(BoardStringTest, ValidateLayoutNamesTheFirstBrokenRule)
{
    struct Case
    {
        const char* text;
        const char* problem; // nullptr: valid
    };
    // Each text breaks a rule on purpose, and where several are broken the expected message fixes
    // which comes first. A second car on row 3 is refused for not being the first entry, not for
    // its row; a vertical car on row 1 is refused for its direction. For the shared cell,
    // 0,2,1,1,2 covers columns 0 and 1 of row 2 and 1,1,0,0,2 covers rows 1 and 2 of column 1, so
    // they meet at row 2, column 1. Messages give the row first, whereas entries give the column
    // first.
    const Case cases[] = {
        {"1,2,1,1,2 3,0,0,0,3 0,5,1,0,3 5,3,0,0,3", nullptr},
        {"4,2,1,1,2", nullptr},
        {"0,2,1,1,3 3,0,0,0,2", nullptr},
        {"0,2,1,1,4", "vehicle 1 (0,2,1,1,4): length must be 2 or 3"},
        {"0,2,1,1,2 0,0,0,0,1", "vehicle 2 (0,0,0,0,1): length must be 2 or 3"},
        {"5,2,1,1,2", "vehicle 1 (5,2,1,1,2): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 3,4,0,0,3", "vehicle 2 (3,4,0,0,3): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 -1,0,0,0,2", "vehicle 2 (-1,0,0,0,2): lies outside the 6 x 6 grid"},
        // Anchors at the edge of int: refused, not wrapped round into the grid.
        {"2147483647,2,1,1,2", "vehicle 1 (2147483647,2,1,1,2): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 0,2147483647,0,0,2", "vehicle 2 (0,2147483647,0,0,2): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 2147483646,0,1,0,3", "vehicle 2 (2147483646,0,1,0,3): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 3,-2147483648,0,0,3", "vehicle 2 (3,-2147483648,0,0,3): lies outside the 6 x 6 grid"},
        {"0,2,1,1,2 1,1,0,0,2", "vehicle 2 (1,1,0,0,2): shares cell (row 2, column 1) with vehicle 1"},
        {"0,2,1,1,2 2,0,0,0,2 2,1,1,0,3",
         "vehicle 3 (2,1,1,0,3): shares cell (row 1, column 2) with vehicle 2"},
        {"0,0,0,0,2 0,2,1,1,2",
         "vehicle 2 (0,2,1,1,2): the player's car must be the first entry and the only one"},
        {"0,2,1,1,2 0,3,1,1,2",
         "vehicle 2 (0,3,1,1,2): the player's car must be the first entry and the only one"},
        {"0,0,0,0,2 2,0,0,0,2", "vehicle 1 (0,0,0,0,2): the first entry must be the player's car"},
        {"0,1,0,1,2", "vehicle 1 (0,1,0,1,2): the player's car must be horizontal"},
        {"0,3,1,1,2", "vehicle 1 (0,3,1,1,2): the player's car must lie on the exit row 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ParsedBoard parsed = ParseBoardString(c.text);
        // Every text here is well formed, so a refusal below can come only from the layout rules.
        ASSERT_TRUE(parsed) << parsed.error->ToString();
        const std::optional<std::string> problem = ValidateLayout(parsed.vehicles);
        if (c.problem == nullptr)
            EXPECT_FALSE(problem) << *problem;
        else
            EXPECT_EQ(problem.value_or("(valid)"), c.problem);
    }
    // Tested directly, since the parser refuses an empty string and never yields an empty list
    // without an error.
    EXPECT_EQ(ValidateLayout({}).value_or("(valid)"), "no vehicles");
    // Eighteen two-cell vehicles fill the grid; a nineteenth cannot fit, whatever it says.
    std::vector<VehicleEntry> full;
    // Three vehicles per row, at columns 0, 2 and 4. The one at row 2, column 0 is the player's
    // car and lands at index 2 * 3 = 6.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; column += 2)
            full.push_back({column, row, true, row == 2 && column == 0, 2});
    // The car must be the first entry, so it trades places with the vehicle at index 0.
    std::swap(full[0], full[6]);
    EXPECT_FALSE(ValidateLayout(full)) << *ValidateLayout(full);
    // This one also overlaps the vehicle in the top left corner, yet the count is what gets
    // reported, so the count is checked before the cells.
    full.push_back({0, 0, true, false, 2});
    EXPECT_EQ(ValidateLayout(full).value_or("(valid)"),
              "19 vehicles, more than the 18 that fit on the 6 x 6 grid");
    // These all share the same cells and include no player's car; the answer is still the count.
    const std::vector<VehicleEntry> crowd(110001, VehicleEntry{0, 0, false, false, 2});
    EXPECT_EQ(ValidateLayout(crowd).value_or("(valid)"),
              "110001 vehicles, more than the 18 that fit on the 6 x 6 grid");
}

TEST(BoardStringTest, CheckBoardStringReportsParseAndLayoutProblems)
{
    // No value means that both the form and the layout passed.
    EXPECT_FALSE(CheckBoardString("1,2,1,1,2 3,0,0,0,3"));
    // value_or turns a missing problem into a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(CheckBoardString("1,2,1,1").value_or(""),
              "entry 1: '1,2,1,1' has 4 fields, expected 5 (column,row,direction,player,length)");
    // Well formed, so this message comes from the second stage: the car is on row 3 and the exit
    // is on row 2.
    EXPECT_EQ(CheckBoardString("1,3,1,1,2").value_or(""),
              "vehicle 1 (1,3,1,1,2): the player's car must lie on the exit row 2");
}
} // namespace

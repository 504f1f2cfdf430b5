#include "solver/SolverBoard.h"

#include "SolverTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(BoardModelTest, LayoutConvertsTopRowsAndWritesIds)
{
    // Player on row 2, a vertical truck whose top is row 0, a vertical car whose top is row 4.
    const BoardModel board = BoardFrom("0,2,1,1,2 2,0,0,0,3 5,4,0,0,2");
    ASSERT_EQ(board.blocks.size(), 3u);
    EXPECT_EQ(board.blocks[0], (BoardBlock{1, 2, 0, 2, true, true}));
    EXPECT_EQ(board.blocks[1], (BoardBlock{2, 2, 2, 3, false, false})); // bottom cell row 2
    EXPECT_EQ(board.blocks[2], (BoardBlock{3, 5, 5, 2, false, false}));
    EXPECT_EQ(board.getHash(), "002000"
                               "002000"
                               "112000"
                               "000000"
                               "000003"
                               "000003");
    EXPECT_EQ(board.boardID, -1);
    EXPECT_EQ(board.identifier, "");
    EXPECT_EQ(FormatBoardString(VehicleEntries(board.blocks)), "0,2,1,1,2 2,0,0,0,3 5,4,0,0,2");
}

TEST(BoardModelTest, HashWritesEveryValueInDecimalRowByRow)
{
    BoardGrid grid{};
    EXPECT_EQ(GridRules::Hash(grid), std::string(36, '0'));
    grid[0][5] = 12;
    grid[5][0] = 3;
    EXPECT_EQ(GridRules::Hash(grid), "0000012" + std::string(24, '0') + "3" + std::string(5, '0'));
    grid[1][0] = 123; // not an id a board holds, but written all the same
    grid[1][1] = -4;
    EXPECT_EQ(GridRules::Hash(grid), "0000012"
                                     "123-40000" +
                                         std::string(18, '0') + "3" + std::string(5, '0'));
}

TEST(SolverBoardTest, CopyIsDeepAndMovingItLeavesTheSourceAlone)
{
    const SolverBoard source = SolverBoardFrom("0,2,1,1,2 3,0,0,0,3");
    SolverBoard copy(source);
    copy.MoveBlock(0, Directions::RIGHT);
    copy.MoveBlock(1, Directions::DOWN);
    EXPECT_EQ(source, SolverBoardFrom("0,2,1,1,2 3,0,0,0,3"));
    EXPECT_EQ(copy.blocks[0].column, 1);
    EXPECT_EQ(copy.blocks[1].row, 3);
    EXPECT_EQ(copy.getHash(), "000000"
                              "000200"
                              "011200"
                              "000200"
                              "000000"
                              "000000");
}

TEST(SolverBoardTest, HashDependsOnOccupancyOnly)
{
    SolverBoard a = SolverBoardFrom("0,2,1,1,2 3,0,0,0,3");
    SolverBoard b = a;
    b.identifier = "something";
    b.referrer = "else";
    b.boardID = 7;
    EXPECT_EQ(a.getHash(), b.getHash());
    b.MoveBlock(1, Directions::DOWN);
    EXPECT_NE(a.getHash(), b.getHash());
}

TEST(SolverBoardTest, CanMoveChecksTheEnteredCell)
{
    // Player at columns 1-2 with the truck of column 3 (rows 0-2) on its right; a car of row 5
    // touching the right edge; a vertical car at the bottom of column 0.
    const SolverBoard board = SolverBoardFrom("1,2,1,1,2 3,0,0,0,3 4,5,1,0,2 0,4,0,0,2");
    struct Case
    {
        int index;
        Directions direction;
        bool expected;
    };
    const Case cases[] = {
        {0, Directions::LEFT, true},  {0, Directions::RIGHT, false}, // truck in the way
        {0, Directions::UP, false},   {0, Directions::DOWN, false},  // across the axis
        {1, Directions::UP, false},   {1, Directions::DOWN, true},   // top cell on row 0
        {1, Directions::LEFT, false}, {2, Directions::RIGHT, false}, // touches the right edge
        {2, Directions::LEFT, true},  {3, Directions::DOWN, false},  // bottom cell on row 5
        {3, Directions::UP, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "vehicle " << c.index + 1 << " direction " << static_cast<int>(c.direction));
        EXPECT_EQ(board.canMove(board.blocks[c.index], c.direction), c.expected);
    }
}

TEST(SolverBoardTest, IsCompletedLooksOnlyRightOfThePlayersCar)
{
    struct Case
    {
        const char* board;
        bool expected;
    };
    const Case cases[] = {
        {"0,2,1,1,2", true},
        {"4,2,1,1,2", true},            // touches the right edge
        {"0,2,1,1,2 5,1,0,0,2", false}, // one cell on the exit row taken, at the far end
        {"2,2,1,1,2 0,1,0,0,3", true},  // a vehicle left of the car does not count
        {"0,2,1,1,2 5,3,0,0,2", true},  // nor one on another row
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(SolverBoardFrom(c.board).isCompleted(), c.expected);
    }
    // The target is the first vehicle marked as the player's, wherever it is listed.
    SolverBoard board = SolverBoardFrom("0,0,1,0,2 3,2,1,0,2 0,2,1,1,2");
    EXPECT_FALSE(board.isCompleted());
    board.blocks[2].player = false;
    EXPECT_FALSE(board.isCompleted()); // no player's car: never solved
}

TEST(SolverBoardTest, RefusedMovesLogTheirErrorAndLeaveTheVehicle)
{
    RecordedLog log;
    SolverBoard board = SolverBoardFrom("4,2,1,1,2 0,0,0,0,2 0,5,1,0,2 5,4,0,0,2");
    const SolverBoard before = board;
    board.MoveBlock(0, Directions::RIGHT);
    board.MoveBlock(2, Directions::LEFT);
    board.MoveBlock(1, Directions::UP);
    board.MoveBlock(3, Directions::DOWN);
    board.MoveBlock(0, Directions::UP); // across the axis: ignored without a word
    EXPECT_EQ(board, before);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0].text, "Block cannot move right 1");
    EXPECT_EQ(log.lines[1].text, "Block cannot move left 3");
    EXPECT_EQ(log.lines[2].text, "Block cannot move up 2");
    EXPECT_EQ(log.lines[3].text, "Block cannot move down 4");
    for (const auto& line : log.lines)
        EXPECT_EQ(line.level, SolverLogLevel::Error);
}

TEST(SolverBoardTest, InsertWritesOwnIdOrGivenValue)
{
    SolverBoard board = SolverBoardFrom("0,2,1,1,3 4,3,0,0,3");
    board.Insert(board.blocks[1], 0);
    EXPECT_EQ(board.getHash(), "000000000000111000" + std::string(18, '0'));
    board.Insert(board.blocks[1], 9);
    EXPECT_EQ(board.cells[3][4], 9);
    EXPECT_EQ(board.cells[5][4], 9);
    board.Insert(board.blocks[1], -1);
    EXPECT_EQ(board.cells[4][4], 2);
}

TEST(SolverBoardTest, PrintBoardLogsTheFramedGrid)
{
    RecordedLog log;
    SolverBoard board = SolverBoardFrom("0,2,1,1,2");
    const std::string rows = "=0 0 0 0 0 0 =\n=0 0 0 0 0 0 =\n=1 1 0 0 0 0 =\n"
                             "=0 0 0 0 0 0 =\n=0 0 0 0 0 0 =\n=0 0 0 0 0 0 =\n";
    EXPECT_EQ(board.PrintBoard(), "\n==================\n" + rows + "==================\n\n");
    board.boardID = 42;
    EXPECT_EQ(board.PrintBoard(), "\n================== Board ID:42\n" + rows + "==================\n\n");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].text, "\n================== Board ID:42\n" + rows + "==================\n\n");
}

TEST(SolverBoardTest, IsPlacedOnlyWhileTheCellsHoldTheVehicle)
{
    SolverBoard board = SolverBoardFrom("0,2,1,1,2 2,0,0,0,3 4,4,1,0,2");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(board.isPlaced(i)) << i;
    board.Insert(board.blocks[1], 0); // taken off by the remove boost
    EXPECT_FALSE(board.isPlaced(1));
    board.MoveBlock(0, Directions::RIGHT); // the player drives over one of its old cells
    EXPECT_EQ(board.cells[2][2], 1);
    EXPECT_FALSE(board.isPlaced(1));
    board.blocks[2].id = 7; // ids must match list positions
    EXPECT_FALSE(board.isPlaced(2));
    EXPECT_FALSE(board.isPlaced(3));
}
} // namespace

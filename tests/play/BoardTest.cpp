// The on-screen board: layouts from the catalogue, with and without scene objects, and the
// snap of a released vehicle.
#include "PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "play/Board.h"

using playtest::EngineTest;
using playtest::LogCapture;

namespace
{
// A vehicle template without art: an empty object under the board.
ObjectTemplate PlainVehicle(const char* name)
{
    return [name](engine::GameObject& parent) -> engine::GameObject& { return parent.CreateChild(name); };
}

struct BoardTest : EngineTest
{
    Board& MakeBoard()
    {
        engine::GameObject& object = scene().CreateObject("Board");
        Board& board = object.AddComponent<Board>(PlainVehicle("Car"), PlainVehicle("Truck"));
        board.m_PlayerTemplate = PlainVehicle("Hero");
        return board;
    }
};
} // namespace

TEST_F(BoardTest, ModelLayoutStoresVerticalVehiclesByTheirBottomCell)
{
    Board& board = MakeBoard();
    board.PopulateBoard2(2, false);
    ASSERT_EQ(board.blocks.size(), 4u);
    EXPECT_TRUE(board.gameObject().children().empty()); // no scene objects

    const Block& truck = *board.blocks[1];
    EXPECT_EQ(truck.id, 2);
    EXPECT_EQ(truck.row, 2); // top row 0, length 3
    EXPECT_FALSE(truck.isHorizontal);
    EXPECT_EQ(board.blocks[2]->row, 1); // top row 0, length 2
    EXPECT_TRUE(board.blocks[0]->player);
    EXPECT_FALSE(board.blocks[3]->player);

    for (int r = 0; r <= 2; ++r)
        EXPECT_EQ(board.cells[r][2], 2);
    EXPECT_EQ(board.cells[3][2], 0);
    EXPECT_EQ(board.getHash(), "002003"
                               "002003"
                               "112000"
                               "000000"
                               "000444"
                               "000000");
    EXPECT_FALSE(board.isCompleted());

    const BoardModel model = board.Model(); // what the solver is built from
    EXPECT_EQ(model.getHash(), board.getHash());
    ASSERT_EQ(model.blocks.size(), 4u);
    EXPECT_EQ(model.blocks[1], (BoardBlock{2, 2, 2, 3, false, false}));
    EXPECT_EQ(model.boardID, -1);
    EXPECT_EQ(model.identifier, "");

    board.PopulateBoard2(2, true); // the solved layout replaces everything
    EXPECT_EQ(board.blocks[0]->column, 4);
    EXPECT_TRUE(board.isCompleted());

    board.PopulateBoard(1, false); // scene objects after model records: nothing to destroy
    EXPECT_EQ(board.gameObject().children().size(), 2u);
    board.PopulateBoard2(1, false); // and back: the scene vehicles go
    engine::Runtime::Get().Step(0.016f);
    EXPECT_TRUE(board.gameObject().children().empty());
}

// The board lays out only what the layout validator accepts, so it never holds a grid the
// solver and the tools would refuse.
TEST_F(BoardTest, ALayoutThatBreaksARuleIsRefusedWhole)
{
    struct Case
    {
        const char* board;
        const char* problem;
    };
    const Case cases[] = {
        {"0,2,1,1,2 1,1,0,0,2", "shares cell (row 2, column 1) with vehicle 1"},
        {"0,2,1,1,2 0,-1000000,1,0,2", "lies outside the 6 x 6 grid"},
        {"0,0,0,0,2 0,2,1,1,2", "the player's car must be the first entry"},
        // the entries before a malformed one are held to the rules as well
        {"0,2,1,1,2 1,2,1,0,2 3,x,0,0,2", "shares cell (row 2, column 1) with vehicle 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.board);
        playtest::UseCatalogue({{1, 0, c.board, c.board, 0}, {1, 0, c.board, c.board, 1}});
        LogCapture log;
        Board& board = MakeBoard();
        board.PopulateBoard(1, false);
        EXPECT_TRUE(board.blocks.empty());
        EXPECT_TRUE(board.gameObject().children().empty());
        EXPECT_EQ(board.getHash(), std::string(36, '0'));
        EXPECT_TRUE(log.Has(c.problem));
        board.PopulateBoard2(1, true);
        EXPECT_TRUE(board.blocks.empty());
    }
}

TEST_F(BoardTest, SceneLayoutPlacesTurnsAndReplacesVehicles)
{
    Board& board = MakeBoard();
    board.PopulateBoard(1, false);
    ASSERT_EQ(board.blocks.size(), 2u);
    engine::GameObject& car = board.blocks[0]->gameObject();
    EXPECT_EQ(car.name(), "Player");
    EXPECT_EQ(car.parent(), &board.gameObject());
    EXPECT_FLOAT_EQ(car.transform().localRotation, -90.0f);
    EXPECT_NEAR(car.transform().localPosition.x, -0.83f, 1e-5f);
    EXPECT_NEAR(car.transform().localPosition.y, 0.41f, 1e-5f);
    engine::GameObject& truck = board.blocks[1]->gameObject();
    EXPECT_EQ(truck.name(), "Truck");
    EXPECT_FLOAT_EQ(truck.transform().localRotation, 0.0f);

    engine::Runtime::Get().Step(0.016f);
    board.PopulateBoard(2, false);
    engine::Runtime::Get().Step(0.016f); // the old vehicles go at the end of the frame
    EXPECT_EQ(board.gameObject().children().size(), 4u);
    EXPECT_EQ(board.blocks[0]->id, 1);
    EXPECT_EQ(board.blocks[3]->id, 4);
}

TEST_F(BoardTest, MalformedEntryStopsTheLayoutThere)
{
    LogCapture log;
    Board& board = MakeBoard();
    board.PopulateBoard2(3, false);
    EXPECT_EQ(board.blocks.size(), 2u);
    EXPECT_TRUE(log.Has("entry 3"));
    EXPECT_EQ(log.Errors(), 1);

    board.PopulateBoard2(99, false); // beyond the catalogue: empty board, one more error
    EXPECT_TRUE(board.blocks.empty());
    EXPECT_EQ(board.getHash(), std::string(36, '0'));
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(BoardTest, ReleasedVehicleSnapsToTheNearestCell)
{
    Board& board = MakeBoard();
    board.PopulateBoard(1, false); // car at columns 1-2 of row 2, truck in column 3 rows 1-3
    Block& car = *board.blocks[0];
    const std::string before = board.getHash();

    // Nudged a little and released: same cell, nothing changes.
    car.transform().localPosition.x = Board::GetWorldPosition(car).x + 0.3f;
    EXPECT_FALSE(board.MoveBlock(car));
    EXPECT_EQ(board.getHash(), before);

    // Dragged most of a cell left: column 0.
    car.transform().localPosition.x = Board::GetWorldPosition(car).x - 0.6f;
    EXPECT_TRUE(board.MoveBlock(car));
    EXPECT_EQ(car.column, 0);
    EXPECT_EQ(board.cells[2][0], 1);
    EXPECT_EQ(board.cells[2][2], 0);
}

TEST_F(BoardTest, OneCellMovesRefuseToLeaveTheBoard)
{
    LogCapture log;
    Board& board = MakeBoard();
    board.PopulateBoard2(2, true); // car at the right edge, truck bottom at row 5
    board.MoveBlock(0, Directions::RIGHT);
    EXPECT_TRUE(log.Has("Block cannot move right 1"));
    EXPECT_EQ(board.blocks[0]->column, 4);

    board.MoveBlock(0, Directions::LEFT);
    EXPECT_EQ(board.blocks[0]->column, 3);
    EXPECT_EQ(board.cells[2][3], 1);
    EXPECT_EQ(board.cells[2][5], 0);

    board.MoveBlock(1, Directions::DOWN);
    EXPECT_TRUE(log.Has("Block cannot move down 2"));
    Block lone(7, 2, 0, 3, false, false); // rows 0..2
    lone.move(Directions::UP);
    EXPECT_TRUE(log.Has("Block cannot move up 7"));
    Block left(8, 0, 0, 2, 'h');
    left.move(Directions::LEFT);
    EXPECT_TRUE(log.Has("Block cannot move left 8"));
    left.move(Directions::UP); // across the axis: ignored silently
    EXPECT_EQ(left.row, 0);
    EXPECT_EQ(left.column, 0);
}

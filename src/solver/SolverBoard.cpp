/*
 * Holds one search state as a grid plus a vehicle list and keeps the two in agreement when a
 * vehicle moves. Questions about cells go to GridRules with this state's own grid, while the list
 * supplies positions, ids and the player's car.
 */
#include "solver/SolverBoard.h"

#include "solver/SolverLog.h"

SolverBoard::SolverBoard(const BoardModel& board)
    : cells(board.cells), identifier(board.identifier), referrer(board.referrer), blocks(board.blocks),
      boardID(board.boardID)
{
}

bool SolverBoard::isOnBoard(int row, int column)
{
    return GridRules::IsOnBoard(row, column);
}

bool SolverBoard::isEmpty(int row, int column) const
{
    return GridRules::IsEmpty(cells, row, column);
}

bool SolverBoard::isMovable(int row, int column) const
{
    return GridRules::IsMovable(cells, row, column);
}

bool SolverBoard::canMove(const SolverBlock& block, Directions direction) const
{
    return GridRules::CanMove(cells, block, direction);
}

void SolverBoard::Insert(const SolverBlock& block, int idToInsert)
{
    GridRules::Insert(cells, block, idToInsert);
}

void SolverBoard::MoveBlock(int index, Directions direction)
{
    if (index < 0 || index >= static_cast<int>(blocks.size()))
    {
        SolverLog(SolverLogLevel::Error, "MoveBlock: no vehicle at list position " + std::to_string(index));
        return;
    }
    SolverBlock& block = blocks[index];
    // The old cells must be cleared before the move, because Insert finds them from the vehicle's
    // current position. Writing back also follows a refused move, or the vehicle would vanish from
    // the grid. move() sees the vehicle but not the grid, so whether the cell ahead is empty has
    // to be settled with canMove beforehand.
    Insert(block, 0);
    block.move(direction);
    Insert(block, -1);
}

const SolverBlock* SolverBoard::getTargetBlock() const
{
    for (const SolverBlock& b : blocks)
        if (b.player)
            return &b;
    return nullptr;
}

bool SolverBoard::isCompleted() const
{
    const SolverBlock* target = getTargetBlock();
    // A board without a player's car counts as not completed.
    return target != nullptr && GridRules::PathClear(cells, *target);
}

std::string SolverBoard::getHash() const
{
    return GridRules::Hash(cells);
}

std::string SolverBoard::PrintBoard() const
{
    const std::string top = boardID == -1 ? std::string("\n==================\n")
                                          : "\n================== Board ID:" + std::to_string(boardID) + "\n";
    std::string text = GridRules::Picture(cells, top, "==================\n\n");
    SolverLog(SolverLogLevel::Info, text);
    return text;
}

bool SolverBoard::isPlaced(int index) const
{
    if (index < 0 || index >= static_cast<int>(blocks.size()))
        return false;
    const SolverBlock& b = blocks[index];
    // Ids follow list order from 1, so the vehicle at index 2 must have id 3.
    if (b.id != index + 1 || b.length < 2 || b.length > 3)
        return false;
    for (int i = 0; i < b.length; ++i)
    {
        // A vertical vehicle is stored by its bottom cell and read upwards: row 4 with length 3
        // gives rows 4, 3 and 2.
        const int r = b.isHorizontal ? b.row : b.row - i;
        const int c = b.isHorizontal ? b.column + i : b.column;
        if (!isOnBoard(r, c) || cells[r][c] != b.id)
            return false;
    }
    return true;
}

#include "solver/SolverBoard.h"

#include "solver/SolverLog.h"

SolverBoard::SolverBoard(const BoardModel& board)
    : cells(board.cells), identifier(board.identifier), referrer(board.referrer), boardID(board.boardID)
{
    blocks.reserve(board.blocks.size());
    for (const BoardBlock& b : board.blocks)
        blocks.emplace_back(b);
}

bool SolverBoard::isOnBoard(int row, int column)
{
    return row >= 0 && row < GRID_SIZE && column >= 0 && column < GRID_SIZE;
}

bool SolverBoard::isEmpty(int row, int column) const
{
    return cells[row][column] == 0;
}

bool SolverBoard::isMovable(int row, int column) const
{
    return isOnBoard(row, column) && isEmpty(row, column);
}

bool SolverBoard::canMove(const SolverBlock& block, Directions direction) const
{
    if (block.isHorizontal)
    {
        if (direction == Directions::LEFT)
            return isMovable(block.row, block.column - 1);
        if (direction == Directions::RIGHT)
            return isMovable(block.row, block.column + block.length);
        return false;
    }
    if (direction == Directions::UP)
        return isMovable(block.row - block.length, block.column);
    if (direction == Directions::DOWN)
        return isMovable(block.row + 1, block.column);
    return false;
}

void SolverBoard::Insert(const SolverBlock& block, int idToInsert)
{
    const int value = idToInsert == -1 ? block.id : idToInsert;
    for (int i = 0; i < block.length; ++i)
    {
        const int r = block.isHorizontal ? block.row : block.row - i;
        const int c = block.isHorizontal ? block.column + i : block.column;
        if (isOnBoard(r, c))
            cells[r][c] = value;
    }
}

void SolverBoard::MoveBlock(int index, Directions direction)
{
    if (index < 0 || index >= static_cast<int>(blocks.size()))
    {
        SolverLog(SolverLogLevel::Error, "MoveBlock: no vehicle at list position " + std::to_string(index));
        return;
    }
    SolverBlock& block = blocks[index];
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
    if (target == nullptr || target->row < 0 || target->row >= GRID_SIZE)
        return false;
    for (int c = target->column + target->length; c < GRID_SIZE; ++c)
        if (c >= 0 && !isEmpty(target->row, c))
            return false;
    return true;
}

std::string SolverBoard::getHash() const
{
    return GridHash(cells);
}

std::string SolverBoard::PrintBoard() const
{
    std::string text = GridPicture(cells, boardID);
    SolverLog(SolverLogLevel::Info, text);
    return text;
}

bool SolverBoard::isPlaced(int index) const
{
    if (index < 0 || index >= static_cast<int>(blocks.size()))
        return false;
    const SolverBlock& b = blocks[index];
    if (b.id != index + 1 || b.length < 2 || b.length > 3)
        return false;
    for (int i = 0; i < b.length; ++i)
    {
        const int r = b.isHorizontal ? b.row : b.row - i;
        const int c = b.isHorizontal ? b.column + i : b.column;
        if (!isOnBoard(r, c) || cells[r][c] != b.id)
            return false;
    }
    return true;
}

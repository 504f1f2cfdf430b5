#include "solver/SolverBlock.h"

#include "solver/SolverLog.h"

#include <string>

SolverBlock::SolverBlock(int id_, int row_, int column_, int length_, bool isHorizontal_, bool player_)
    : id(id_), row(row_), column(column_), length(length_), isHorizontal(isHorizontal_), player(player_)
{
}

SolverBlock::SolverBlock(const BoardBlock& block)
    : SolverBlock(block.id, block.row, block.column, block.length, block.isHorizontal, block.player)
{
}

bool SolverBlock::move(Directions direction)
{
    const char* refused = nullptr;
    if (isHorizontal)
    {
        if (direction == Directions::RIGHT)
        {
            if (column + length >= GRID_SIZE)
                refused = "right";
            else
                ++column;
        }
        else if (direction == Directions::LEFT)
        {
            if (column <= 0)
                refused = "left";
            else
                --column;
        }
        else
            return false;
    }
    else
    {
        if (direction == Directions::DOWN)
        {
            if (row >= GRID_SIZE - 1)
                refused = "down";
            else
                ++row;
        }
        else if (direction == Directions::UP)
        {
            if (row - length + 1 <= 0)
                refused = "up";
            else
                --row;
        }
        else
            return false;
    }
    if (refused != nullptr)
    {
        SolverLog(SolverLogLevel::Error,
                  std::string("Block cannot move ") + refused + " " + std::to_string(id));
        return false;
    }
    return true;
}

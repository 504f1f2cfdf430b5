/*
 * Builds a vehicle record and steps it one cell, leaving the rule to GridRules and logging a
 * refusal with the vehicle's id.
 */
#include "solver/SolverBlock.h"

#include "solver/SolverLog.h"

#include <string>

SolverBlock::SolverBlock(int id_, int row_, int column_, int length_, bool isHorizontal_, bool player_)
    : id(id_), row(row_), column(column_), length(length_), isHorizontal(isHorizontal_), player(player_)
{
}

bool SolverBlock::move(Directions direction)
{
    // A null from MoveOneCell says only that nothing was refused, so this flag makes a direction
    // across the axis return false.
    const bool alongTheAxis = isHorizontal ? (direction == Directions::LEFT || direction == Directions::RIGHT)
                                           : (direction == Directions::UP || direction == Directions::DOWN);
    if (const char* refused = GridRules::MoveOneCell(*this, direction))
    {
        SolverLog(SolverLogLevel::Error,
                  std::string("Block cannot move ") + refused + " " + std::to_string(id));
        return false;
    }
    return alongTheAxis;
}

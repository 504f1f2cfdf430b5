#pragma once
// One vehicle of a solver state: the six fields of the on-screen vehicle, nothing else. The
// plain board model holds the same record (BoardBlock).

#include "common/Globals.h"
#include "solver/GridRules.h"

struct SolverBlock
{
    int id = 0;
    int row = 0;    // horizontal: its row; vertical: its BOTTOM cell's row
    int column = 0; // horizontal: leftmost column; vertical: its column
    int length = 2;
    bool isHorizontal = false;
    bool player = false;

    SolverBlock() = default;
    SolverBlock(int id, int row, int column, int length, bool isHorizontal, bool player);

    bool operator==(const SolverBlock&) const = default;

    // One cell along the vehicle's axis; directions across it are ignored. A move off the grid
    // is refused and logged ("Block cannot move right 3"); returns whether the vehicle moved.
    bool move(Directions direction);

    // Top cell's row (the same as `row` for a horizontal vehicle).
    int topRow() const { return isHorizontal ? row : row - length + 1; }
};

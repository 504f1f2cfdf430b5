#pragma once
// The grid rules, written once for every board: the on-screen board, the solver's states and
// the catalogue tools all answer "which cells does it cover", "may it move", "is the way out
// clear" and "what does the grid look like" with these functions. Engine-free; the on-screen
// board adds only world-space geometry on top (play/BoardGeometry.h).
//
// Coordinates: cells[row][column], rows 0..5 from the top, columns 0..5 from the left, the
// exit beyond column 5 on the right. A cell holds 0 when empty, otherwise the id of the vehicle
// covering it. A horizontal vehicle is anchored at its LEFTMOST cell, a vertical one at its
// BOTTOM cell (`row` is the largest row it covers).
//
// The functions are templates over the vehicle type: anything with the int fields `id`, `row`,
// `column`, `length` and the bool `isHorizontal` (Block, SolverBlock, plain records in tests).

#include "common/Globals.h"

#include <array>
#include <string>
#include <string_view>

inline constexpr int GRID_SIZE = Globals::BOARD_SIZE;
using BoardGrid = std::array<std::array<int, GRID_SIZE>, GRID_SIZE>;

namespace GridRules
{
inline constexpr int LAST = GRID_SIZE - 1;

inline bool IsOnBoard(int row, int column)
{
    return row >= 0 && row <= LAST && column >= 0 && column <= LAST;
}

// No bounds test: callers check IsOnBoard first.
inline bool IsEmpty(const BoardGrid& cells, int row, int column)
{
    return cells[row][column] == 0;
}

inline bool IsMovable(const BoardGrid& cells, int row, int column)
{
    return IsOnBoard(row, column) && IsEmpty(cells, row, column);
}

// Writes idToInsert into every cell the vehicle covers; -1 means the vehicle's own id, 0 clears.
// Cells off the grid are skipped.
template <class B> void Insert(BoardGrid& cells, const B& block, int idToInsert)
{
    const int value = idToInsert == -1 ? block.id : idToInsert;
    for (int i = 0; i < block.length; ++i)
    {
        const int row = block.isHorizontal ? block.row : block.row - i;
        const int column = block.isHorizontal ? block.column + i : block.column;
        if (IsOnBoard(row, column))
            cells[row][column] = value;
    }
}

// The cell a one-cell move would enter must be on the board and empty; across the axis: false.
template <class B> bool CanMove(const BoardGrid& cells, const B& block, Directions direction)
{
    if (block.isHorizontal)
    {
        if (direction == Directions::LEFT)
            return IsMovable(cells, block.row, block.column - 1);
        if (direction == Directions::RIGHT)
            return IsMovable(cells, block.row, block.column + block.length);
        return false;
    }
    if (direction == Directions::UP)
        return IsMovable(cells, block.row - block.length, block.column);
    if (direction == Directions::DOWN)
        return IsMovable(cells, block.row + 1, block.column);
    return false;
}

// Moves the vehicle one cell along its axis, ignoring directions across it. A move that would
// leave the grid is refused: the vehicle stays and the refused direction's name ("right",
// "left", "down", "up") is returned for the caller's message; nullptr otherwise.
template <class B> const char* MoveOneCell(B& block, Directions direction)
{
    if (block.isHorizontal)
    {
        if (direction == Directions::RIGHT)
        {
            if (block.column + block.length >= GRID_SIZE)
                return "right";
            ++block.column;
        }
        else if (direction == Directions::LEFT)
        {
            if (block.column <= 0)
                return "left";
            --block.column;
        }
        return nullptr;
    }
    if (direction == Directions::DOWN)
    {
        if (block.row >= LAST)
            return "down";
        ++block.row;
    }
    else if (direction == Directions::UP)
    {
        if (block.row - block.length + 1 <= 0)
            return "up";
        --block.row;
    }
    return nullptr;
}

// Empty cells in front of the vehicle in each direction along its axis: {towards lower index
// (left / up), towards higher index (right / down)}.
template <class B> std::array<int, 2> FreeCells(const BoardGrid& cells, const B& block)
{
    int before = 0;
    int after = 0;
    if (block.isHorizontal)
    {
        for (int c = block.column - 1; c >= 0 && IsEmpty(cells, block.row, c); --c)
            ++before;
        for (int c = block.column + block.length; c <= LAST && IsEmpty(cells, block.row, c); ++c)
            ++after;
    }
    else
    {
        for (int r = block.row - block.length; r >= 0 && IsEmpty(cells, r, block.column); --r)
            ++before;
        for (int r = block.row + 1; r <= LAST && IsEmpty(cells, r, block.column); ++r)
            ++after;
    }
    return {before, after};
}

// Nothing between the target vehicle and the right-hand edge (true at once when it touches
// the edge). A target whose row is off the grid never has a clear path.
template <class B> bool PathClear(const BoardGrid& cells, const B& target)
{
    if (target.row < 0 || target.row > LAST)
        return false;
    for (int c = target.column + target.length; c <= LAST; ++c)
        if (c >= 0 && !IsEmpty(cells, target.row, c))
            return false;
    return true;
}

// The 36 cell values, row 0 first and column 0 first within a row, as decimal integers joined
// without separator (an empty grid gives 36 zeros; id 12 adds "12").
std::string Hash(const BoardGrid& cells);

// The grid as text between the two frame lines: each row as "=", every cell value followed by
// a space, and "=\n".
std::string Picture(const BoardGrid& cells, std::string_view top, std::string_view bottom);
} // namespace GridRules

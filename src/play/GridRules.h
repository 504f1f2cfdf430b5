#pragma once
// The grid rules of the on-screen board, kept free of scene objects so that the board, its
// model-only layout and the tests share one implementation.
//
// Coordinates: rows 0..5 from the top, columns 0..5 from the left, the exit beyond column 5.
// A horizontal vehicle is anchored at its leftmost cell, a vertical one at its BOTTOM cell.
// Positions are in board units relative to the board's centre, x to the right, y upwards.
//
// The functions are templates over the vehicle type: anything with the int fields `id`, `row`,
// `column`, `length` and the bool `isHorizontal` (the board's Block, plain records in tests).

#include "common/Globals.h"

#include <array>
#include <cmath>
#include <string>

#include <glm/vec3.hpp>

using BoardCells = std::array<std::array<int, Globals::BOARD_SIZE>, Globals::BOARD_SIZE>;

namespace GridRules
{
// Half a cell as the art is laid out. Deliberately a fixed number rather than step / 2: with the
// default pitch of 0.83 the vehicles sit 0.005 off the geometric centre, and the snap below
// undoes exactly this offset.
inline constexpr float HALF_CELL = 0.41f;
inline constexpr float DEFAULT_STEP = 0.83f;
inline constexpr int LAST = Globals::BOARD_SIZE - 1;

inline bool IsOnBoard(int row, int column)
{
    return row >= 0 && row <= LAST && column >= 0 && column <= LAST;
}

// No bounds test: callers check IsOnBoard first.
inline bool IsEmpty(const BoardCells& cells, int row, int column)
{
    return cells[row][column] == 0;
}

inline bool IsMovable(const BoardCells& cells, int row, int column)
{
    return IsOnBoard(row, column) && IsEmpty(cells, row, column);
}

// Writes idToInsert into every cell the vehicle covers; -1 means the vehicle's own id, 0 clears.
template <class B> void Insert(BoardCells& cells, const B& block, int idToInsert)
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

// The vehicle's resting position relative to the board's centre (z is always -1).
template <class B> glm::vec3 RestingPosition(const B& block, float step)
{
    const float extra = block.length == 3 ? HALF_CELL : 0.0f;
    if (block.isHorizontal)
        return {step * float(block.column - 2) + extra, step * float(2 - block.row) + HALF_CELL, -1.0f};
    return {step * float(block.column - 3) + HALF_CELL, step * float(3 - block.row) + extra, -1.0f};
}

// Rounds to the nearest integer, an exact half going to the even neighbour.
inline int RoundHalfEven(float v)
{
    return int(std::nearbyint(v)); // the default rounding mode is to nearest, ties to even
}

// The cell index (a column when horizontal, the bottom row when vertical) nearest to the
// vehicle's position `p` (x, y relative to the board).
template <class B> int NearestCell(const B& block, glm::vec3 p, float step)
{
    const float offset = block.length == 3 ? HALF_CELL : 0.0f;
    if (block.isHorizontal)
        return RoundHalfEven((p.x - offset) / step + 2.0f);
    return RoundHalfEven(std::fabs((p.y - offset) / step - 3.0f));
}

// Empty cells in front of the vehicle in each direction along its axis: {towards lower index
// (left / up), towards higher index (right / down)}.
template <class B> std::array<int, 2> FreeCells(const BoardCells& cells, const B& block)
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

// Drag limits from the vehicle's current position `p`. Horizontal: {lower x, upper x}.
// Vertical: {upper y, lower y} (element 0 is the larger y). The step is added once per free cell,
// as the original did, so the limits land on exactly the values the resting positions use.
template <class B>
std::array<float, 2> MoveRange(const BoardCells& cells, const B& block, glm::vec3 p, float step)
{
    const auto free = FreeCells(cells, block);
    float low = block.isHorizontal ? p.x : p.y;
    float high = low;
    if (block.isHorizontal)
    {
        for (int i = 0; i < free[0]; ++i)
            low -= step;
        for (int i = 0; i < free[1]; ++i)
            high += step;
        return {low, high};
    }
    for (int i = 0; i < free[0]; ++i)
        high += step;
    for (int i = 0; i < free[1]; ++i)
        low -= step;
    return {high, low};
}

// The cell a one-cell move would enter must be on the board and empty; across the axis: false.
template <class B> bool CanMove(const BoardCells& cells, const B& block, Directions direction)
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

// Nothing between the target vehicle and the right-hand edge.
template <class B> bool PathClear(const BoardCells& cells, const B& target)
{
    for (int c = target.column + target.length; c <= LAST; ++c)
        if (!IsEmpty(cells, target.row, c))
            return false;
    return true;
}

// The 36 cell values, row by row, as decimal numbers with no separator.
inline std::string Hash(const BoardCells& cells)
{
    std::string out;
    out.reserve(Globals::BOARD_SIZE * Globals::BOARD_SIZE);
    for (const auto& row : cells)
        for (int value : row)
            out += std::to_string(value);
    return out;
}

// "\n=========\n", each row as "=" + "v " per cell + "=\n", then "=========\n".
inline std::string Print(const BoardCells& cells)
{
    std::string out = "\n=========\n";
    for (const auto& row : cells)
    {
        out += "=";
        for (int value : row)
            out += std::to_string(value) + " ";
        out += "=\n";
    }
    out += "=========\n";
    return out;
}
} // namespace GridRules

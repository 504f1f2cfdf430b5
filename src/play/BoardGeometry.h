#pragma once
// Where the on-screen board's vehicles stand in world space: resting positions, the cell
// nearest to a dragged vehicle, and how far a drag may go in world units. The grid rules
// underneath (cells, moves, the way out, the hash) are the shared ones of solver/GridRules.h.
//
// Positions are in board units relative to the board's centre, x to the right, y upwards.
// A horizontal vehicle is anchored at its leftmost cell, a vertical one at its BOTTOM cell.
// The functions are templates over the vehicle type, as the grid rules are.

#include "solver/GridRules.h"

#include <array>
#include <cmath>

#include <glm/vec3.hpp>

namespace BoardGeometry
{
// Half a cell as the art is laid out. Deliberately a fixed number rather than step / 2: with the
// default pitch of 0.83 the vehicles sit 0.005 off the geometric centre, and the snap below
// undoes exactly this offset.
inline constexpr float HALF_CELL = 0.41f;
inline constexpr float DEFAULT_STEP = 0.83f;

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

// Drag limits from the vehicle's current position `p`. Horizontal: {lower x, upper x}.
// Vertical: {upper y, lower y} (element 0 is the larger y). The step is added once per free
// cell, so the limits land on exactly the values the resting positions use.
template <class B>
std::array<float, 2> MoveRange(const BoardGrid& cells, const B& block, glm::vec3 p, float step)
{
    const auto free = GridRules::FreeCells(cells, block);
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
} // namespace BoardGeometry

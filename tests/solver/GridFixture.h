#pragma once
// Vehicles written as (id, row, column, length) and a grid made of them, for tests of the
// grid rules and of the board geometry built on them.
#include "solver/GridRules.h"

#include <initializer_list>

namespace gridtest
{
struct V
{
    int id = 1;
    int row = 0;
    int column = 0;
    int length = 2;
    bool isHorizontal = true;
};

V H(int id, int row, int column, int length)
{
    return {id, row, column, length, true};
}
// Vertical vehicles are anchored at their bottom cell.
V Vt(int id, int bottomRow, int column, int length)
{
    return {id, bottomRow, column, length, false};
}

BoardGrid With(std::initializer_list<V> vehicles)
{
    BoardGrid cells{};
    for (const V& v : vehicles)
        GridRules::Insert(cells, v, -1);
    return cells;
}

} // namespace gridtest

#pragma once
// The plain board model: the state of a puzzle board with no scene objects attached.
//
// This is what the solver is built from. The on-screen board fills one from its own grid and
// vehicles (or lays one out from a board string with LayoutBoard) and hands it to
// SolverBoard(board) / Solver(board); the solver never sees the engine.
//
// Grid rules (solver/GridRules.h), shared by the on-screen board, the solver and the catalogue:
//   - cells[row][column], rows 0..5 from the top, columns 0..5 from the left; the exit lies
//     beyond column 5 on the right-hand edge.
//   - a cell holds 0 when empty, otherwise the id of the vehicle covering it.
//   - a horizontal vehicle is anchored at its LEFTMOST cell: it covers (row, column) to
//     (row, column + length - 1).
//   - a vertical vehicle is anchored at its BOTTOM cell: `row` is the largest row it covers,
//     and it covers (row - length + 1, column) to (row, column). Board strings give the top
//     cell instead; LayoutBoard converts.
//   - the vehicle at list position k has id k + 1. A vehicle taken off by the remove boost keeps
//     its record (so ids keep matching positions) but its cells are cleared.

#include "solver/BoardString.h"
#include "solver/GridRules.h"
#include "solver/SolverBlock.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// One vehicle: the six fields the on-screen vehicle carries, the same record the solver's
// states hold.
using BoardBlock = SolverBlock;

struct BoardModel
{
    BoardGrid cells{};
    std::string identifier; // "" on the on-screen board; the solver's first state copies it
    std::string referrer;   // "" likewise
    std::vector<BoardBlock> blocks;
    int boardID = -1;

    // The 36 cell values, row 0 first, each as a decimal integer, no separators.
    std::string getHash() const;
};

// Lays a parsed board string out as the model-only layout of the on-screen board does: ids are
// entry positions + 1, vertical rows become bottom cells, every vehicle is written into the
// grid. Cells off the grid are skipped; entries are expected to satisfy ValidateLayout.
BoardModel LayoutBoard(std::span<const VehicleEntry> vehicles);

// The board-string entries of a model's vehicles (vertical rows back to their top cells).
std::vector<VehicleEntry> VehicleEntries(std::span<const BoardBlock> blocks);

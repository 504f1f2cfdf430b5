#pragma once
// One state of the solver's search: the grid, the vehicles in board order, and the two keys
// that link the state to the one it was reached from. A plain record: copies own their grid
// and vehicles.

#include "common/Globals.h"
#include "solver/BoardModel.h"
#include "solver/SolverBlock.h"

#include <string>
#include <vector>

class SolverBoard
{
public:
    BoardGrid cells{};
    std::string identifier; // key in the visited set: getHash(), or the board's "" for the first state
    std::string referrer;   // identifier of the state this one was made from; "" for the first
    std::vector<SolverBlock> blocks;
    int boardID = -1;

    // Empty grid, no vehicles.
    SolverBoard() = default;
    // Copy of the board's cells, vehicles, identifier, referrer and boardID.
    explicit SolverBoard(const BoardModel& board);
    SolverBoard(const SolverBoard&) = default;
    SolverBoard& operator=(const SolverBoard&) = default;
    SolverBoard(SolverBoard&&) noexcept = default;
    SolverBoard& operator=(SolverBoard&&) noexcept = default;

    bool operator==(const SolverBoard&) const = default;

    // Whether the cell the vehicle would enter is on the grid and empty; false across its axis.
    bool canMove(const SolverBlock& block, Directions direction) const;
    // Clears the cells of blocks[index], moves it one cell and writes it back.
    void MoveBlock(int index, Directions direction);
    // Writes idToInsert into every cell the vehicle covers: -1 its own id, 0 clears.
    void Insert(const SolverBlock& block, int idToInsert);
    // True when nothing lies between the player's car and the right-hand edge.
    bool isCompleted() const;
    std::string getHash() const;
    // Logs the grid (and returns the text logged).
    std::string PrintBoard() const;

    // Whether the vehicle stands on the grid as the search may move it: length 2 or 3, its
    // list position matching its id, and every cell it covers inside the grid and holding its
    // id. A vehicle taken off by the remove boost fails this (its cells were cleared, or another
    // vehicle has since driven over them) and stays where it is.
    bool isPlaced(int index) const;

private:
    bool isMovable(int row, int column) const;
    bool isEmpty(int row, int column) const;
    static bool isOnBoard(int row, int column);
    // The first vehicle whose `player` is set, or nullptr.
    const SolverBlock* getTargetBlock() const;
};

#pragma once
// Shortest solution of a board by breadth-first search over one-cell moves.
//
//   Solver solver(board);          // the board as it stands now
//   solver.Solve(Algorithm::BFS);
//   solver.steps                   // [solved state, ..., state after the first move, (start layout)]
//
// steps[0] is the solved state and each following element the state one move earlier, where a
// run of one-cell moves of one vehicle in one direction counts as one move - except that the
// first one-cell move out of the start is never merged with the ones after it. When the search
// came back to the starting layout before it found the solution (always the case for BFS once
// the solution needs three or more one-cell moves), that layout is the last element; it carries
// the layout's hash as identifier while the start state itself carries the board's "" and is
// never part of the list. A board that is already solved gives [the start state]; a board
// without solution leaves steps empty.
//
// The search explores states in the same order and keeps the same first-found parent of each
// state as a search over full SolverBoard copies keyed by getHash() would, so `steps` is the
// same to the last field; it just works on packed vehicle positions, an occupancy bitboard and
// a mask of legal moves per state (solver/StepMoves.h), does not look up the moves known to lead
// to a state already seen, and builds SolverBoard objects only for the states it returns.
//
// The visited states live in a packed set only while Solve runs (there is no map of SolverBoards
// keyed by hash to read afterwards); each thread keeps its own search memory between solves.
//
// Vehicles that are not on the grid (SolverBoard::isPlaced false - the remove boost's victims)
// keep their records and never move: moving one would write it back onto the grid over cells
// that may since belong to another vehicle.

#include "common/Globals.h"
#include "solver/BoardModel.h"
#include "solver/SolverBoard.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class Solver
{
public:
    std::vector<SolverBoard> steps;
    // Automatic moves already played from this solution by the auto-solve boost.
    int currentStep = 0;

    explicit Solver(const BoardModel& board);
    explicit Solver(const SolverBoard& board);

    // Runs the search to the end; on success fills `steps`. A solver is used once.
    void Solve(Algorithm algorithm = Algorithm::BFS);

    // The solution read as moves from the start: how many (merged) moves it has, and the state
    // after move k (0-based, k < MoveCount()). The list carries the starting layout at its end
    // only when the search met it again, so the state after the first move is steps[c - 2] in
    // one case and steps[c - 1] in the other; a fixed steps[c - k - 2] would, on a two-element
    // list without that layout, jump straight to the solved state and skip a move of another
    // vehicle.
    int MoveCount() const;
    const SolverBoard& StateAfterMove(int k) const;

    // Number of distinct states the last Solve reached (for measurements).
    std::size_t StatesSeen() const { return m_StatesSeen; }

    // The id of the first vehicle, in oldBoard's list order, whose position differs between the
    // two states, with `direction` set to the way it went from oldBoard to newBoard; -1 (and
    // `direction` untouched) when no vehicle differs.
    static int WhyBlockMoved(Directions& direction, const SolverBoard& oldBoard, const SolverBoard& newBoard);
    // Cells between the two positions of vehicle `id` (0 when there is no such vehicle).
    static int MoveDistance(int id, const SolverBoard& oldBoard, const SolverBoard& newBoard);
    // Cells between two positions of one vehicle; the orientation is read from oldBlock.
    static int MoveDistance(const SolverBlock& oldBlock, const SolverBlock& newBlock);

    // The merging rule on its own. `chain` runs from the solved state back to the state after the
    // first move; consecutive states are compared later-first, and when a vehicle moved the
    // same way as in the comparison before, the state in between is dropped so the two one-cell
    // moves read as one. Moves in opposite directions stay apart.
    static std::vector<SolverBoard> MergeMoveRuns(std::vector<SolverBoard> chain);

private:
    // The frontier before Solve: just the start state.
    std::deque<SolverBoard> boards;
    // getHash() of the board at construction.
    std::string initialIndetifer;
    std::size_t m_StatesSeen = 0;

    // What the search found, in its packed form (defined with the search).
    struct SolutionTrace;
    // Fills `steps`: the merged chain from the solved state back to the state after the first
    // move, then the starting layout when the search kept it a second time.
    void ConstructSolutionSteps(const SolutionTrace& trace);
};

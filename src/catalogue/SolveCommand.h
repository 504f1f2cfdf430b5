#pragma once
// gridlock solve [--json] [BOARD...]
//
// Solves board strings given as arguments, or read from standard input one per line when none
// is given. For each board: the fewest moves (slides of any length, the car's drive to the exit
// included) and one-cell steps, one optimal move list, and the moves the in-game hint solver's
// answer would play. --json prints one JSON object per board and line instead.
// Exit status: 0 all solved, 1 some board has no solution, 2 bad usage or a malformed or invalid
// board (its problem is printed; the other boards are still solved).

#include "common/Globals.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OptimalSearcher;
class Solver;
class SolverBoard;

struct SolveMove
{
    int vehicle = 0; // 1-based id
    Directions direction = Directions::RIGHT;
    int distance = 0;

    bool operator==(const SolveMove&) const = default;
};

struct SolveReport
{
    std::string board;
    std::optional<std::string> error; // why the board was not solved: malformed or invalid
    bool solvable = false;
    int moves = 0; // optimal, in slides
    int steps = 0; // optimal, in one-cell steps
    std::vector<SolveMove> solution;
    // What the hint solver's answer plays, in order: its merged moves up to the point where the
    // car's way is clear (it leaves the drive out to the player).
    std::vector<SolveMove> hint;
    int hintSteps = 0;
};

SolveReport SolveBoardString(std::string_view text, OptimalSearcher& searcher);

// The moves a solved Solver's steps encode, from `start` (the board it was made from) on.
std::vector<SolveMove> HintMoves(const Solver& solver, const SolverBoard& start);

// "move 3: vehicle 4 down 2"
std::string DescribeMove(int number, const SolveMove& move);
std::string FormatSolveText(const SolveReport& report);
// One line, no trailing newline.
std::string FormatSolveJson(const SolveReport& report);

int RunSolveCommand(int argc, char** argv);
// The same with explicit streams (argv[0] is the subcommand's name).
int RunSolveCommand(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

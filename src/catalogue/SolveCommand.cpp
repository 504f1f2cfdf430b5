/*
 * Solves each valid board with the optimal searcher and, if it has a solution, again with the hint
 * solver, then prints both answers as text or JSON. The command collects its options and boards
 * first; each board then goes through SolveBoardString, which fills a SolveReport, and one of the
 * two formatters. One searcher serves all boards of a run. A bad board does not stop the ones
 * after it, and the exit status keeps the worst outcome.
 */
#include "catalogue/SolveCommand.h"

#include "common/TextEscape.h"
#include "solver/BoardModel.h"
#include "solver/BoardString.h"
#include "solver/OptimalSearch.h"
#include "solver/Solver.h"
#include "solver/SolverBoard.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

namespace
{
const char* DirectionWord(Directions d)
{
    switch (d)
    {
    case Directions::LEFT:
        return "left";
    case Directions::RIGHT:
        return "right";
    case Directions::UP:
        return "up";
    case Directions::DOWN:
        return "down";
    }
    return "?";
}

// Needs no escaping, since the values are integers and fixed words. An empty list gives [].
std::string JsonMoves(const std::vector<SolveMove>& moves)
{
    std::string out = "[";
    for (size_t i = 0; i < moves.size(); ++i)
    {
        if (i > 0)
            out += ',';
        out += "{\"vehicle\":" + std::to_string(moves[i].vehicle) + ",\"direction\":\"" +
               DirectionWord(moves[i].direction) + "\",\"distance\":" + std::to_string(moves[i].distance) +
               "}";
    }
    out += "]";
    return out;
}

std::string Plural(int n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

const char* kUsage =
    "usage: gridlock solve [--json] [BOARD...]   (no BOARD: one board per line on standard input)";
} // namespace

// Recovers the moves by comparing neighbouring boards: start with the state after move 0, that
// state with the one after move 1, and so on. The solver must already have been run, and start
// must be its own starting board, or the first comparison is meaningless.
std::vector<SolveMove> HintMoves(const Solver& solver, const SolverBoard& start)
{
    std::vector<SolveMove> moves;
    // Points at the previous state instead of copying it, so a state returned by StateAfterMove
    // has to stay valid through the next round.
    const SolverBoard* before = &start;
    for (int k = 0; k < solver.MoveCount(); ++k)
    {
        const SolverBoard& after = solver.StateAfterMove(k);
        // Placeholder that WhyBlockMoved overwrites, which is why that call comes before the move
        // is built.
        Directions direction = Directions::UP;
        const int id = Solver::WhyBlockMoved(direction, *before, after);
        moves.push_back({id, direction, Solver::MoveDistance(id, *before, after)});
        before = &after;
    }
    return moves;
}

// On a parse problem or an unsolvable board the report is returned early, with its counts at 0 and
// both move lists empty. The formatters rely on error and solvable to tell these cases apart.
SolveReport SolveBoardString(std::string_view text, OptimalSearcher& searcher)
{
    SolveReport report;
    report.board = std::string(text);
    const CheckedLayout parsed = ReadCheckedLayout(text);
    if (!parsed)
    {
        report.error = parsed.problem;
        return report;
    }

    const OptimalResult optimal = searcher.Solve(parsed.vehicles);
    report.solvable = optimal.solvable;
    if (!optimal.solvable)
        return report;
    report.moves = optimal.moves;
    report.steps = optimal.steps;
    for (const OptimalMove& m : optimal.solution)
        report.solution.push_back({m.vehicle, m.direction, m.distance});

    // Kept as a named object because HintMoves needs the same board the solver started from.
    const SolverBoard start(LayoutBoard(parsed.vehicles));
    Solver solver(start);
    solver.Solve(Algorithm::BFS);
    report.hint = HintMoves(solver, start);
    // The hint's steps are summed here, while the optimal ones come ready from the searcher. Hint
    // slides of 2 and 3 cells count as 2 moves and 5 steps.
    for (const SolveMove& m : report.hint)
        report.hintSteps += m.distance;
    return report;
}

std::string DescribeMove(int number, const SolveMove& move)
{
    return "move " + std::to_string(number) + ": vehicle " + std::to_string(move.vehicle) + " " +
           DirectionWord(move.direction) + " " + std::to_string(move.distance);
}

std::string FormatSolveText(const SolveReport& report)
{
    // The board and its problem quote the input, which may hold anything: nothing of it reaches
    // the terminal as a control code.
    std::string out = "board " + TerminalSafe(report.board) + "\n";
    // Tested before solvable, which is also false for an invalid board and would report it as
    // having no solution.
    if (report.error)
        return out + "  invalid board: " + TerminalSafe(*report.error) + "\n";
    if (!report.solvable)
        return out + "  no solution\n";
    out += "  optimal: " + Plural(report.moves, "move") + ", " + Plural(report.steps, "step") + "\n";
    for (size_t i = 0; i < report.solution.size(); ++i)
        out += "    " + DescribeMove(static_cast<int>(i) + 1, report.solution[i]) + "\n";
    out += "  hint solver: " + Plural(static_cast<int>(report.hint.size()), "move") + ", " +
           Plural(report.hintSteps, "step") + " until the car's way is clear\n";
    for (size_t i = 0; i < report.hint.size(); ++i)
        out += "    " + DescribeMove(static_cast<int>(i) + 1, report.hint[i]) + "\n";
    return out;
}

// The object has three shapes: an invalid board has an error but no moves or steps keys, an
// unsolvable one has null counts and no hint, and a solved one has everything. Readers should
// check solvable first.
std::string FormatSolveJson(const SolveReport& report)
{
    std::string out = "{\"board\":" + JsonQuoted(report.board);
    if (report.error)
        return out + ",\"solvable\":false,\"error\":" + JsonQuoted(*report.error) + "}";
    out += ",\"solvable\":";
    out += report.solvable ? "true" : "false";
    if (!report.solvable)
        return out + ",\"moves\":null,\"steps\":null,\"solution\":[]}";
    out += ",\"moves\":" + std::to_string(report.moves) + ",\"steps\":" + std::to_string(report.steps) +
           ",\"solution\":" + JsonMoves(report.solution) +
           ",\"hint\":{\"moves\":" + std::to_string(report.hint.size()) +
           ",\"steps\":" + std::to_string(report.hintSteps) + ",\"solution\":" + JsonMoves(report.hint) +
           "}}";
    return out;
}

int RunSolveCommand(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err)
{
    bool json = false;
    // Boards are gathered before any is solved, so --json also applies to boards named ahead of
    // it.
    std::vector<std::string> boards;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            out << kUsage << "\n";
            return 0;
        }
        if (arg == "--json")
            json = true;
        else if (arg.substr(0, 2) == "--")
        {
            err << "gridlock solve: unknown option '" << TerminalSafe(arg) << "'\n" << kUsage << "\n";
            return 2;
        }
        else
            boards.emplace_back(arg);
    }
    // One board at a time for someone waiting on each: the steps are counted on a second thread.
    OptimalSearcher searcher(StepCounting::Beside);
    // Only ever rises: an unsolvable board, then an invalid one, then a solved one take it from 0
    // to 1, to 2, and leave it at 2.
    int status = 0;
    // Each answer is flushed before the next board is read or solved: a caller feeding boards one
    // at a time gets each answer at once, and nothing already answered waits in a buffer.
    auto answer = [&](const std::string& board)
    {
        const SolveReport report = SolveBoardString(board, searcher);
        out << (json ? FormatSolveJson(report) + "\n" : FormatSolveText(report)) << std::flush;
        if (report.error)
        {
            err << "gridlock solve: '" << TerminalSafe(board) << "': " << TerminalSafe(*report.error) << "\n"
                << std::flush;
            status = 2;
        }
        else if (!report.solvable)
        {
            if (status == 0)
                status = 1;
        }
    };

    // Standard input is left unread when boards are given as arguments.
    if (!boards.empty())
    {
        for (const std::string& board : boards)
            answer(board);
        return status;
    }
    bool any = false;
    for (std::string line; std::getline(in, line);)
    {
        // Lines ending in CR LF keep their CR after getline. Dropping it before the empty test
        // lets such a blank line be skipped too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        any = true;
        answer(line);
    }
    // Blank lines do not set the flag, so input made up of nothing else is a usage error rather
    // than a success with no output.
    if (!any)
    {
        err << "gridlock solve: no board given\n" << kUsage << "\n";
        return 2;
    }
    return status;
}

int RunSolveCommand(int argc, char** argv)
{
    return RunSolveCommand(argc, argv, std::cin, std::cout, std::cerr);
}

#pragma once
// The search written out step by step the plain way - full SolverBoard copies, states keyed by
// their 36-value hash string, a deque frontier with duplicates - as the reference the packed
// Solver is checked against and measured beside. Slow on purpose; do not use it in the game.

#include "solver/Solver.h"
#include "solver/SolverBoard.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class LiteralSolver
{
public:
    std::vector<SolverBoard> steps;

    explicit LiteralSolver(const SolverBoard& board) : initialIndetifer(board.getHash())
    {
        boards.push_back(board);
    }

    void Solve(Algorithm algorithm)
    {
        while (!boards.empty())
        {
            SolverBoard s = std::move(boards.front());
            boards.pop_front();
            if (pastSteps.count(s.identifier) != 0)
                continue;
            const SolverBoard& kept = pastSteps.emplace(s.identifier, s).first->second;
            if (kept.isCompleted())
            {
                ConstructSolutionSteps(kept);
                return;
            }
            for (int i = 0; i < static_cast<int>(kept.blocks.size()); ++i)
            {
                // Vehicles off the grid (taken by the remove boost) stay where they are.
                if (!kept.isPlaced(i))
                    continue;
                const SolverBlock& vehicle = kept.blocks[i];
                const Directions first = vehicle.isHorizontal ? Directions::LEFT : Directions::UP;
                const Directions second = vehicle.isHorizontal ? Directions::RIGHT : Directions::DOWN;
                for (Directions d : {first, second})
                {
                    if (!kept.canMove(vehicle, d))
                        continue;
                    SolverBoard c = CreateMovedInstance(kept, i, d);
                    if (pastSteps.count(c.identifier) != 0)
                        continue;
                    if (algorithm == Algorithm::BFS)
                        boards.push_back(std::move(c));
                    else
                        boards.push_front(std::move(c));
                }
            }
        }
    }

    // States taken out of the frontier and kept (while the search is unsolved, or after it).
    std::size_t Visited() const { return pastSteps.empty() ? visitedCount : pastSteps.size(); }

private:
    static SolverBoard CreateMovedInstance(const SolverBoard& board, int blockIndex, Directions direction)
    {
        SolverBoard c(board);
        c.MoveBlock(blockIndex, direction);
        c.identifier = c.getHash();
        c.referrer = board.identifier;
        return c;
    }

    void ConstructSolutionSteps(const SolverBoard& board)
    {
        visitedCount = pastSteps.size();
        boards.clear();
        steps.push_back(board);
        std::string r = board.referrer;
        int previousId = -1;
        Directions previousDirection = Directions::UP;
        while (!r.empty())
        {
            const SolverBoard& p = pastSteps.at(r);
            steps.push_back(p);
            r = p.referrer;
            Directions direction = Directions::UP;
            const int id = Solver::WhyBlockMoved(direction, steps[steps.size() - 2], steps[steps.size() - 1]);
            if (previousId != -1 && id == previousId && direction == previousDirection)
                steps.erase(steps.end() - 2);
            else
            {
                previousId = id;
                previousDirection = direction;
            }
        }
        if (auto it = pastSteps.find(initialIndetifer); it != pastSteps.end())
            steps.push_back(it->second);
        pastSteps.clear();
    }

    std::deque<SolverBoard> boards;
    std::unordered_map<std::string, SolverBoard> pastSteps;
    std::string initialIndetifer;
    std::size_t visitedCount = 0;
};

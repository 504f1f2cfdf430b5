// The three hint boosts of the game controller: auto-solve, highlight and remove, and the grant
// that starts them (or pays the coins of a rewarded video). A fresh solver is made from the
// board as it stands for every use, so the player's own moves between uses count.
#include "play/GameController.h"

#include "analytics/AnalyticsController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "play/Block.h"
#include "play/BlockFXController.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "progress/BoostCounters.h"
#include "progress/CurrencyController.h"
#include "solver/Solver.h"
#include "ui/ShopMenu.h"
#include "ui/UIController.h"

#include <algorithm>

namespace
{
const char* HintTypeName(HintTypes type)
{
    switch (type)
    {
    case HintTypes::Solve:
        return "Solve";
    case HintTypes::Highlight:
        return "Highlight";
    case HintTypes::Remove:
        return "Remove";
    }
    return "Unknown";
}

// The state the next move leads to, k moves into the solution (k = solver.currentStep); once
// the solution is played out, the solved state itself, which differs from the board in no
// vehicle. The solution is read as moves from the start: whether or not the starting layout
// closes the list, the state after move k is the one taken, so no move is ever skipped.
const SolverBoard& NextTarget(const Solver& solver)
{
    const int k = solver.currentStep;
    return k < solver.MoveCount() ? solver.StateAfterMove(k) : solver.steps.front();
}

// The vehicle of the next move, found by comparing the board with the target state; -1 when no
// vehicle differs.
int NextVehicle(const Board& board, const SolverBoard& target)
{
    Directions direction = Directions::UP;
    return Solver::WhyBlockMoved(direction, target, SolverBoard(board.Model()));
}

void SetEnabledColliders(engine::GameObject& object, bool enabled)
{
    for (engine::Collider2D* collider : object.GetComponents<engine::Collider2D>())
        collider->SetEnabled(enabled);
}

void RefreshHUD()
{
    if (UIController* ui = UIController::instance())
        ui->UpdateHUDValues(false);
}

void EndBoost()
{
    if (UIController* ui = UIController::instance())
        ui->SetBoostInteractState(true);
}
} // namespace

void GameController::AfterRewardedFinish(bool finished)
{
    if (!finished)
    {
        // A video closed early ends its coin offer: left pending, the next boost bought with a
        // token would pay these coins instead of running, and the token would be gone.
        UIController::m_BuyCurrencyViaAdClicked = false;
        return;
    }
    if (AnalyticsController* analytics = AnalyticsController::instance())
        analytics->HintShowRewarded(int(currentDiff), currentStage, currentLevel);
    if (UIController::m_BuyCurrencyViaAdClicked)
    {
        AddCurrency(UIController::m_BuyCurrencyViaAdAmount);
        UIController::m_BuyCurrencyViaAdClicked = false;
    }
    else
        SolveBoard();
    if (UIController* ui = UIController::instance())
        ui->RewardedVideoClosed();
}

void GameController::AddCurrency(int amount)
{
    if (CurrencyController* currency = CurrencyController::instance())
        currency->GiveCurrency(amount);
    else
        engine::Log::Error("[GameController] No currency controller to credit " + std::to_string(amount) +
                           " coins to.");
    RefreshHUD();
    if (m_ShopMenu)
        m_ShopMenu->UpdateInventoryValues();
}

void GameController::SolveBoard()
{
    const HintTypes type = UIController::m_HintType;
    engine::Log::Info(std::string("SolveBoard: ") + HintTypeName(type));
    if (!board)
    {
        engine::Log::Error("Something went wrong in SolveBoard.");
        EndBoost();
        return;
    }
    switch (type)
    {
    case HintTypes::Solve:
        solver = std::make_shared<Solver>(board->Model());
        solver->Solve(Algorithm::BFS);
        NextAutoMove(solver);
        return;
    case HintTypes::Highlight:
        solver = std::make_shared<Solver>(board->Model());
        solver->Solve(Algorithm::BFS);
        HighlightNextMove(solver);
        return;
    case HintTypes::Remove:
        RemoveBlock();
        return;
    }
    engine::Log::Error("Something went wrong in SolveBoard.");
    EndBoost();
}

Block* GameController::PlayerBlock() const
{
    if (!board)
        return nullptr;
    for (Block* block : board->blocks)
        if (block && block->player)
            return block;
    return nullptr;
}

void GameController::GiveTokenBack(const char* prefsKey)
{
    if (!UIController::m_HintUsesUpdated)
        return;
    engine::PlayerPrefs::SetInt(prefsKey, engine::PlayerPrefs::GetInt(prefsKey, 0) + 1);
    UIController::m_HintUsesUpdated = false;
}

void GameController::NothingToDo(const char* prefsKey)
{
    GiveTokenBack(prefsKey);
    if (Block* player = PlayerBlock(); player && m_ExitGuide)
        m_ExitGuide->ShowExitGuides(*player);
}

void GameController::NextAutoMove(std::shared_ptr<Solver> chain)
{
    _solverMove = false;
    if (!chain || !board)
        return;
    const int k = chain->currentStep;
    if (k != Globals::HINT_MOVES)
    {
        if (chain->steps.empty())
        {
            // A board without solution: nothing can be played. The token goes back and the
            // buttons come back, so the boost does not stay locked for the rest of the level.
            engine::Log::Info("Solver 1: No more steps.");
            GiveTokenBack(BoostCounters::kSolverUses);
            EndBoost();
            return;
        }
        const SolverBoard& target = NextTarget(*chain);
        const int id = NextVehicle(*board, target);
        if (id == -1 || id > int(board->blocks.size()))
        {
            engine::Log::Info("Solver 3: blockID = -1 " + std::to_string(k));
            // Nothing moved yet and nothing to move: only the car's drive out is left.
            if (k == 0)
                NothingToDo(BoostCounters::kSolverUses);
        }
        else
        {
            Block& vehicle = *board->blocks[std::size_t(id - 1)];
            const SolverBlock& to = target.blocks[std::size_t(id - 1)];
            if (vehicle.player)
            {
                const auto& children = vehicle.gameObject().children();
                if (children.size() >= 2)
                    children[1]->SetActive(true);
            }
            const SolverBoard current(board->Model());
            const int distance = Solver::MoveDistance(to, current.blocks[std::size_t(id - 1)]);
            EndKeyMove();
            RecordStep({PlayStep::Kind::Slide, id - 1, vehicle.isHorizontal ? vehicle.column : vehicle.row,
                        vehicle.isHorizontal ? to.column : to.row, 0});
            vehicle.column = to.column;
            vehicle.row = to.row;
            board->cells = target.cells;
            chain->currentStep += 1;
            _solverMove = true;

            engine::Ref<GameController> self(this);
            engine::Ref<Block> moved(&vehicle);
            engine::Tween::MoveLocal(vehicle.gameObject(), Board::GetWorldPosition(vehicle),
                                     float(distance) * Globals::AUTO_HINT_TIME)
                .SetEase(engine::EaseType::easeInOutCubic)
                .OnComplete(
                    [self, moved, chain]
                    {
                        GameController* game = self.get();
                        // A level load in the meantime ended this chain: the new board is not its own.
                        if (!game || !moved || !game->board ||
                            std::find(game->board->blocks.begin(), game->board->blocks.end(), moved.get()) ==
                                game->board->blocks.end())
                            return;
                        ++m_MovesTaken;
                        RefreshHUD();
                        // A newer boost's solver has taken over the board: this chain ends here.
                        if (game->solver == chain)
                            game->NextAutoMove(chain);
                    });
            // The slide's completion goes on with the chain and ends the boost.
            if (chain->currentStep >= chain->MoveCount())
                engine::Log::Info("Solver 2: No more steps. " + std::to_string(chain->currentStep));
            return;
        }
    }
    EndBoost();
}

void GameController::HighlightNextMove(std::shared_ptr<Solver> hint)
{
    if (!hint || !board)
        return;
    if (hint->steps.empty())
    {
        // No solution: there is no next move to point at. Nothing changes on the board and the
        // token goes back.
        engine::Log::Info("Highlight: the board has no solution.");
        GiveTokenBack(BoostCounters::kHighlightUses);
        EndBoost();
        return;
    }
    const int id = NextVehicle(*board, NextTarget(*hint));
    if (id == -1 || id > int(board->blocks.size()))
        NothingToDo(BoostCounters::kHighlightUses);
    else if (BlockFXController* fx = board->blocks[std::size_t(id - 1)]->m_BlockFXController)
        fx->Flash();
    EndBoost();
}

void GameController::RemoveBlock()
{
    if (!board)
        return;
    // Entries the boost may take: any vehicle but the player's car.
    const auto takeable = [this](int p)
    {
        return p >= 0 && p < int(board->blocks.size()) && board->blocks[std::size_t(p)] &&
               !board->blocks[std::size_t(p)]->player;
    };
    if (m_BlocksToRemove.size() < 2 ||
        std::none_of(m_BlocksToRemove.begin(), m_BlocksToRemove.end(), takeable))
    {
        engine::Log::Info("No other vehicles left to remove. Quitting.");
        NothingToDo(BoostCounters::kRemoveUses);
        EndBoost();
        return;
    }
    int p = -1;
    while (true)
    {
        const int r = engine::Random::Range(0, int(m_BlocksToRemove.size()));
        p = m_BlocksToRemove[std::size_t(r)];
        if (takeable(p))
            break;
        engine::Log::Info("Player picked. Retrying.");
    }
    Block& vehicle = *board->blocks[std::size_t(p)];
    board->Insert(vehicle, 0);
    const auto slot = std::find(m_BlocksToRemove.begin(), m_BlocksToRemove.end(), p);
    EndKeyMove();
    RecordStep({PlayStep::Kind::Removal, p, 0, 0, int(slot - m_BlocksToRemove.begin())});
    m_BlocksToRemove.erase(std::remove(m_BlocksToRemove.begin(), m_BlocksToRemove.end(), p),
                           m_BlocksToRemove.end());
    // The vehicle stays in the list but is out of play at once: no finger may pick it up while
    // it vanishes, or its drop would write it back into the grid.
    SetEnabledColliders(vehicle.gameObject(), false);
    BlockFXController* fx = vehicle.m_BlockFXController;
    if (fx && fx->m_Animator)
        fx->Disappear();
    else
    {
        if (fx)
            fx->Disappear();
        vehicle.gameObject().SetActive(false);
    }
    ++m_MovesTaken;
    RefreshHUD();
    EndBoost();
}

void GameController::EndRunningBoost()
{
    const bool running = _solverMove;
    _solverMove = false;
    solver.reset();
    if (running)
        EndBoost();
}

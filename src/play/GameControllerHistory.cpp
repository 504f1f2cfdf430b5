// Taking play back and forth: the undo history of counted steps, redo, restart, and the
// keyboard's one-cell slides. The counters only ever grow within a level: an undo costs nothing
// but gives nothing back, so the stars keep rating every move the player made.
#include "play/GameController.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "play/Block.h"
#include "play/BlockFXController.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "solver/GridRules.h"
#include "ui/UIController.h"

#include <algorithm>

namespace
{
// A vehicle sent back or forth by undo, redo or a key glides there in this time.
constexpr float GLIDE_SECONDS = 0.12f;

int& AxisCell(Block& block)
{
    return block.isHorizontal ? block.column : block.row;
}

void RefreshHUD()
{
    if (UIController* ui = UIController::instance())
        ui->UpdateHUDValues(false);
}

void ShowSpeedStreaks(Block& block)
{
    if (!block.player)
        return;
    const auto& children = block.gameObject().children();
    if (children.size() >= 2)
        children[1]->SetActive(true);
}
} // namespace

bool GameController::PlayIsFree() const
{
    return board && board->gameObject().activeSelf() && !touchedBlock && !_solverMove;
}

bool GameController::canUndo() const
{
    return !m_History.empty();
}

bool GameController::canRedo() const
{
    return !m_Undone.empty();
}

int GameController::IndexOf(const Block& block) const
{
    if (!board)
        return -1;
    const auto it = std::find(board->blocks.begin(), board->blocks.end(), &block);
    return it == board->blocks.end() ? -1 : int(it - board->blocks.begin());
}

void GameController::RecordStep(const PlayStep& step)
{
    m_History.push_back(step);
    const bool hadRedo = !m_Undone.empty();
    m_Undone.clear();
    if (m_History.size() == 1 || hadRedo)
        HistoryChanged.Raise();
}

void GameController::PlaceAt(Block& block, int cell)
{
    engine::Tween::Cancel(block.gameObject(), /*complete=*/true);
    board->Insert(block, 0);
    AxisCell(block) = cell;
    board->Insert(block, -1);
    engine::Tween::MoveLocal(block.gameObject(), Board::GetWorldPosition(block), GLIDE_SECONDS)
        .SetEase(engine::EaseType::easeOutQuad);
}

void GameController::TakeOut(Block& block)
{
    board->Insert(block, 0);
    for (engine::Collider2D* collider : block.gameObject().GetComponents<engine::Collider2D>())
        collider->SetEnabled(false);
    BlockFXController* fx = block.m_BlockFXController;
    if (fx && fx->m_Animator)
        fx->Disappear();
    else
        block.gameObject().SetActive(false);
}

void GameController::BringBack(Block& block)
{
    // The vanishing animation may still be running, or have left the vehicle shrunk and clear:
    // it is stopped and the vehicle shown whole again.
    if (BlockFXController* fx = block.m_BlockFXController)
    {
        fx->DisableAnimator();
        fx->InitialiseOtherSprites();
    }
    engine::GameObject& object = block.gameObject();
    object.SetActive(true);
    object.transform().localScale = glm::vec3(1.0f);
    object.transform().localPosition = Board::GetWorldPosition(block);
    if (auto* body = object.GetComponent<engine::SpriteRenderer>())
        body->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    for (engine::Collider2D* collider : object.GetComponents<engine::Collider2D>())
        collider->SetEnabled(true);
    board->Insert(block, -1);
}

bool GameController::Undo()
{
    if (!PlayIsFree())
        return false;
    EndKeyMove();
    // A keyboard move that came back to where it started is no step to take back.
    while (!m_History.empty() && m_History.back().kind == PlayStep::Kind::Slide &&
           m_History.back().from == m_History.back().to)
        m_History.pop_back();
    if (m_History.empty())
    {
        HistoryChanged.Raise();
        return false;
    }
    const PlayStep step = m_History.back();
    Block* block = board->blocks.at(std::size_t(step.index));
    if (step.kind == PlayStep::Kind::Slide)
        PlaceAt(*block, step.from);
    else
    {
        BringBack(*block);
        const std::size_t slot = std::min(std::size_t(step.removeSlot), m_BlocksToRemove.size());
        m_BlocksToRemove.insert(m_BlocksToRemove.begin() + std::ptrdiff_t(slot), step.index);
    }
    m_History.pop_back();
    m_Undone.push_back(step);
    if (m_ExitGuide)
        m_ExitGuide->HideExitGuides();
    engine::Log::Info("Undo. Total moves = " + std::to_string(m_MovesTaken) + "/" +
                      std::to_string(m_MinimumMoves));
    HistoryChanged.Raise();
    return true;
}

bool GameController::Redo()
{
    if (!PlayIsFree() || m_Undone.empty())
        return false;
    EndKeyMove();
    const PlayStep step = m_Undone.back();
    Block* block = board->blocks.at(std::size_t(step.index));
    if (step.kind == PlayStep::Kind::Slide)
        PlaceAt(*block, step.to);
    else
    {
        TakeOut(*block);
        m_BlocksToRemove.erase(std::remove(m_BlocksToRemove.begin(), m_BlocksToRemove.end(), step.index),
                               m_BlocksToRemove.end());
    }
    m_Undone.pop_back();
    m_History.push_back(step);
    engine::Log::Info("Redo. Total moves = " + std::to_string(m_MovesTaken) + "/" +
                      std::to_string(m_MinimumMoves));
    HistoryChanged.Raise();
    return true;
}

bool GameController::RestartLevel()
{
    if (_solverMove || !board || currentLevel < 1)
        return false;
    engine::Log::Info("Restart.");
    LoadLevel(Difficult(m_CurrentLevel[0]), m_CurrentLevel[1], m_CurrentLevel[2], false);
    RefreshHUD();
    return true;
}

void GameController::KeyMove(Block& block, int cells)
{
    const int index = IndexOf(block);
    const int from = AxisCell(block);
    PlaceAt(block, from + cells);
    ShowSpeedStreaks(block);
    if (m_ExitGuide)
        m_ExitGuide->HideExitGuides();
    if (m_AudioController)
        m_AudioController->PlaySFXByName("move_car");
    if (m_KeyMove.get() == &block && !m_History.empty() && m_History.back().index == index &&
        m_History.back().kind == PlayStep::Kind::Slide)
    {
        // The same vehicle again: the move goes on, as a drag over several cells would.
        m_History.back().to = AxisCell(block);
        return;
    }
    ++moves;
    OnMove.Raise(currentDiff, currentStage, currentLevel, moves);
    ++m_MovesTaken;
    RefreshHUD();
    engine::Log::Info("Move taken. Total moves = " + std::to_string(m_MovesTaken) + "/" +
                      std::to_string(m_MinimumMoves));
    RecordStep({PlayStep::Kind::Slide, index, from, AxisCell(block), 0});
    m_KeyMove = &block;
}

bool GameController::KeySlide(Block& block, Directions direction)
{
    if (!PlayIsFree() || IndexOf(block) < 0 || !block.gameObject().activeSelf() ||
        !board->canMove(block, direction))
        return false;
    const bool forward = direction == Directions::RIGHT || direction == Directions::DOWN;
    KeyMove(block, forward ? 1 : -1);
    return true;
}

bool GameController::DriveOut()
{
    Block* car = PlayerBlock();
    if (!PlayIsFree() || !car || !GridRules::PathClear(board->cells, *car))
        return false;
    const int distance = Globals::BOARD_SIZE - car->length - car->column;
    if (distance <= 0)
        return false;
    // The move goes on from the car's last key slide, if that was the car's.
    KeyMove(*car, distance);
    return true;
}

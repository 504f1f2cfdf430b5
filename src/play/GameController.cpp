#include "play/GameController.h"

#include "ads/AdsManager.h"
#include "analytics/EngagementController.h"
#include "audio/AudioController.h"
#include "common/Catalogue.h"
#include "common/LevelAddress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "play/Block.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "play/TouchController.h"
#include "progress/PuzzlesLoader.h"
#include "progress/SaveLoad.h"
#include "progress/SkinManager.h"
#include "ui/ScrollviewController.h"
#include "ui/UIController.h"

#include <cstdio>

namespace
{
// How positions appear in the log: "(x, y, z)" with two decimals.
std::string Format(glm::vec3 v)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

constexpr float SNAP_SECONDS = 0.15f;
constexpr float HELD_GREY = 0.5f;

// The object whose collider lies under the world point (the topmost one), or null.
engine::GameObject* ObjectAt(glm::vec3 worldPoint)
{
    // A ray of zero length: whatever lies at the point itself.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({worldPoint.x, worldPoint.y}, {0.0f, 0.0f}, 0.0f);
    return hit ? &hit.collider->gameObject() : nullptr;
}

// Tints the vehicle's body grey (HELD_GREY while held, 1 for white), opaque.
void Tint(Block& block, float grey)
{
    if (auto* body = block.gameObject().GetComponent<engine::SpriteRenderer>())
        body->color = engine::Color(grey, grey, grey, 1.0f);
}

engine::Routine WaitForTouches(std::function<void()> subscribe)
{
    engine::Log::Info("Waiting for the TouchController to Initialize.");
    while (!TouchController::instance())
        co_await engine::WaitFrames(1);
    subscribe();
    engine::Log::Info("Touch Controller Initialized; TouchEvent registered.");
}
} // namespace

void GameController::Awake()
{
    m_LootChestStarTotal = 0;
    m_CurrentLevel = {0, 1, 1};
    SaveLoad::LoadProgress();
    StartRoutine(WaitForTouches([this] { SubscribeTouches(); }));
    // A rewarded video closing pays its reward: the coins of a coin offer or the pending boost.
    if (AdsManager* ads = AdsManager::instance())
        m_RewardedSubscription =
            ads->RewardedVideoClosedEvent.Subscribe([this](bool finished) { AfterRewardedFinish(finished); });
    EngagementController::EnableReviewRequest();
}

void GameController::SubscribeTouches()
{
    m_TouchSubscription = TouchController::instance()->touchEvent.Subscribe(
        [this](int index, TouchType type, glm::vec3 position) { TouchEvent(index, type, position); });
}

void GameController::OnDestroy()
{
    m_TouchSubscription.Reset();
    m_RewardedSubscription.Reset();
}

void GameController::Update()
{
    if (!TouchController::m_BoardCovered)
        levelTimer += engine::Time::deltaTime;
}

int GameController::GetBoardNumber(Difficult diff, int stage, int level)
{
    return CatalogueIndex(int(diff), stage, level);
}

void GameController::LoadLevel(Difficult difficult, int stage, int level, bool solved_)
{
    EndRunningBoost();
    m_CurrentLevel = {int(difficult), stage, level};
    engine::Log::Info("m_CurrentLevel = " + std::to_string(int(difficult)) + " " + std::to_string(stage) +
                      " " + std::to_string(level));
    nextLevel = LevelAddress{difficult, stage, level}.GlobalNumber();
    engine::Log::Info("nextLevel: " + std::to_string(nextLevel));
    engine::Log::Info("playLevel: " + std::to_string(nextLevel));

    if (LevelStart.count() > 0)
        LevelStart.Raise(difficult, stage, level, solved_);

    // The level's record is looked up once, here; the board lays out what it is handed.
    const int n = GetBoardNumber(difficult, stage, level);
    std::string missing;
    const PuzzlesLoader::Puzzle* record = PuzzlesLoader::TryGetPuzzle(n, &missing);
    // A drag in progress belongs to the vehicles about to be destroyed: its Ended must not snap
    // an old vehicle into the new grid.
    touchedBlock = nullptr;
    if (board)
    {
        board->gameObject().SetActive(true);
        if (!record)
            engine::Log::Error("Board: " + missing);
        board->PopulateBoard(n, record, solved_);
    }

    currentDiff = difficult;
    currentStage = stage;
    currentLevel = level;
    engine::Log::Info("currentDiff: " + std::string(DifficultName(difficult)));
    engine::Log::Info("currentStage: " + std::to_string(stage));
    engine::Log::Info("currentLevel: " + std::to_string(level));

    m_MovesTaken = 0;
    m_MinimumMoves = record ? record->minmove : 0;
    solved = solved_;
    moves = 0;
    levelTimer = 0.0f;

    m_History.clear();
    m_Undone.clear();
    m_KeyMove = nullptr;
    HistoryChanged.Raise();

    m_BlocksToRemove.clear();
    if (board)
        for (std::size_t i = 0; i < board->blocks.size(); ++i)
            m_BlocksToRemove.push_back(int(i));

    if (m_ExitGuide)
        m_ExitGuide->HideExitGuides();
}

void GameController::NextLevel()
{
    if (m_AudioController)
        m_AudioController->PlayBGMByName(m_BGMName);
    if (ScrollviewController::m_StartFromLevelSelect)
    {
        const LevelAddress next =
            LevelAddress{Difficult(m_CurrentLevel[0]), m_CurrentLevel[1], m_CurrentLevel[2]}.Next();
        LoadLevel(next.difficulty, next.stage, next.level, false);
    }
    else
    {
        const std::vector<int> next = SaveLoad::GetLastNextLevel();
        LoadLevel(Difficult(next[0]), next[1], next[2], false);
    }
    if (skinManager)
        skinManager->changeSkin(int(currentDiff));
}

void GameController::ReplayLevel()
{
    if (m_AudioController)
        m_AudioController->PlayBGMByName(m_BGMName);
    engine::Log::Info("m_CurrentLevel = " + std::to_string(m_CurrentLevel[0]) + " " +
                      std::to_string(m_CurrentLevel[1]) + " " + std::to_string(m_CurrentLevel[2]));
    LoadLevel(Difficult(m_CurrentLevel[0]), m_CurrentLevel[1], m_CurrentLevel[2], false);
    if (skinManager)
        skinManager->changeSkin(int(currentDiff));
}

void GameController::Refresh()
{
    if (ScrollviewController::m_StartFromLevelSelect)
    {
        LoadLevel(Difficult(m_CurrentLevel[0]), m_CurrentLevel[1], m_CurrentLevel[2], false);
        return;
    }
    std::vector<int> next = SaveLoad::GetLastNextLevel();
    if (nextLevel == 1)
        next = {int(Difficult::Easy), 1, 1};
    LoadLevel(Difficult(next[0]), next[1], next[2], false);
}

void GameController::GameWin()
{
    // The car touches the exit while the finger still drives it: that slide is the level's last
    // move, so it is finished and counted before the win is announced. Left to the finger's
    // later Ended, the win would be reported one move short of what the player made.
    if (touchedBlock && touchedBlock->player)
        TouchEvent(0, TouchType::Ended, glm::vec3(0.0f));
    if (board)
        board->gameObject().SetActive(false);
    if (LevelComplete.count() > 0)
        LevelComplete.Raise(currentDiff, currentStage, currentLevel, moves);
    SaveLoad::UpdateProgress(int(currentDiff), currentStage, currentLevel);
    engine::Log::Info(std::string(DifficultName(currentDiff)) + ";" + std::to_string(currentStage) + ";" +
                      std::to_string(currentLevel));
}

void GameController::TouchEvent(int /*touchIndex*/, TouchType touchType, glm::vec3 position)
{
    if (!board)
        return;
    switch (touchType)
    {
    case TouchType::Began:
    {
        engine::GameObject* hit = ObjectAt(position);
        if (hit && hit->layer() == VEHICLE_LAYER && !_solverMove)
        {
            Block* block = hit->GetComponent<Block>();
            if (!block)
                return;
            touchedBlock = block;
            // Taken again while it still snaps home: the snap ends first, or it would pull the
            // vehicle away from the finger for the rest of its 0.15 s.
            engine::Tween::Cancel(touchedBlock->gameObject(), /*complete=*/true);
            moveRange = board->GetMoveRange(*touchedBlock);
            m_OldBlockPos = Board::GetWorldPosition(*touchedBlock);
            const glm::vec3 local = board->transform().InverseTransformPoint(position);
            const glm::vec3 centre = touchedBlock->transform().localPosition;
            m_GrabOffset = touchedBlock->isHorizontal ? local.x - centre.x : local.y - centre.y;
            EndKeyMove();
            Tint(*touchedBlock, HELD_GREY);
        }
        break;
    }
    case TouchType::Moved:
    {
        if (m_ExitGuide)
            m_ExitGuide->HideExitGuides();
        if (!touchedBlock)
            return;
        m_OldBlockPos = Board::GetWorldPosition(*touchedBlock);
        // The finger is compared with positions relative to the board, so it has to be taken
        // into the board's own space first: the board is scaled to the screen, and a world
        // point used as it is would leave the vehicle lagging behind the finger.
        glm::vec3 local = board->transform().InverseTransformPoint(position);
        // Where the vehicle's centre would be if it kept the place it was taken by.
        (touchedBlock->isHorizontal ? local.x : local.y) -= m_GrabOffset;
        const glm::vec3 current = touchedBlock->transform().localPosition;
        glm::vec3 target{current.x, current.y, 0.0f};
        if (touchedBlock->isHorizontal)
        {
            if (local.x > moveRange[1])
                target.x = moveRange[1];
            else if (local.x < moveRange[0])
                target.x = moveRange[0];
            else
                target.x = local.x;
        }
        else
        {
            if (local.y > moveRange[0])
                target.y = moveRange[0];
            else if (local.y < moveRange[1])
                target.y = moveRange[1];
            else
                target.y = local.y;
        }
        touchedBlock->transform().localPosition = target;
        if (touchedBlock->player)
        {
            const auto& children = touchedBlock->gameObject().children();
            if (children.size() >= 2)
                children[1]->SetActive(true);
        }
        break;
    }
    case TouchType::Ended:
    {
        if (!touchedBlock)
            return;
        const int oldCell = touchedBlock->isHorizontal ? touchedBlock->column : touchedBlock->row;
        if (board->MoveBlock(*touchedBlock))
        {
            RecordStep({PlayStep::Kind::Slide, IndexOf(*touchedBlock), oldCell,
                        touchedBlock->isHorizontal ? touchedBlock->column : touchedBlock->row, 0});
            if (m_AudioController)
                m_AudioController->PlaySFXByName("move_car");
            ++moves;
            OnMove.Raise(currentDiff, currentStage, currentLevel, moves);
        }
        const glm::vec3 home = Board::GetWorldPosition(*touchedBlock);
        engine::Tween::MoveLocal(touchedBlock->gameObject(), home, SNAP_SECONDS)
            .SetEase(engine::EaseType::easeInQuad);
        Tint(*touchedBlock, 1.0f);
        engine::Log::Info("Oldpos/newpos = " + Format(m_OldBlockPos) + "/" + Format(home));
        if (home != m_OldBlockPos)
        {
            ++m_MovesTaken;
            if (UIController* ui = UIController::instance())
                ui->UpdateHUDValues(false);
            engine::Log::Info("Move taken. Total moves = " + std::to_string(m_MovesTaken) + "/" +
                              std::to_string(m_MinimumMoves));
        }
        touchedBlock = nullptr;
        break;
    }
    }
}

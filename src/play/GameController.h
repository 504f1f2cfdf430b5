#pragma once
// Plays one level at a time: loads a catalogue puzzle into the board, turns the touch
// controller's drags into vehicle moves with snapping, counts moves, times the level, detects
// the win through the exit trigger, records progress and announces all of it through events.
// The hint boosts that also act on the board are operations of this class too.

#include "common/Globals.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "shell/Singleton.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

class Board;
class Block;
class ExitGuide;
class SkinManager;
class ShopMenu;
class AudioController;
class Solver;

class GameController : public Singleton<GameController>
{
public:
    // Raised when a level is loaded, before its board is laid out.
    static inline engine::Event<Difficult, int, int, bool> LevelStart;
    // Global number of the level in play: difficulty x 4000 + (stage - 1) x 100 + level.
    static inline int nextLevel = 0;
    // Seconds since the level was loaded; grows every frame.
    static inline float levelTimer = 0.0f;
    // Moves shown in the HUD and rated by the win popup (manual, automatic and removals).
    static inline int m_MovesTaken = 0;
    // The loaded puzzle's par.
    static inline int m_MinimumMoves = 0;
    static inline float m_ThreeStarThreshold = 1.35f;
    static inline float m_TwoStarThreshold = 1.8f;

    Board* board = nullptr;
    engine::Event<Difficult, int, int, int> LevelComplete;
    // Raised after each manual move that changed a vehicle's cell.
    engine::Event<Difficult, int, int, int> OnMove;
    int currentLevel = -1;
    int currentStage = -1;
    Difficult currentDiff = Difficult::Easy;
    // Manual moves that changed a cell since the load.
    int moves = 0;
    glm::vec3 m_OldBlockPos{0.0f};
    std::vector<int> m_CurrentLevel{0, 1, 1};
    ExitGuide* m_ExitGuide = nullptr;
    SkinManager* skinManager = nullptr;
    ShopMenu* m_ShopMenu = nullptr;
    int m_LootChestStarTotal = 0;
    AudioController* m_AudioController = nullptr;
    std::string m_BGMName;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void LoadLevel(Difficult difficult, int stage, int level, bool solved);
    // Puzzle number of a level address: stage x 600 + diff x 100 + level - 600.
    static int GetBoardNumber(Difficult diff, int stage, int level);
    void NextLevel();
    void ReplayLevel();
    void Refresh();
    void GameWin();

    // Read access for the boosts and the tests.
    Block* heldBlock() const { return touchedBlock.get(); }
    bool solverMoveRunning() const { return _solverMove; }
    void SetSolverMove(bool running) { _solverMove = running; }
    std::vector<int>& blocksToRemove() { return m_BlocksToRemove; }

    // --- Undo, redo, restart and keyboard moves (GameControllerHistory.cpp) ---
    // One counted step of play that can be taken back: a slide of vehicle `index` (list
    // position) from cell `from` to cell `to` along its axis, or the remove boost taking it.
    struct PlayStep
    {
        enum class Kind
        {
            Slide,
            Removal
        };
        Kind kind = Kind::Slide;
        int index = 0;
        int from = 0;
        int to = 0;
        // Removal: where the vehicle stood in m_BlocksToRemove, so an undo puts it back there.
        int removeSlot = 0;
    };
    // Raised whenever undo or redo become possible or impossible (the HUD greys its buttons).
    engine::Event<> HistoryChanged;

    // Steps back one counted step: the vehicle slides back, a removed vehicle returns. The move
    // counters are never lowered, so the stars still rate every move made. False (nothing done)
    // when there is nothing to undo or while play is busy (a vehicle held, an automatic move).
    bool Undo();
    // Plays the last undone step again; false when there is none (any new step drops them).
    bool Redo();
    // Lays the level out again with both counters and the timer at zero, as a replay does;
    // false (nothing done) while an automatic move runs or no level is loaded.
    bool RestartLevel();
    bool canUndo() const;
    bool canRedo() const;
    const std::vector<PlayStep>& history() const { return m_History; }

    // Slides the vehicle one cell (keyboard play). Consecutive slides of the same vehicle are
    // one move, as one drag over several cells is; EndKeyMove closes it. False when the cell
    // is taken, off the board, or play is busy.
    bool KeySlide(Block& block, Directions direction);
    // Drives the player's car out when nothing stands between it and the exit; false otherwise.
    bool DriveOut();
    // The next key slide starts a new move.
    void EndKeyMove() { m_KeyMove = nullptr; }
    // True while no vehicle is held, no automatic move runs and the board is in play.
    bool PlayIsFree() const;

    // --- The hint boosts (GameControllerBoosts.cpp) ---
    // The grant: pays the coins of a rewarded video watched for them, otherwise runs the boost
    // in UIController::m_HintType. Nothing when `finished` is false.
    void AfterRewardedFinish(bool finished);
    void SolveBoard();
    // Plays the solution's next (merged) move as a slide, up to HINT_MOVES per use.
    void NextAutoMove(std::shared_ptr<Solver> solver);
    // Flashes the vehicle of the solution's next move.
    void HighlightNextMove(std::shared_ptr<Solver> solver);

private:
    // --- The hint boosts (GameControllerBoosts.cpp) ---
    void AddCurrency(int amount);
    void RemoveBlock();
    // The first vehicle of the board's list that is the player's car, or null.
    Block* PlayerBlock() const;
    // A boost found nothing to do: its token (if one was spent) goes back under prefsKey and the
    // exit guides point the way out.
    void NothingToDo(const char* prefsKey);
    // Adds the use back when the boost was paid with a token.
    void GiveTokenBack(const char* prefsKey);
    // A level load ends an automatic move chain that is still running.
    void EndRunningBoost();

private:
    // The drag cycle; `position` is the touch point in world units.
    void TouchEvent(int touchIndex, TouchType touchType, glm::vec3 position);
    void SubscribeTouches();

    // Reads as null once the vehicle is destroyed by the next layout.
    engine::Ref<Block> touchedBlock;
    std::array<float, 2> moveRange{0.0f, 0.0f};
    bool solved = false;
    std::shared_ptr<Solver> solver;
    bool _solverMove = false;
    std::vector<int> m_BlocksToRemove;

    // Records a new counted step; the undone steps can no longer be redone.
    void RecordStep(const PlayStep& step);
    // Puts the vehicle of a slide at `cell` along its axis and glides it there.
    void PlaceAt(Block& block, int cell);
    void TakeOut(Block& block);
    void BringBack(Block& block);
    // Moves the vehicle by `cells` along its axis as one keyboard move (no checks).
    void KeyMove(Block& block, int cells);
    int IndexOf(const Block& block) const;

    // Distance along the vehicle's axis, in the board's units, from its centre to the finger at
    // pick-up: kept through the drag so the vehicle moves only as far as the finger does.
    float m_GrabOffset = 0.0f;
    std::vector<PlayStep> m_History;
    std::vector<PlayStep> m_Undone;
    // The vehicle whose keyboard move is still open (later slides extend it), or null.
    engine::Ref<Block> m_KeyMove;

    engine::Subscription m_TouchSubscription;
    engine::Subscription m_RewardedSubscription;
};

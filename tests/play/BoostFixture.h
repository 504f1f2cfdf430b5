#pragma once
// The play field of the Game scene with the screen controller's three boost buttons and the
// currency controller beside it, for the tests of the boosts and of the buttons' rules.

#include "PlayFixtures.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "play/GameController.h"
#include "progress/BoostCounters.h"
#include "progress/CurrencyController.h"
#include "scenes/GameScene.h"
#include "shell/InstanceController.h"
#include "solver/SolverBoard.h"
#include "ui/UIController.h"

#include <memory>
#include <string>
#include <vector>

namespace boosttest
{
constexpr float FRAME = 1.0f / 60.0f;
inline const char* const SOLVE = BoostCounters::kSolverUses;
inline const char* const HIGHLIGHT = BoostCounters::kHighlightUses;
inline const char* const REMOVE = BoostCounters::kRemoveUses;

// Analytics events as they reach the sink: name and parameters.
struct CapturedEvent
{
    std::string name;
    AnalyticsParams parameters;
};

class CapturingSink : public IAnalyticsEventSink
{
public:
    void Send(const std::string& eventName, const AnalyticsParams& parameters) override
    {
        events.push_back({eventName, parameters});
    }
    std::vector<CapturedEvent> events;
};

// Records 1.. are the given boards, record 0 mirrors record 1 as the real catalogue does.
inline std::vector<PuzzlesLoader::Puzzle> Catalogue(const std::vector<std::string>& boards)
{
    std::vector<PuzzlesLoader::Puzzle> records;
    for (const std::string& board : boards)
        records.push_back({1, 0, board, "", int(records.size()) + 1});
    records.insert(records.begin(), records.front());
    return records;
}

// The levels of Easy stage 1 the tests play (level n lays out board n).
enum Level
{
    // Five merged moves clear the way: vehicle 2 down 1, again down 1 (the first one-cell move
    // out of the start is never merged), vehicle 3 right 1, vehicle 4 down 3, vehicle 5 up 2.
    FIVE_MOVES = 1,
    // The car's way out is free already.
    CLEAR = 2,
    // The car and one vehicle in its way; one move clears it.
    PAIR = 3,
    // A truck lies across the exit row: no solution.
    UNSOLVABLE = 4,
    // Two one-cell moves of two vehicles, the later one in the list moving first.
    TWO_VEHICLES = 5,
};

inline std::vector<std::string> Boards()
{
    return {
        "0,2,1,1,2 2,1,0,0,3 3,4,1,0,2 3,0,0,0,3 5,2,0,0,2",
        "2,2,1,1,2 0,0,0,0,3",
        "0,2,1,1,2 5,2,0,0,2",
        "0,2,1,1,2 3,2,1,0,3",
        "0,2,1,1,2 2,1,0,0,2 2,0,1,0,2 2,3,0,0,2 0,0,1,0,2",
    };
}

struct BoostTest : playtest::EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        playtest::UseCatalogue(Catalogue(Boards()));
        m_input = std::make_unique<engine::InputSystem>();
        engine::Runtime::Get().AddSystem(m_input.get());
        sink = std::make_shared<CapturingSink>();
        AnalyticsController::SetEventSink(sink);
        UIController::m_BuyCurrencyViaAdClicked = false;
        UIController::m_BuyCurrencyViaAdAmount = 50;

        engine::GameObject& registry = scene().CreateObject("InstanceController");
        registry.AddComponent<InstanceController>();
        ads = &registry.CreateChild("AdsManager").AddComponent<AdsManager>();
        field = BuildPlayField(scene(), registry);
        currency = &registry.CreateChild("CurrencyController").AddComponent<CurrencyController>();
        ui = &registry.CreateChild("UIController").AddComponent<UIController>();
        engine::GameObject& buttons = scene().CreateObject("Boosts");
        ui->hintButton = &AddButton(buttons, "Solve", ui->solverUseCounterText, ui->m_HintShopButton);
        ui->m_HighlightButton =
            &AddButton(buttons, "Highlight", ui->m_HighlightUseCounterText, ui->m_HighlightShopButton);
        ui->m_RemoveButton =
            &AddButton(buttons, "Remove", ui->m_RemoveUseCounterText, ui->m_RemoveShopButton);
        Frame(2); // Start (the first grant), and the game controller finds the touch controller
    }
    void TearDown() override
    {
        AnalyticsController::SetEventSink(nullptr);
        m_input.reset();
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    static engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                                     engine::Text*& counter, engine::GameObject*& shop)
    {
        engine::GameObject& object = parent.CreateChild(name);
        counter = &object.CreateChild("Counter").AddComponent<engine::Text>();
        shop = &object.CreateChild("Shop");
        return object.AddComponent<engine::Button>();
    }

    GameController& game() { return *field.gameController; }
    Board& board() { return *field.board; }
    Block& vehicle(int id) { return *board().blocks.at(std::size_t(id - 1)); }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Get().Step(FRAME);
    }
    void Seconds(float s) { Frame(int(s / FRAME + 0.5f)); }

    void Load(int level)
    {
        game().LoadLevel(Difficult::Easy, 1, level, false);
        Frame();
    }
    // A rewarded video counts as ready once advertising has started.
    void SetRewardedReady(bool ready) { ads->CanUseAppodeal = ready; }
    void SetUses(const char* key, int uses) { engine::PlayerPrefs::SetInt(key, uses); }
    int Uses(const char* key) { return engine::PlayerPrefs::GetInt(key, 0); }

    std::vector<bool> Interactable() const
    {
        return {ui->hintButton->interactable(), ui->m_HighlightButton->interactable(),
                ui->m_RemoveButton->interactable()};
    }
    bool PathClear() { return SolverBoard(board().Model()).isCompleted(); }

    PlayField field;
    UIController* ui = nullptr;
    CurrencyController* currency = nullptr;
    AdsManager* ads = nullptr;
    std::shared_ptr<CapturingSink> sink;
    std::unique_ptr<engine::InputSystem> m_input;
};
} // namespace boosttest

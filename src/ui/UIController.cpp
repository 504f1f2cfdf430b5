#include "ui/UIController.h"

#include "analytics/AnalyticsController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "play/GameController.h"
#include "progress/BoostCounters.h"

namespace
{
bool g_rewardedReady = false;
std::string g_hintShowFrom;
} // namespace

namespace BoostLaterSystems
{
bool IsRewardedReady()
{
    return g_rewardedReady;
}

void SetRewardedReady(bool ready)
{
    g_rewardedReady = ready;
}

void GALogEvent(const std::string& eventName, const std::string& parameterName,
                const std::string& parameterValue)
{
    engine::Log::Info("[FirebaseController] [Event] " + eventName);
    AnalyticsParams parameters;
    if (!parameterName.empty())
        parameters[parameterName] = parameterValue;
    AnalyticsController::sendEvent(eventName, parameters);
}

std::string& hintShowFrom()
{
    return g_hintShowFrom;
}

void HintShowRewarded(int, int, int) {}
} // namespace BoostLaterSystems

void UIController::Start()
{
    BoostCounters::GrantFirstBoosts();
}

bool UIController::BoostAvailable(const char* prefsKey)
{
    return BoostLaterSystems::IsRewardedReady() || engine::PlayerPrefs::GetInt(prefsKey, 0) > 0;
}

std::array<std::pair<engine::Button*, const char*>, 3> UIController::ButtonsAndKeys() const
{
    return {{{hintButton, BoostCounters::kSolverUses},
             {m_HighlightButton, BoostCounters::kHighlightUses},
             {m_RemoveButton, BoostCounters::kRemoveUses}}};
}

void UIController::FixedUpdate()
{
    if (m_BoostIsActive)
        return;
    for (const auto& [button, key] : ButtonsAndKeys())
        if (button && BoostAvailable(key))
            button->SetInteractable(true);
}

void UIController::HintButtonClick()
{
    UseBoost(HintTypes::Solve, BoostCounters::kSolverUses, "solver_use_token");
}

void UIController::HighlightHintButtonClick()
{
    UseBoost(HintTypes::Highlight, BoostCounters::kHighlightUses, "highlight_use_token");
}

void UIController::RemoveHintButtonClick()
{
    UseBoost(HintTypes::Remove, BoostCounters::kRemoveUses, "remove_use_token");
}

void UIController::UseBoost(HintTypes type, const char* prefsKey, const char* token)
{
    m_HintType = type;
    m_HintUsesUpdated = false;
    BoostLaterSystems::hintShowFrom() = "ButtonClick";
    SetBoostInteractState(false);

    bool spent = false;
    if (engine::PlayerPrefs::HasKey(prefsKey))
    {
        const int uses = engine::PlayerPrefs::GetInt(prefsKey, 0);
        if (uses > 0)
        {
            m_HintUsesUpdated = true;
            engine::PlayerPrefs::SetInt(prefsKey, uses - 1);
            spent = true;
            if (GameController* game = GameController::instance())
                game->AfterRewardedFinish(true);
            else
                engine::Log::Error("[UIController] A boost was used with no game controller in the scene.");
        }
    }
    BoostLaterSystems::GALogEvent("used_hint", spent ? "hint_purchase_type" : "", spent ? token : "");
}

void UIController::HintActivate()
{
    // Nothing is paid here, so nothing may be given back, whatever an earlier boost left behind.
    m_HintUsesUpdated = false;
    if (GameController* game = GameController::instance())
        game->AfterRewardedFinish(true);
}

void UIController::SetBoostInteractState(bool state)
{
    m_BoostIsActive = !state;
    for (const auto& [button, key] : ButtonsAndKeys())
        if (button)
            button->SetInteractable(state && BoostAvailable(key));
    engine::Log::Info(std::string("SetBoostInteractState(") + (state ? "True" : "False") + ") CALLED.");
}

void UIController::UpdateHintButtonInteractability()
{
    UpdateAnyHintButtonInteractability(BoostCounters::kSolverUses, hintButton, solverUseCounterText,
                                       m_HintShopButton);
    UpdateAnyHintButtonInteractability(BoostCounters::kHighlightUses, m_HighlightButton,
                                       m_HighlightUseCounterText, m_HighlightShopButton);
    UpdateAnyHintButtonInteractability(BoostCounters::kRemoveUses, m_RemoveButton, m_RemoveUseCounterText,
                                       m_RemoveShopButton);
}

void UIController::UpdateAnyHintButtonInteractability(const char* prefsKey, engine::Button* /*boostButton*/,
                                                      engine::Text* hintCounterText,
                                                      engine::GameObject* shopButton)
{
    const int uses = engine::PlayerPrefs::GetInt(prefsKey, 0);
    if (uses <= 0)
    {
        if (shopButton)
            shopButton->SetActive(true);
    }
    else
    {
        if (hintCounterText)
            hintCounterText->SetText(std::to_string(uses));
        if (shopButton)
            shopButton->SetActive(false);
    }
    engine::Log::Info(std::string(prefsKey) + "Solver Uses in UI: " + std::to_string(uses));
}

void UIController::RewardedVideoClosed()
{
    UpdateHintButtonInteractability();
}

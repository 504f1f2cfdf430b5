#include "ui/UIController.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsController.h"
#include "analytics/FirebaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "play/GameController.h"
#include "progress/BoostCounters.h"
#include "progress/SaveLoad.h"

void UIController::Start()
{
    if (AdsManager* ads = AdsManager::instance())
        m_RewardedLoadedSubscription =
            ads->RewardedVideoLoadedEvent.Subscribe([this](bool) { SetBoostInteractState(true); });
    BoostCounters::GrantFirstBoosts();
}

void UIController::OnDestroy()
{
    m_RewardedLoadedSubscription.Reset();
}

bool UIController::BoostAvailable(const char* prefsKey)
{
    const AdsManager* ads = AdsManager::instance();
    return (ads && ads->IsRewardedReady()) || engine::PlayerPrefs::GetInt(prefsKey, 0) > 0;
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
    AnalyticsController::hintShowFrom = "ButtonClick";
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
    FirebaseController::Parameters parameters;
    if (spent)
        parameters.emplace_back("hint_purchase_type", token);
    FirebaseController::GALogEvent("used_hint", parameters);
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

void UIController::UpdateHUDValues(bool startup)
{
    if (m_MovesValueText)
        m_MovesValueText->SetText(startup ? "0" : std::to_string(GameController::m_MovesTaken));
    if (m_CurrencyValueText)
        m_CurrencyValueText->SetText(std::to_string(SaveLoad::Currency()));
}

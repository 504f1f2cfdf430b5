#pragma once
// The screen controller of the main scene. For now it holds the boost buttons' side of the
// hint boosts: the three click handlers, the token they spend, and the rules that enable and
// disable the buttons; the menus, fades and HUD join it later.

#include "common/Globals.h"
#include "shell/Singleton.h"

#include <array>
#include <string>
#include <utility>

namespace engine
{
class Button;
class GameObject;
class Text;
} // namespace engine

class UIController : public Singleton<UIController>
{
public:
    // The boost being granted.
    static inline HintTypes m_HintType = HintTypes::Solve;
    // True when the current boost was paid with a stored token, so that it can be given back.
    static inline bool m_HintUsesUpdated = false;
    // True while a rewarded video watched for coins is pending, and the coins it pays.
    static inline bool m_BuyCurrencyViaAdClicked = false;
    static inline int m_BuyCurrencyViaAdAmount = 50;

    // Scene settings: each boost's button, the text that shows its stock and the object laid
    // over the button that leads to the shop when the stock is empty. Missing ones are skipped.
    engine::Button* hintButton = nullptr;
    engine::Text* solverUseCounterText = nullptr;
    engine::GameObject* m_HintShopButton = nullptr;
    engine::Button* m_HighlightButton = nullptr;
    engine::Text* m_HighlightUseCounterText = nullptr;
    engine::GameObject* m_HighlightShopButton = nullptr;
    engine::Button* m_RemoveButton = nullptr;
    engine::Text* m_RemoveUseCounterText = nullptr;
    engine::GameObject* m_RemoveShopButton = nullptr;

    // The first grant of the three boost stocks (absent counters only).
    void Start() override;
    // Enables, never disables, the buttons whose boost is available while no boost runs.
    void FixedUpdate() override;

    void HintButtonClick();
    void HighlightHintButtonClick();
    void RemoveHintButtonClick();
    // Grants the boost in m_HintType at once, without spending a token.
    void HintActivate();
    // true: each button interactable when its boost is available; false: all three disabled.
    void SetBoostInteractState(bool state);
    // Refreshes the three counters and shop buttons.
    void UpdateHintButtonInteractability();
    void RewardedVideoClosed();

    bool boostIsActive() const { return m_BoostIsActive; }

private:
    // One click handler: the boost's type, its counter key and its analytics token.
    void UseBoost(HintTypes type, const char* prefsKey, const char* token);
    void UpdateAnyHintButtonInteractability(const char* prefsKey, engine::Button* boostButton,
                                            engine::Text* hintCounterText, engine::GameObject* shopButton);
    // A rewarded video is ready or the stock under prefsKey is above 0.
    static bool BoostAvailable(const char* prefsKey);
    std::array<std::pair<engine::Button*, const char*>, 3> ButtonsAndKeys() const;

    bool m_BoostIsActive = false;
};

// Operations of subsystems that arrive after the boosts (the ad manager, the analytics service
// controller, the shop), reached through their names. Until those exist they do the least that
// keeps the boosts honest: no video is ever ready, analytics events go to the local analytics
// sink, and the shop has no labels to refresh.
namespace BoostLaterSystems
{
// AdsManager.IsRewardedReady. There is no ad service yet, so no video is ready unless a test
// (or the ad manager, once it lands) says otherwise.
bool IsRewardedReady();
void SetRewardedReady(bool ready);
// The analytics service controller's event call: logged, then handed to the analytics sink.
// An empty parameter name sends the event without parameters.
void GALogEvent(const std::string& eventName, const std::string& parameterName = "",
                const std::string& parameterValue = "");
// AnalyticsController.hintShowFrom and the HintShowRewarded hook (which sends nothing).
std::string& hintShowFrom();
void HintShowRewarded(int diff, int stage, int level);
} // namespace BoostLaterSystems

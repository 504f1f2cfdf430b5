#pragma once
// The screen controller of the main scene. For now it holds the boost buttons' side of the
// hint boosts (the three click handlers, the token they spend, and the rules that enable and
// disable the buttons) and the HUD's move and coin counters; the menus and fades join it later.

#include "common/Globals.h"
#include "engine/core/Event.h"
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
    // Scene settings: the HUD's move counter and coin balance. Missing ones are skipped.
    engine::Text* m_MovesValueText = nullptr;
    engine::Text* m_CurrencyValueText = nullptr;

    // The first grant of the three boost stocks (absent counters only), and the ad manager's
    // loaded videos re-enabling the boost buttons.
    void Start() override;
    void OnDestroy() override;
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
    // The move counter ("0" at the start of a level, else the moves taken) and the coin balance.
    void UpdateHUDValues(bool startup);

    bool boostIsActive() const { return m_BoostIsActive; }

private:
    // One click handler: the boost's type, its counter key and its analytics token.
    void UseBoost(HintTypes type, const char* prefsKey, const char* token);
    void UpdateAnyHintButtonInteractability(const char* prefsKey, engine::Button* boostButton,
                                            engine::Text* hintCounterText, engine::GameObject* shopButton);
    // The ad manager has a rewarded video ready or the stock under prefsKey is above 0.
    static bool BoostAvailable(const char* prefsKey);
    std::array<std::pair<engine::Button*, const char*>, 3> ButtonsAndKeys() const;

    bool m_BoostIsActive = false;
    engine::Subscription m_RewardedLoadedSubscription;
};

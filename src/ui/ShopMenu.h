#pragma once
// The shop: two tabs side by side in a horizontal scroller, Boosts (packs of boost uses bought
// with coins) and Coins (coin offers). It remembers where it was opened from and opens on the
// tab that fits: the coin counter opens Coins, every other entry opens Boosts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine
{
class Animator;
class AnimatorController;
class Text;
class Toggle;
} // namespace engine

class AudioController;
class ScrollviewController;

// One counter label of the shop: the stored value under m_PrefsKey shown in m_ValueLabel.
struct ShopInventory
{
    std::string m_PrefsKey;
    engine::Text* m_ValueLabel = nullptr;
    int m_Value = 0;
};

class ShopMenu : public engine::Behaviour
{
public:
    // The tab numbers, in the scroller's page order.
    enum class LastSelected
    {
        Boosts = 1,
        Coins = 2,
    };

    static constexpr const char* kTabOn = "Tab On";
    static constexpr const char* kTabOff = "Tab Off";
    static constexpr const char* kTabTurningOn = "Tab Turning On";
    static constexpr const char* kTabTurningOff = "Tab Turning Off";

    // Where the shop was last opened from; one value for the whole program.
    static inline std::string s_Origin;

    // Scene settings; missing ones are skipped.
    std::vector<ShopInventory> m_ShopInventory;
    engine::Toggle* m_BoostToggle = nullptr;
    engine::Toggle* m_CurrencyToggle = nullptr;
    engine::Animator* m_BoostTab = nullptr;
    engine::Animator* m_CurrencyTab = nullptr;
    ScrollviewController* m_ScrollviewController = nullptr;
    AudioController* m_AudioController = nullptr;
    std::string m_ConfirmSFX = "click";
    std::string m_FromTitlePage = "MainScreenClick";
    std::string m_FromBoost = "LevelScreenClick";
    std::string m_FromCurrency = "CurrencyClick";

    LastSelected m_LastSelected = LastSelected::Boosts;

    // Stores the origin and shows the shop's object; showing it opens the fitting tab.
    void Show(const std::string& from);

    // Refreshing the labels, then the starting tab.
    void OnEnable() override;
    // Hands touches and the level's clock back to the board.
    void OnDisable() override;

    // Refreshes the labels of the entries whose key is stored; the others keep their text.
    void UpdateInventoryValues();
    void OpenOnCorrectTab();
    // The tab toggles: switches and scrolls, then plays the confirm effect.
    void SelectTab(int tab);
    // The scroller settled on a page: switches the headers without scrolling.
    void SelectTabScrollview(int tab);
    void SelectTabUpdate(int tab, bool scroll);

    // The four header states, each a short scale pulse: the turning ones end in the steady one.
    static std::shared_ptr<engine::AnimatorController> MakeTabController();
};

#pragma once
// One pack of the shop bought with coins: its price label, its coin icon and the uses it adds
// to each boost.

#include <array>

#include "engine/core/Component.h"

namespace engine
{
class GameObject;
class Text;
} // namespace engine

class ErrorPopup;
class ShopMenu;

class ShopButton : public engine::Behaviour
{
public:
    // Scene settings; missing ones are skipped.
    engine::Text* m_PriceLabel = nullptr;
    // Uses added per boost, by boost type: [0] highlight, [1] auto-solve, [2] remove.
    std::array<int, 3> m_Quantity{0, 0, 0};
    int m_PriceInCoins = 0;
    engine::GameObject* m_CurrencyIcon = nullptr;
    // Where the coin warning goes (the screen controller's popup when unset), and the shop whose
    // labels a purchase refreshes.
    ErrorPopup* m_ErrorPopup = nullptr;
    ShopMenu* m_ShopMenu = nullptr;

    // Shows the coin icon and the price.
    void OnEnable() override;
    // Pays the price and adds the uses; without enough coins shows the coin warning instead.
    // True when bought.
    bool BuyBoosts();

    static constexpr const char* kSpendEvent = "spend_virtual_currency";
};

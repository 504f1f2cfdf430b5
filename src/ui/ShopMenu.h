#pragma once
// The shop: boost packs bought with coins, and the coin offers. Only the refresh that play
// calls is here so far, and with no shop screen built there are no labels for it to refresh.

#include "engine/core/Component.h"

class ShopMenu : public engine::Behaviour
{
public:
    // Refreshes the shop's labels of the coin balance and the three boost stocks.
    void UpdateInventoryValues();
};

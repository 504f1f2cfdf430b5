#include "ui/ShopMenu.h"

void ShopMenu::UpdateInventoryValues()
{
    // No inventory labels until the shop screen is built.
}

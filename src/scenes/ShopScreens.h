#pragma once
// The shop and the paged level select, each built under a given parent (a canvas or a screen
// of the menu), and a scene that shows one of them on its own.

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

class ShopMenu;
class ScrollviewController;

namespace ShopScreens
{
// The shop panel with its two tabs and pages, the three boost packs, the coin offers, the
// inventory row and the error popup. Inactive: ShopMenu::Show opens it.
ShopMenu& BuildShop(engine::GameObject& parent);
// The paged level select: header with difficulty, stage and the two progress bars, the page and
// difficulty arrows, and three panels of 100 level tiles.
ScrollviewController& BuildPagedSelect(engine::GameObject& parent);

inline constexpr const char* kScene = "MenuScreenPreview";
// "shop", "shop-coins", "shop-warning", "paged", "paged-swipe" or "paged-harder": the scene
// kScene shows that screen.
void SetShown(const std::string& screen);
void BuildScene(engine::Scene& scene);
} // namespace ShopScreens

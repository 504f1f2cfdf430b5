#pragma once
// The screens around play: the menu canvas (home screen and the difficulty, stage and level
// lists), the HUD of a level, the win popup and the fade overlay, wired to the screen controller.

#include <glm/vec2.hpp>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine
class AudioController;
class UIController;
class WinPopup;
struct PlayField;

struct MenuScreens
{
    engine::GameObject* menuCanvas = nullptr;
    engine::GameObject* gameCanvas = nullptr;
    engine::GameObject* endGameCanvas = nullptr;
    WinPopup* winPopup = nullptr;
};

// Starts making the home screen's largest pictures in the background at the size the home screen
// will show them on a screen of `screen` pixels, so the first frame after the splash does not
// make them; they are held until BuildMenuScreens takes them.
void PrepareHomeArt(glm::ivec2 screen);

MenuScreens BuildMenuScreens(engine::Scene& scene, UIController& ui, const PlayField& field,
                             AudioController& audio);

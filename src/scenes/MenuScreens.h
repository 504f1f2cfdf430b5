#pragma once
// The screens around play: the menu canvas (home screen and the difficulty, stage and level
// lists), the HUD of a level, the win popup and the fade overlay, wired to the screen controller.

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

MenuScreens BuildMenuScreens(engine::Scene& scene, UIController& ui, const PlayField& field,
                             AudioController& audio);

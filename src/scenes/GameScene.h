#pragma once

#include "common/LevelAddress.h"
#include "scenes/InputScript.h"

#include <optional>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
class Scene;
} // namespace engine
class Board;
class ExitGuide;
class GameController;
class KeyboardPlay;
class SkinManager;
class TouchController;
class WinTrigger;

// How the Game scene is built; the defaults give the plain game.
struct GameSceneDef
{
    // The level to open as soon as the scene has started (the --level option). None, the
    // default: the player's next level from the progress store.
    std::optional<LevelAddress> startLevel;
    // Touches to play once the scene has started (the --input-script option). Empty, the
    // default: none, and no script player is added.
    std::vector<InputScriptStep> inputScript;
    // The home screen's level select (the --level-select option): true, the default, the
    // lists; false, the pages.
    bool legacyLevelSelect = true;
};

// The main scene: the registry object with every controller beneath it, the board and screens.
void BuildGameScene(engine::Scene& scene, const GameSceneDef& def = {});

// The play field's parts, as BuildPlayField wired them.
struct PlayField
{
    engine::Camera* camera = nullptr;
    Board* board = nullptr;
    ExitGuide* exitGuide = nullptr;
    SkinManager* skinManager = nullptr;
    GameController* gameController = nullptr;
    TouchController* touchController = nullptr;
    WinTrigger* winTrigger = nullptr;
    KeyboardPlay* keyboard = nullptr;
};

// The camera, the skin's backdrop, the board with its grid and exit trigger, the exit guides,
// the game, touch and skin controllers (the controllers beneath `registry`) and keyboard play.
PlayField BuildPlayField(engine::Scene& scene, engine::GameObject& registry);

// Board layout of the scene, in world units.
namespace PlayFieldLayout
{
// Half the visible height: the board (6 cells of 0.83 and its frame) fills the width of a
// 9:16 screen with a little margin.
inline constexpr float CAMERA_SIZE = 5.6f;
// Exit trigger, relative to the board: just inside the right edge of the exit row and beyond,
// so the player's car touches it only once it stands in the last two columns.
inline constexpr float EXIT_TRIGGER_X = 2.9f;
inline constexpr float EXIT_TRIGGER_WIDTH = 1.0f;
inline constexpr float EXIT_TRIGGER_HEIGHT = 0.5f;
} // namespace PlayFieldLayout

#pragma once

#include "common/LevelAddress.h"

#include <optional>

namespace engine
{
class Camera;
class GameObject;
class Scene;
} // namespace engine
class Board;
class ExitGuide;
class GameController;
class SkinManager;
class TouchController;
class WinTrigger;

// The main scene: the registry object with every controller beneath it, the board and screens.
void BuildGameScene(engine::Scene& scene);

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
};

// The camera, the skin's backdrop, the board with its grid and exit trigger, the exit guides,
// and the game, touch and skin controllers (the controllers beneath `registry`).
PlayField BuildPlayField(engine::Scene& scene, engine::GameObject& registry);

// A level to open as soon as the Game scene has started (the --level option); nothing: none.
void SetStartLevel(std::optional<LevelAddress> level);
std::optional<LevelAddress> StartLevel();

// Reads "--level DIFFICULTY STAGE LEVEL": the difficulty by name in any case or as 0-5, the
// stage 1-40, the level 1-100. On a bad value returns the message and leaves `out` alone.
std::optional<std::string> ParseLevelArguments(const char* difficulty, const char* stage, const char* level,
                                               LevelAddress& out);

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

#pragma once
// Constants and enumerations shared by every layer of the game. Nothing here knows the engine.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Globals
{
inline constexpr int BOARD_SIZE = 6;
inline constexpr int LEVELS_IN_DIFFICULT = 4000;
inline constexpr int LEVELS_IN_STAGE = 100;
inline constexpr int DIFFICULT_COUNT = 6;
inline constexpr int STAGE_COUNT = LEVELS_IN_DIFFICULT / LEVELS_IN_STAGE;
inline constexpr int HINT_MOVES = 3;
inline constexpr float AUTO_HINT_TIME = 0.6f;
inline constexpr int TOTAL_LEVELS = LEVELS_IN_DIFFICULT * DIFFICULT_COUNT;
} // namespace Globals

enum class Difficult
{
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Super = 3,
    Special = 4,
    God = 5,
};

enum class Directions
{
    LEFT = 0,
    RIGHT = 1,
    UP = 2,
    DOWN = 3,
};

enum class TouchType
{
    Began = 0,
    Moved = 1,
    Ended = 2,
};

enum class HintTypes
{
    Solve = 0,
    Highlight = 1,
    Remove = 2,
};

// Index of a boost inside a shop pack's quantities.
enum class BoostType
{
    Highlight = 0,
    Automove = 1,
    Remove = 2,
};

// Frontier order of the hint solver.
enum class Algorithm
{
    BFS = 0,
    DFS = 1,
};

// "Easy" ... "God": the form stored in progress and sent with analytics.
std::string_view DifficultName(Difficult d);
// "EASY" ... "GOD": the form shown on screen.
std::string DifficultUpperName(Difficult d);
// Exact, case-sensitive match of an enumeration name.
std::optional<Difficult> ParseDifficult(std::string_view name);
// Accepts the name in any case, or the number 0-5.
std::optional<Difficult> ParseDifficultLoose(std::string_view text);
std::string_view DirectionName(Directions d);

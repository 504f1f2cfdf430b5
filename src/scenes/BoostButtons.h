#pragma once
// Play-screen controls for the three boosts until the HUD takes them over: a row of three
// buttons (solve, highlight, remove) below the board, each with the stock of its boost, and
// the move counter above the board. The buttons call the screen controller's click handlers,
// which spend the stored uses and run the boosts.

namespace engine
{
class Button;
class GameObject;
class Scene;
class Text;
} // namespace engine
class Board;
class UIController;

struct BoostButtons
{
    UIController* ui = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::Button* solve = nullptr;
    engine::Button* highlight = nullptr;
    engine::Button* remove = nullptr;
    engine::Text* moves = nullptr;
};

// The canvas with the buttons and the move counter, shown while a level is in play, and the
// screen and currency controllers beneath `registry` (made here while no other part of the
// scene makes them).
BoostButtons BuildBoostButtons(engine::Scene& scene, engine::GameObject& registry, Board& board);

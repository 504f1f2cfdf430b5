#pragma once
// Play without a pointer: keys choose a vehicle, slide it, drive the car out, use the boosts and
// take moves back. Keys arrive through the engine's input layer, so tests press them the way
// they inject touches.
//
//   Tab / Shift+Tab         next / previous vehicle (the first arrow with nothing chosen takes
//                           the player's car)
//   arrow along its axis    slides the chosen vehicle one cell; arrows across it choose the
//                           nearest vehicle on that side
//   Enter / Space           drives the car out when its way to the exit is clear
//   H / S / X               the highlight, solve and remove boosts (as their buttons do)
//   Ctrl+Z                  undo; Ctrl+Shift+Z or Ctrl+Y redo; R restarts the level
//   Escape                  BackPressed, for whoever leads away from the level

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>

namespace engine
{
class Sprite;
class SpriteRenderer;
struct KeyPress;
} // namespace engine
class Block;
class GameController;
class UIController;

class KeyboardPlay : public engine::Behaviour
{
public:
    // Scene settings; without `ui` the boost keys use the screen controller's instance.
    GameController* game = nullptr;
    UIController* ui = nullptr;

    // Escape was pressed during play.
    engine::Event<> BackPressed;

    void Update() override;
    void LateUpdate() override;

    // The chosen vehicle, or null (none chosen yet, or its layout is gone).
    Block* focused() const { return m_Focus.get(); }

private:
    void Handle(const engine::KeyPress& press);
    void Cycle(int step);
    void Across(int dx, int dy);
    void Focus(Block* block);
    void Arrow(int dx, int dy);
    engine::SpriteRenderer& Outline();

    engine::Ref<Block> m_Focus;
    engine::SpriteRenderer* m_Outline = nullptr;
    // Outlines of a length-2 and a length-3 vehicle lying horizontally.
    std::array<std::shared_ptr<engine::Sprite>, 2> m_Frames;
};

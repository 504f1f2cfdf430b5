#pragma once
// A vehicle's effects: its shadow matching its orientation, the flash that marks the vehicle of
// the next move and the disappearance of a vehicle taken off the board.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class SpriteRenderer;
} // namespace engine

class BlockFXController : public engine::Behaviour
{
public:
    engine::SpriteRenderer* m_ShadowV = nullptr;
    engine::SpriteRenderer* m_ShadowH = nullptr;
    engine::SpriteRenderer* m_Flash = nullptr;
    std::vector<engine::SpriteRenderer*> m_Pulse;
    // May be absent: then the overlays are still reset and nothing plays.
    engine::Animator* m_Animator = nullptr;
    // Element 0: the disappear state; element 1: the flash state.
    std::vector<std::string> m_Animations;

    void InitialiseShadow(bool isHorizontal);
    void InitialiseOtherSprites();
    void Flash();
    void Disappear();
    void DisableAnimator();

    // The vehicle templates' animator: the flash and disappear states over these overlays.
    static engine::Animator* MakeAnimator(engine::GameObject& vehicle, BlockFXController& fx);

private:
    void PlayState(std::size_t index);
};

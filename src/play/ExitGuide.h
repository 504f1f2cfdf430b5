#pragma once
// The row of pulsing arrows between the player's car and the exit, shown when a boost finds the
// way out already free and hidden again as soon as the player drags or a level loads.

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Animator;
class AnimatorController;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine
class Block;

class ExitGuide : public engine::Behaviour
{
public:
    // Guide g stands on the exit row and is shown when the car's column is at most g.
    std::vector<engine::GameObject*> m_ExitGuides;
    engine::GameObject* m_GuideContainer = nullptr;
    engine::Transform* m_Board = nullptr;

    static constexpr const char* PULSE_STATE = "Exit Guide Pulse ";
    static constexpr const char* END_PULSE = "EndPulse";
    static constexpr const char* IDLE_STATE = "Exit Guide Idle";
    static constexpr const char* END_STATE = "Exit Guide End";

    // The guides' states: idle (transparent), the four pulses, and the fade that EndPulse starts.
    static std::shared_ptr<engine::AnimatorController> MakeGuideController();

    void OnEnable() override;

    void ShowExitGuides(const Block& player);
    void HideExitGuides();
    void InitExitGuides();

    bool guidesOn() const { return m_GuidesOn; }

private:
    std::vector<engine::SpriteRenderer*> m_ExitGuidesSprites;
    bool m_SpritesCached = false;
    bool m_GuidesOn = false;
    std::vector<engine::Animator*> m_Animator;
};

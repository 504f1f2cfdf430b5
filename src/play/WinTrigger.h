#pragma once
// The exit's trigger area: the level is won when the player's car touches it.

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

#include <string>

#include <glm/vec2.hpp>

class AudioController;

class WinTrigger : public engine::Behaviour, public engine::TriggerHandler
{
public:
    AudioController* m_AudioController = nullptr;
    // The effect played on a win.
    std::string m_SFXName;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Gives the exit object its trigger area of `size` (board units).
    static engine::BoxCollider2D& AddArea(engine::GameObject& exit, glm::vec2 size);
};

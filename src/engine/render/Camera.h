#pragma once
// The orthographic camera: looks down the z axis at the world from its object's position.
// `orthographicSize` is half the visible height in world units; the width follows the screen's
// aspect ratio. Screen points are pixels from the bottom-left (see Screen.h).
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/OrthographicProjection.h"

namespace engine
{

class Camera : public Behaviour
{
public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex(0x202830);

    // The first enabled camera (the game has one); null when there is none.
    static Camera* main();

    float aspect() const { return projection().aspect(); }
    OrthographicProjection projection() const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return projection().WorldToScreen(world); }
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return projection().ScreenToWorld(screen); }
    // World to screen points as a matrix (for drawing).
    glm::mat4 worldToScreenMatrix() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine

#pragma once
// The mapping between world units and screen points of an orthographic camera that looks down
// the z axis. `size` is half the visible height in world units; the visible width follows the
// screen's aspect ratio. Screen points have their origin at the bottom-left (see Screen.h).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine
{

struct OrthographicProjection
{
    float size = 5.0f;          // half of the visible height, world units
    glm::vec2 center{0.0f};     // world point at the middle of the screen
    glm::vec2 screen{540, 960}; // screen size in pixels

    float aspect() const { return screen.y > 0 ? screen.x / screen.y : 1.0f; }
    float pixelsPerUnit() const { return size > 0 ? screen.y / (2.0f * size) : 1.0f; }

    // z passes through unchanged so callers can keep a depth.
    glm::vec3 WorldToScreen(glm::vec3 world) const
    {
        const float k = pixelsPerUnit();
        return {(world.x - center.x) * k + screen.x * 0.5f, (world.y - center.y) * k + screen.y * 0.5f,
                world.z};
    }
    glm::vec3 ScreenToWorld(glm::vec3 point) const
    {
        const float k = pixelsPerUnit();
        return {(point.x - screen.x * 0.5f) / k + center.x, (point.y - screen.y * 0.5f) / k + center.y,
                point.z};
    }
};

} // namespace engine

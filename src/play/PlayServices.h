#pragma once
// The few engine services the drag cycle needs, in one place: the physics query under a touch,
// the held vehicle's tint and the snap home.

#include <glm/vec3.hpp>

namespace engine
{
class GameObject;
}
class Block;

namespace PlayServices
{
// The object whose collider lies under the world point (the topmost one), or null.
engine::GameObject* ObjectAt(glm::vec3 worldPoint);
// Tints the vehicle's body grey (0.5 while held, 1 for white), opaque.
void Tint(Block& block, float grey);
// Moves the vehicle to `home` (relative to the board) over `seconds` with easeInQuad.
void SnapHome(Block& block, glm::vec3 home, float seconds);
// Ends a snap still running on the vehicle, at its end position.
void FinishSnap(Block& block);
} // namespace PlayServices

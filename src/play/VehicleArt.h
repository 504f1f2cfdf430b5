#pragma once
// The look of a vehicle object: which picture its body shows.

#include <memory>

namespace engine
{
class GameObject;
class Sprite;
} // namespace engine

namespace VehicleArt
{
// Makes the vehicle's body display `view` (nothing happens for a null picture).
void Show(engine::GameObject& vehicle, std::shared_ptr<engine::Sprite> view);
} // namespace VehicleArt

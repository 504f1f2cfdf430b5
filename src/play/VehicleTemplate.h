#pragma once
// Object templates: recipes that build a ready object under a parent. The vehicle templates
// make a vehicle as the board expects it: a body picture, a collider on the vehicle layer, the
// effect controller with its shadows and overlays, and for the player's car a drive trail as
// its second child.

#include <functional>
#include <memory>

namespace engine
{
class GameObject;
class Sprite;
} // namespace engine

using ObjectTemplate = std::function<engine::GameObject&(engine::GameObject& parent)>;

// Physics layer of every vehicle: the touch query and the exit trigger look for it.
inline constexpr int VEHICLE_LAYER = 8;

// Draw orders of the play field, back to front.
namespace PlayOrder
{
inline constexpr int BACKGROUND = -100;
inline constexpr int GRID = 0;
inline constexpr int GUIDE = 2;
inline constexpr int SHADOW = 5;
inline constexpr int TRAIL = 6;
inline constexpr int VEHICLE = 10;
inline constexpr int FLASH = 11;
inline constexpr int PULSE = 12;
// The keyboard focus outline, above everything a vehicle shows.
inline constexpr int FOCUS = 13;
} // namespace PlayOrder

struct VehicleLook
{
    int length = 2;
    std::shared_ptr<engine::Sprite> body;
    std::shared_ptr<engine::Sprite> shadow;
    std::shared_ptr<engine::Sprite> flash;
    std::shared_ptr<engine::Sprite> pulse;
    // Only the player's car has one: speed streaks shown while it is driven.
    std::shared_ptr<engine::Sprite> trail;

    // The shared effect art (Skins/Common) for a vehicle of this length.
    static VehicleLook ForLength(int length, std::shared_ptr<engine::Sprite> body, bool player);
};

ObjectTemplate MakeVehicleTemplate(VehicleLook look);

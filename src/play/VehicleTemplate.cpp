#include "play/VehicleTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BlockFXController.h"
#include "play/BoardGeometry.h"

#include <string>

namespace
{
// Light falls from the top left, so shadows lie down and to the right in the world. A
// horizontal vehicle is turned a quarter clockwise, so its shadow's local offset is turned back.
constexpr glm::vec3 SHADOW_OFFSET_V{0.05f, -0.07f, 0.0f};
constexpr glm::vec3 SHADOW_OFFSET_H{0.07f, 0.05f, 0.0f};
constexpr float COLLIDER_WIDTH = 0.8f;
constexpr float COLLIDER_END_GAP = 0.06f;

engine::SpriteRenderer& AddPicture(engine::GameObject& parent, const char* name,
                                   std::shared_ptr<engine::Sprite> sprite, int order, glm::vec3 offset = {})
{
    engine::GameObject& child = parent.CreateChild(name);
    child.transform().localPosition = offset;
    auto& renderer = child.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer.sortingOrder = order;
    return renderer;
}
} // namespace

VehicleLook VehicleLook::ForLength(int length, std::shared_ptr<engine::Sprite> body, bool player)
{
    const std::string n = std::to_string(length);
    VehicleLook look;
    look.length = length;
    look.body = std::move(body);
    look.shadow = engine::Sprite::Load("Skins/Common/Shadow" + n + ".svg");
    look.flash = engine::Sprite::Load("Skins/Common/Flash" + n + ".svg");
    look.pulse = engine::Sprite::Load("Skins/Common/Pulse" + n + ".svg");
    if (player)
        look.trail = engine::Sprite::Load("Skins/Common/DriveTrail.svg");
    return look;
}

ObjectTemplate MakeVehicleTemplate(VehicleLook look)
{
    return [look](engine::GameObject& parent) -> engine::GameObject&
    {
        engine::GameObject& vehicle = parent.CreateChild(look.length == 3 ? "Truck" : "Car");
        vehicle.SetLayer(VEHICLE_LAYER);
        auto& body = vehicle.AddComponent<engine::SpriteRenderer>(look.body);
        body.sortingOrder = PlayOrder::VEHICLE;

        // Child 0 holds every effect picture; the player's car's trail is child 1.
        engine::GameObject& effects = vehicle.CreateChild("Effects");
        auto& fx = vehicle.AddComponent<BlockFXController>();
        fx.m_ShadowV = &AddPicture(effects, "ShadowV", look.shadow, PlayOrder::SHADOW, SHADOW_OFFSET_V);
        fx.m_ShadowH = &AddPicture(effects, "ShadowH", look.shadow, PlayOrder::SHADOW, SHADOW_OFFSET_H);
        fx.m_Flash = &AddPicture(effects, "Flash", look.flash, PlayOrder::FLASH);
        fx.m_Pulse = {&AddPicture(effects, "Pulse", look.pulse, PlayOrder::PULSE)};
        fx.m_Animations = {"Disappear", "Flash"};
        fx.m_Animator = BlockFXController::MakeAnimator(vehicle, fx);

        if (look.trail)
        {
            const float behind = -0.415f * float(look.length) - 0.2f;
            AddPicture(vehicle, "Trail", look.trail, PlayOrder::TRAIL, {0.0f, behind, 0.0f})
                .gameObject()
                .SetActive(false);
        }
        // Nearly the whole footprint, so a finger anywhere on the vehicle takes it; the small
        // gap at the ends keeps the car out of the exit trigger until it stands at the edge.
        vehicle.AddComponent<engine::BoxCollider2D>(
            glm::vec2(COLLIDER_WIDTH, BoardGeometry::DEFAULT_STEP * float(look.length) - COLLIDER_END_GAP));
        return vehicle;
    };
}

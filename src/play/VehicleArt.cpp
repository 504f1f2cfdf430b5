/*
 * Swaps the picture on a vehicle that already exists; a vehicle without a sprite renderer stays as
 * it is.
 */
#include "play/VehicleArt.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace VehicleArt
{
void Show(engine::GameObject& vehicle, std::shared_ptr<engine::Sprite> view)
{
    if (!view)
        return;
    if (auto* body = vehicle.GetComponent<engine::SpriteRenderer>())
        body->sprite = std::move(view);
}
} // namespace VehicleArt

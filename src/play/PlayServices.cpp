/*
 * Thin wrappers over the physics query, the sprite colour and the position tween; FinishSnap cuts
 * short what SnapHome started.
 */
#include "play/PlayServices.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "play/Block.h"

namespace PlayServices
{
engine::GameObject* ObjectAt(glm::vec3 worldPoint)
{
    // A ray of zero length: whatever lies at the point itself.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({worldPoint.x, worldPoint.y}, {0.0f, 0.0f}, 0.0f);
    return hit ? &hit.collider->gameObject() : nullptr;
}

void Tint(Block& block, float grey)
{
    // A vehicle without a sprite renderer is left untinted.
    if (auto* body = block.gameObject().GetComponent<engine::SpriteRenderer>())
        body->color = engine::Color(grey, grey, grey, 1.0f);
}

void SnapHome(Block& block, glm::vec3 home, float seconds)
{
    engine::Tween::MoveLocal(block.gameObject(), home, seconds).SetEase(engine::EaseType::easeInQuad);
}

void FinishSnap(Block& block)
{
    // Cancelling without completing would leave the vehicle partway to its cell.
    engine::Tween::Cancel(block.gameObject(), /*complete=*/true);
}
} // namespace PlayServices

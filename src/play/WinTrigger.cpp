/*
 * Turns a touch of the exit area into a win: the handler drops everything but a player block on
 * the vehicle layer, then tells the game controller and plays the effect.
 */
#include "play/WinTrigger.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "play/VehicleTemplate.h"

void WinTrigger::OnTriggerEnter2D(engine::Collider2D& other)
{
    engine::GameObject& object = other.gameObject();
    // An object already marked for destruction can still touch the area, and must not win.
    if (object.layer() != VEHICLE_LAYER || object.destroyPending())
        return;
    const Block* block = object.GetComponent<Block>();
    if (!block || !block->player)
        return;
    if (GameController* game = GameController::instance())
        game->GameWin();
    if (m_AudioController)
        m_AudioController->PlaySFXByNameOneShot(m_SFXName);
}

engine::BoxCollider2D& WinTrigger::AddArea(engine::GameObject& exit, glm::vec2 size)
{
    auto& area = exit.AddComponent<engine::BoxCollider2D>(size);
    area.isTrigger = true;
    return area;
}

/*
 * Narrows the platform's touches to admitted fingers and raises an event for each in world units.
 * A finger's id enters activeTouchIDs at Began and leaves when the touch ends or moves over the
 * interface; touches whose id is not in the set are skipped.
 */
#include "play/TouchController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace
{
TouchType Fold(engine::TouchPhase phase)
{
    switch (phase)
    {
    case engine::TouchPhase::Began:
        return TouchType::Began;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        return TouchType::Moved;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        break;
    }
    return TouchType::Ended;
}
} // namespace

void TouchController::Update()
{
    Process(engine::Input::touches());
}

void TouchController::Process(std::span<const engine::Touch> touches)
{
    // Without subscribers no finger is admitted, so a touch that began then stays ignored for its
    // whole life.
    if (touchEvent.count() == 0)
        return;
    for (const engine::Touch& touch : touches)
    {
        const int f = touch.fingerId;
        // Only new touches are refused; a finger admitted before the board was covered still gets
        // its moves and its end.
        if (touch.phase == engine::TouchPhase::Began && m_BoardCovered)
            continue;
        if (touch.phase == engine::TouchPhase::Began && int(activeTouchIDs.size()) < MAX_TOUCHES)
            activeTouchIDs.insert(f);
        else if (!activeTouchIDs.contains(f))
            continue;

        // Erased before the event is raised, so a Began later in the same batch can take the free
        // place.
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            activeTouchIDs.erase(f);

        const glm::vec3 screen{touch.position.x, touch.position.y, 0.0f};
        const engine::Camera* camera = engine::Camera::main();
        const glm::vec3 world = camera ? camera->ScreenToWorldPoint(screen) : screen;

        TouchType type = Fold(touch.phase);
        const bool moving =
            touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary;
        // Subscribers get an Ended here in place of the move. With the id gone, the finger's real
        // end is skipped and not reported twice.
        if (moving && TouchedHUD(touch.position))
        {
            activeTouchIDs.erase(f);
            type = TouchType::Ended;
        }
        touchEvent.Raise(f, type, world);
    }
}

bool TouchController::TouchedHUD(glm::vec2 screenPosition) const
{
    for (const engine::RaycastResult& hit : engine::EventSystem::Get().RaycastAll(screenPosition))
        if (hit.layer != IGNORED_UI_LAYER)
            return true;
    return false;
}

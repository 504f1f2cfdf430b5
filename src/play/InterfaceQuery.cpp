/*
 * Runs one raycast through the event system and keeps just each hit's layer, in the order
 * returned.
 */
#include "play/InterfaceQuery.h"

#include "engine/ui/EventSystem.h"

namespace InterfaceQuery
{
std::vector<int> LayersAt(glm::vec2 screenPoint)
{
    std::vector<int> layers;
    for (const engine::RaycastResult& hit : engine::EventSystem::Get().RaycastAll(screenPoint))
        layers.push_back(hit.layer);
    return layers;
}
} // namespace InterfaceQuery

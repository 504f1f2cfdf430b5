/*
 * Finds components by run-time type and remembers the answers in a map held by the scene's
 * registry object. GetInstance and RegisterInstance both go through instance(), which caches the
 * live registry and, on finding a new one, has RegisterHierarchy fill the map. Destroying a
 * registry sets applicationIsQuitting and constructing one clears it, so searching resumes with
 * the next registry.
 */
#include "shell/InstanceController.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace
{
// Scene objects first, then the ones kept across scene loads.
engine::Component* SearchScenes(InstanceController::Matcher matches)
{
    engine::Component* found = nullptr;
    auto visit = [&](engine::Component& c)
    {
        // The first match wins: once found is set, the visitor returns false, and the persistent
        // scene is not visited at all.
        if (matches(&c))
            found = &c;
        return found == nullptr;
    };
    engine::SceneManager::ActiveScene().VisitComponents(false, visit);
    if (!found)
        engine::SceneManager::PersistentScene().VisitComponents(false, visit);
    return found;
}
} // namespace

InstanceController::InstanceController()
{
    applicationIsQuitting = false;
}

void InstanceController::OnDestroy()
{
    applicationIsQuitting = true;
}

InstanceController* InstanceController::instance()
{
    if (InstanceController* live = sharedInstance.get())
        return live;
    if (applicationIsQuitting)
        return sharedInstance.get(); // torn down: no new search
    auto* found = static_cast<InstanceController*>(SearchScenes(
        [](const engine::Component* c) { return dynamic_cast<const InstanceController*>(c) != nullptr; }));
    sharedInstance = found;
    // Later calls return the cached registry above, so the hierarchy is entered once per registry
    // found.
    if (found)
        found->RegisterHierarchy();
    return found;
}

void InstanceController::RegisterHierarchy()
{
    for (engine::Behaviour* b : gameObject().GetComponentsInChildren<engine::Behaviour>(false))
        allInstances[std::type_index(typeid(*b))].object = b;
}

engine::Component* InstanceController::GetInstance(std::type_index instanceType, Matcher matches)
{
    InstanceController* registry = instance();
    if (!registry)
        return nullptr;
    auto it = registry->allInstances.find(instanceType);
    if (it != registry->allInstances.end() && !it->second.object.empty())
        return it->second.object.get();
    engine::Component* found = SearchScenes(matches);
    // The answer is filed under the type asked for, even when the object is of a subclass; a miss
    // stores null.
    registry->allInstances[instanceType].object = found;
    return found;
}

void InstanceController::RegisterInstance(engine::Component* instance)
{
    if (!instance)
        return;
    if (InstanceController* registry = InstanceController::instance())
        registry->allInstances[std::type_index(typeid(*instance))].object = instance;
}

#pragma once
// The per-scene registry through which scene controllers find each other.
//
// One object in the scene carries the registry; the controllers sit beneath it. The first
// lookup after a scene starts finds the registry and enters every behaviour on it and on its
// active descendants under its exact run-time type (a later one of a type replaces an earlier).
// A type not in the map is looked up by a search of the scene (subclasses match) and the
// answer is remembered, a miss included; a remembered miss is searched again next time.
// An entry whose object has since been destroyed is still the answer (it reads as nothing):
// the map belongs to one scene and dies with it. When the registry object is destroyed no new
// registry is searched for until a new one is created. Searches cover the active scene, then
// the objects kept across scene loads; inactive objects are never registered nor found.

#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class InstanceController : public engine::Behaviour
{
public:
    using Matcher = bool (*)(const engine::Component*);

    InstanceController();
    void OnDestroy() override;

    // The registered or found object of the given type, or nothing. `matches` decides what the
    // scene-wide search accepts (an object of the type or of a subclass).
    static engine::Component* GetInstance(std::type_index instanceType, Matcher matches);
    template <class T> static engine::Component* GetInstance()
    {
        return GetInstance(typeid(T),
                           [](const engine::Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    // Stores the instance under its own run-time type, replacing an earlier entry.
    static void RegisterInstance(engine::Component* instance);

    // True once the registry object has been destroyed; false again when a new one is created.
    static inline bool applicationIsQuitting = false;

    struct Entry
    {
        engine::Ref<engine::Component> object; // empty: a remembered miss
    };
    std::unordered_map<std::type_index, Entry> allInstances;

private:
    static InstanceController* instance();
    void RegisterHierarchy();
    static inline engine::Ref<InstanceController> sharedInstance;
};

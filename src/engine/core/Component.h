#pragma once
// Components and the lifecycle the Runtime drives them through.
//
// Lifecycle, for every component (the rules tests/engine/core pins down):
//  - Awake runs once, when the component first finds its object active in the hierarchy: at
//    AddComponent for an active object, otherwise at the object's first activation. OnEnable
//    follows Awake whenever the component is enabled and its object active.
//  - OnEnable / OnDisable strictly alternate. SetActive(false) (on the object or an ancestor)
//    calls OnDisable on every enabled component beneath, parents before children; SetActive(true)
//    calls OnEnable (after Awake, the first time). Behaviour::SetEnabled does the same for one
//    component.
//  - Start runs once, before the component's first FixedUpdate or Update, in the first frame in
//    which it is enabled and active. A component added during a frame gets Awake/OnEnable at
//    once and Start before the next Update.
//  - Each frame: FixedUpdate for every fixed step due (fixed 0.02 s steps from an accumulator,
//    at most five per frame), Update, then delayed calls and routines, then LateUpdate. Objects
//    that are inactive, disabled, or already marked for destruction get no callbacks.
//  - Destroy is carried out at the end of the frame: OnDisable for the whole subtree, then
//    OnDestroy, both children first. OnDestroy runs only for components that had their Awake.
//    The alive token expires after OnDestroy; then the object is freed.
//  - OnApplicationPause / OnApplicationFocus reach every enabled component on an active object.
//  - Delayed calls and routines belong to the component that started them; they are cancelled
//    when it is destroyed or its object deactivated (disabling a Behaviour does not stop them).
//  - An exception escaping a callback is logged as an error and the frame goes on.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine
{
class GameObject;
class Transform;

namespace detail
{
// Searches shared by GameObject and Scene: anything with VisitComponents(includeInactive, visit).
template <class T, class Source> T* FirstComponent(const Source& source, bool includeInactive)
{
    T* found = nullptr;
    source.VisitComponents(includeInactive,
                           [&](auto& c)
                           {
                               found = dynamic_cast<T*>(&c);
                               return found == nullptr;
                           });
    return found;
}
template <class T, class Source> std::vector<T*> AllComponents(const Source& source, bool includeInactive)
{
    std::vector<T*> out;
    source.VisitComponents(includeInactive,
                           [&](auto& c)
                           {
                               if (auto* t = dynamic_cast<T*>(&c))
                                   out.push_back(t);
                               return true;
                           });
    return out;
}
} // namespace detail

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const
    {
        assert(m_gameObject && "component used before it was added to an object");
        return *m_gameObject;
    }
    Transform& transform() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Runs fn once after the given game seconds (scaled time) / real seconds; a delay of 0 runs
    // in this frame's pass of delayed calls when scheduled before it. On an inactive
    // object nothing is scheduled (a warning is logged) and the handle is inactive.
    TimerHandle Invoke(std::function<void()> fn, float gameSeconds);
    TimerHandle InvokeRealtime(std::function<void()> fn, float realSeconds);
    // Runs the routine at once up to its first wait. On an inactive object the routine is
    // dropped unrun (with a warning) and the handle is not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Cancels every delayed call of this component.
    void CancelInvokes();

    // Enabled self (always true for plain components, see Behaviour) and active in hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return m_started; }

protected:
    bool m_enabled = true;

private:
    friend struct CoreAccess;
    friend class Behaviour;
    // Delayed calls and routines need an active object; logs and refuses otherwise.
    bool CanSchedule(const char* what) const;
    GameObject* m_gameObject = nullptr;
    std::size_t m_runtimeIndex = 0;
    bool m_awoken = false;
    bool m_enableDelivered = false; // OnEnable called and not yet matched by OnDisable
    bool m_started = false;
    bool m_destroying = false;
    int m_tasks = 0; // delayed calls and routines ever scheduled (StopOwner shortcut)
};

// A component that can be switched off on its own.
class Behaviour : public Component
{
public:
    bool enabled() const { return m_enabled; }
    // Calls OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool value);
};
} // namespace engine

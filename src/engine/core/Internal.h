#pragma once
// Private to engine/core: the Runtime's state and the lifecycle operations the classes share.

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine
{
struct Runtime::Impl
{
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string pendingScene;
    bool scenePending = false;

    std::vector<Component*> components; // every attached component, in order of attachment
    bool componentsDirty = false;       // null entries to compact
    std::vector<std::pair<Object*, std::weak_ptr<void>>> pendingDestroy;

    std::vector<System*> systems; // sorted by order(); removed ones are nulled while iterating
    std::vector<System*> systemsToAdd;
    int systemDepth = 0;

    Scheduler scheduler;
    double gameNow = 0;
    double realNow = 0;
    double fixedAccumulator = 0;
    int busy = 0;
    bool stepping = false;
    bool paused = false;
    bool focused = true;
};

// Friend of the core classes; every lifecycle rule is implemented here (Lifecycle.cpp).
struct CoreAccess
{
    static Runtime::Impl& R() { return Runtime::Get().impl(); }

    static void ExpireToken(Object& o) { o.m_alive.reset(); }
    static void MarkDestroyPending(Object& o) { o.m_destroyPending = true; }

    // Awake if due, then OnEnable/OnDisable to match the component's state.
    static void Refresh(Component& c);
    // Re-derives activeInHierarchy for the subtree and delivers OnEnable/OnDisable.
    static void RefreshActive(GameObject& g);
    static void OnAttached(Component& c);

    static void RequestDestroy(Object& o);
    // The destroy pass for one object or component (children first, OnDisable then OnDestroy).
    static void DestroyObjectNow(GameObject& g);
    static void DestroyComponentNow(Component& c);
    static void DestroyAllRoots(Scene& s);
    // End-of-frame work: pending destroys and scene loads, until none is left.
    static void Flush();
    static void CompactComponents();

    static void SetScene(GameObject& g, Scene& s);
    // Takes g out of its current owner (parent or scene).
    static std::unique_ptr<GameObject> Detach(GameObject& g);
    static void AdoptAsRoot(Scene& s, std::unique_ptr<GameObject> g);
    static void AdoptAsChild(GameObject& parent, std::unique_ptr<GameObject> g);
    // The list g stands in, in hierarchy order: its parent's children, or its scene's roots.
    static std::vector<GameObject*>& Siblings(GameObject& g)
    {
        return g.m_parent ? g.m_parent->m_children : g.m_scene->m_roots;
    }

    template <class F> static void Guarded(Component& c, const char* what, F&& f);
    static void ReportException(Component& c, const char* what, const char* message);

    static void SetOwner(Component& c, GameObject& g) { c.m_gameObject = &g; }
    static bool& Awoken(Component& c) { return c.m_awoken; }
    static bool& Started(Component& c) { return c.m_started; }
    static int& Tasks(Component& c) { return c.m_tasks; }
    static bool Destroying(const Component& c) { return c.m_destroying; }
};

// Runs a lifecycle callback; an escaping exception is logged and swallowed so that one faulty
// component cannot stop the frame.
template <class F> void CoreAccess::Guarded(Component& c, const char* what, F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        ReportException(c, what, e.what());
    }
    catch (...)
    {
        ReportException(c, what, "unknown exception");
    }
}

// Keeps Destroy and LoadScene deferred while a pass runs; the outermost scope flushes them.
class BusyScope
{
public:
    BusyScope() { ++CoreAccess::R().busy; }
    ~BusyScope()
    {
        if (--CoreAccess::R().busy == 0)
            CoreAccess::Flush();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

namespace detail
{
double GameClock();
double RealClock();
} // namespace detail
} // namespace engine

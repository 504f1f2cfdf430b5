// The lifecycle rules of components and objects (see Component.h for the contract).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/Internal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
void CoreAccess::ReportException(Component& c, const char* what, const char* message)
{
    const std::string object = c.m_gameObject ? c.m_gameObject->name() : std::string("?");
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    const std::string type = status == 0 && demangled ? demangled : typeid(c).name();
    // __cxa_demangle returns a malloc'ed buffer, or null on failure, which free accepts.
    std::free(demangled);
    Log::Error(std::string(what) + " of " + type + " on \"" + object + "\" threw: " + message);
}

// Compares the state the component should be in with m_enableDelivered and sends only the callback
// that closes the gap, so a repeated call does nothing.
void CoreAccess::Refresh(Component& c)
{
    if (c.m_destroying || !c.m_gameObject)
        return;
    GameObject& g = *c.m_gameObject;
    if (g.m_activeInHierarchy && !c.m_awoken)
    {
        // Set before the call, so that a nested Refresh, say from SetEnabled inside Awake, cannot
        // run Awake twice. An Awake that throws is not retried.
        c.m_awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Re-read: Awake may have switched things off.
    const bool want = g.m_activeInHierarchy && c.m_enabled && c.m_awoken && !c.m_destroying;
    if (want && !c.m_enableDelivered)
    {
        c.m_enableDelivered = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
    else if (!want && c.m_enableDelivered)
    {
        c.m_enableDelivered = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void CoreAccess::RefreshActive(GameObject& g)
{
    const bool want = g.m_activeSelf && (!g.m_parent || g.m_parent->m_activeInHierarchy);
    // Descendants depend on this flag and their own, so an unchanged value leaves nothing to do
    // beneath.
    if (want == g.m_activeInHierarchy)
        return;
    g.m_activeInHierarchy = want;
    // Destroy requests made by the callbacks wait for the outermost scope, so the objects being
    // walked are not freed under the loops.
    BusyScope busy;
    // Work is stopped before any OnDisable here, and also for disabled components, which Refresh
    // would pass over.
    if (!want)
        for (auto& c : g.m_components)
            if (c->m_tasks)
                R().scheduler.StopOwner(c.get());
    // Indexed because a callback may add a component and reallocate the vector.
    for (std::size_t i = 0; i < g.m_components.size(); ++i)
    {
        // A callback that flipped this object again has already brought everything in line.
        if (g.m_activeInHierarchy != want)
            return;
        Refresh(*g.m_components[i]);
    }
    // A copy, since callbacks may re-parent children; the m_parent check below skips those that
    // have left.
    const std::vector<GameObject*> children = g.m_children;
    for (GameObject* child : children)
    {
        if (g.m_activeInHierarchy != want)
            return;
        if (child->m_parent == &g)
            RefreshActive(*child);
    }
}

void CoreAccess::OnAttached(Component& c)
{
    auto& r = R();
    // Remembers the slot in the global list, so destruction can null it without a search.
    c.m_runtimeIndex = r.components.size();
    r.components.push_back(&c);
    BusyScope busy;
    Refresh(c);
}

void CoreAccess::RequestDestroy(Object& o)
{
    if (!o.IsAlive() || o.m_destroyPending)
        return;
    o.m_destroyPending = true;
    auto& r = R();
    // The token tells Flush whether the object was already freed, for example along with its
    // parent earlier in the batch.
    r.pendingDestroy.emplace_back(&o, o.AliveToken());
    if (r.busy == 0)
        Flush();
}

namespace
{
// Post-order: if A has children B and C, and B has child D, the result is D, B, C, A.
void CollectSubtree(GameObject& g, std::vector<GameObject*>& out)
{
    for (GameObject* child : g.children())
        CollectSubtree(*child, out);
    out.push_back(&g);
}
} // namespace

void CoreAccess::DestroyComponentNow(Component& c)
{
    auto& r = R();
    // From here Refresh ignores the component and CanSchedule refuses new work, even from its own
    // OnDisable and OnDestroy.
    c.m_destroying = true;
    if (c.m_tasks)
        r.scheduler.StopOwner(&c);
    if (c.m_enableDelivered)
    {
        c.m_enableDelivered = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.m_awoken)
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    r.scheduler.Sweep();
    ExpireToken(c);
    // Nulled rather than erased, so the indexes held by other components stay right until
    // CompactComponents closes the gap.
    r.components[c.m_runtimeIndex] = nullptr;
    r.componentsDirty = true;
    GameObject& g = *c.m_gameObject;
    auto it = std::find_if(g.m_components.begin(), g.m_components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != g.m_components.end())
        g.m_components.erase(it); // frees c
}

// Works in passes over the whole subtree: mark and stop everything, then each OnDisable due, then
// each OnDestroy due, then expire the tokens and free the memory.
void CoreAccess::DestroyObjectNow(GameObject& g)
{
    auto& r = R();
    std::vector<GameObject*> objects;
    CollectSubtree(g, objects); // children first
    std::vector<Component*> doomed;
    for (GameObject* o : objects)
        for (auto& c : o->m_components)
            doomed.push_back(c.get());

    // Everything in the subtree stops at once, so OnDisable/OnDestroy never see a half-alive tree.
    for (Component* c : doomed)
    {
        c->m_destroying = true;
        if (c->m_tasks)
            r.scheduler.StopOwner(c);
    }
    for (GameObject* o : objects)
        o->m_destroyPending = true;
    for (Component* c : doomed)
        if (c->m_enableDelivered)
        {
            c->m_enableDelivered = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    // Cleared between the passes: OnDisable still sees active objects, while a component added
    // from OnDestroy finds its object inactive and gets no Awake.
    for (GameObject* o : objects)
        o->m_activeInHierarchy = false;
    for (Component* c : doomed)
        if (c->m_awoken)
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    r.scheduler.Sweep();
    // Collect again: OnDestroy may have added children or components, which go down with the rest.
    objects.clear();
    CollectSubtree(g, objects);
    for (GameObject* o : objects)
    {
        for (auto& c : o->m_components)
        {
            c->m_destroying = true;
            if (c->m_tasks)
                r.scheduler.StopOwner(c.get());
            ExpireToken(*c);
            r.components[c->m_runtimeIndex] = nullptr;
        }
        ExpireToken(*o);
    }
    r.scheduler.Sweep();
    r.componentsDirty = true;
    // Also removes g from its sibling list; resetting the pointer then frees the subtree through
    // m_ownedChildren.
    std::unique_ptr<GameObject> owned = Detach(g);
    owned.reset();
}

void CoreAccess::DestroyAllRoots(Scene& s)
{
    // The list is read afresh each round, because callbacks may change the roots.
    while (!s.m_roots.empty())
        DestroyObjectNow(*s.m_roots.back());
}

void CoreAccess::CompactComponents()
{
    auto& r = R();
    if (!r.componentsDirty)
        return;
    std::size_t out = 0;
    for (Component* c : r.components)
        if (c)
        {
            // Writing in place is fine, as out never passes the read position; attachment order is
            // kept.
            c->m_runtimeIndex = out;
            r.components[out++] = c;
        }
    r.components.resize(out);
    r.componentsDirty = false;
}

void CoreAccess::Flush()
{
    auto& r = R();
    // Held above zero so that requests made by callbacks only queue up and a nested BusyScope
    // cannot enter Flush again.
    ++r.busy;
    int loads = 0;
    for (;;)
    {
        while (!r.pendingDestroy.empty())
        {
            auto batch = std::move(r.pendingDestroy);
            r.pendingDestroy.clear();
            for (auto& [object, token] : batch)
            {
                if (token.expired())
                    continue;
                if (auto* g = dynamic_cast<GameObject*>(object))
                    DestroyObjectNow(*g);
                else if (auto* c = dynamic_cast<Component*>(object))
                    DestroyComponentNow(*c);
            }
        }
        if (!r.scenePending)
            break;
        // Eight rounds may run in one flush; the ninth is dropped, which ends a chain of scenes
        // loading each other.
        if (++loads > 8)
        {
            Log::Error("SceneManager: scene \"" + r.pendingScene + "\" keeps loading another scene; stopped");
            r.scenePending = false;
            break;
        }
        r.scenePending = false;
        // Copied, because a callback or the builder may request another scene and overwrite
        // pendingScene.
        const std::string name = r.pendingScene;
        auto it = r.builders.find(name);
        if (it == r.builders.end())
            continue;
        // Runs while the old Scene still exists, so OnDisable and OnDestroy can use scene().
        DestroyAllRoots(*r.active);
        r.active = std::make_unique<Scene>(name);
        SceneManager::Builder builder = it->second; // the builder may register scenes
        builder(*r.active);
        char when[64];
        std::snprintf(when, sizeof when, " (frame %d, t=%.3f s)", Time::frameCount, r.gameNow);
        Log::Info("SceneManager: scene \"" + name + "\" loaded" + when);
        SceneManager::sceneLoaded.Raise(*r.active);
    }
    CompactComponents();
    --r.busy;
}

void CoreAccess::SetScene(GameObject& g, Scene& s)
{
    g.m_scene = &s;
    for (GameObject* child : g.m_children)
        SetScene(*child, s);
}

std::unique_ptr<GameObject> CoreAccess::Detach(GameObject& g)
{
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& owners, std::vector<GameObject*>& order)
    {
        auto it = std::find_if(owners.begin(), owners.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == &g; });
        if (it != owners.end())
        {
            owned = std::move(*it);
            owners.erase(it);
        }
        // Searched separately from the owners, since SetSiblingIndex reorders only this list.
        order.erase(std::remove(order.begin(), order.end(), &g), order.end());
    };
    if (g.m_parent)
        take(g.m_parent->m_ownedChildren, g.m_parent->m_children);
    else
        take(g.m_scene->m_owned, g.m_scene->m_roots);
    g.m_parent = nullptr;
    return owned;
}

void CoreAccess::AdoptAsRoot(Scene& s, std::unique_ptr<GameObject> g)
{
    GameObject& ref = *g;
    SetScene(ref, s);
    s.m_roots.push_back(&ref);
    s.m_owned.push_back(std::move(g));
}

// Leaves the active state alone; SetParent calls RefreshActive once the move is complete.
void CoreAccess::AdoptAsChild(GameObject& parent, std::unique_ptr<GameObject> g)
{
    GameObject& ref = *g;
    ref.m_parent = &parent;
    SetScene(ref, *parent.m_scene);
    parent.m_children.push_back(&ref);
    parent.m_ownedChildren.push_back(std::move(g));
}
} // namespace engine

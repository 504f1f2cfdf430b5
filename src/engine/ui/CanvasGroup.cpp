/*
 * Answers questions about an object by climbing from it through its parents: enabled groups are
 * folded into one opacity or flag, and enabled masks must each contain the tested point. Nothing
 * is cached, so an answer reflects the hierarchy at the time of the call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// Visits the enabled groups from `go` upwards, stopping after one that ignores its parents.
template <class F> void ForGroups(const GameObject& go, F&& f)
{
    for (const GameObject* o = &go; o; o = o->parent())
    {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled())
            {
                f(*g);
                stop = stop || g->ignoreParentGroups;
            }
        // Checked after the whole object is done, so other groups beside the ignoring one still
        // count.
        if (stop)
            return;
    }
}
} // namespace

float CanvasGroup::AlphaAt(const GameObject& go)
{
    float a = 1.0f;
    // Two nested groups of 0.5 give 0.25; no groups give 1.
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go)
{
    bool yes = true;
    ForGroups(go, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go)
{
    bool yes = true;
    ForGroups(go, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

Rect Mask::ScreenRect() const
{
    return RectOf(gameObject()).WorldRect();
}

bool Mask::PassesMasks(const GameObject& go, glm::vec2 p)
{
    for (const GameObject* o = &go; o; o = o->parent())
        for (auto* m : o->GetComponents<Mask>())
            if (m->enabled())
            {
                const Rect r = m->ScreenRect();
                // Points exactly on an edge pass.
                if (p.x < r.x || p.x > r.xMax() || p.y < r.y || p.y > r.yMax())
                    return false;
            }
    return true;
}
} // namespace engine

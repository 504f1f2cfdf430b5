/*
 * Keeps a list of the enabled colliders and answers point and ray queries by testing them in turn.
 * Colliders add and remove themselves as they are enabled and disabled, and the first one also
 * installs the system that calls UpdateContacts in FixedStep and PostUpdate. That check compares
 * pairs of colliders with the contacts and bounds stored by the check before and stores the new
 * ones. Only then does it call the trigger handlers, so a handler that disables or destroys
 * colliders changes up-to-date lists.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace engine
{
namespace
{

struct Box
{
    glm::vec2 min{0}, max{0};
    glm::vec2 center() const { return (min + max) * 0.5f; }
    glm::vec2 half() const { return (max - min) * 0.5f; }
};

// Plain pointers, not owned. OnEnable adds a collider and OnDisable takes it out of all three
// containers, so an entry lasts no longer than the collider stays enabled.
struct World
{
    std::vector<Collider2D*> colliders;
    std::map<const Collider2D*, Box> lastBounds;               // as of the previous check
    std::vector<std::pair<Collider2D*, Collider2D*>> contacts; // (trigger, other)
    uint64_t nextSequence = 1;
};

World& W()
{
    static World world;
    return world;
}

// Checks contacts after fixed steps and after tweens (which advance in PostUpdate at lower orders).
class PhysicsSystem : public System
{
public:
    int order() const override { return 500; }
    void FixedStep() override { Physics2D::UpdateContacts(); }
    void PostUpdate() override { Physics2D::UpdateContacts(); }
};

void EnsureSystem()
{
    static PhysicsSystem* system = []
    {
        auto* s = new PhysicsSystem(); // lives for the process, like the Runtime
        Runtime::Get().AddSystem(s);
        return s;
    }();
    (void)system;
}

Box BoundsOf(const Collider2D& c)
{
    Box b;
    c.WorldBounds(b.min, b.max);
    return b;
}

// Separating axis test of two convex quads.
bool QuadsOverlap(const glm::vec2 a[4], const glm::vec2 b[4])
{
    // Two convex shapes are apart exactly when the normal of some side separates them, so the
    // sides of both quads are tried. The corners must go round the quad in order, as WorldCorners
    // gives them.
    const glm::vec2* quads[2] = {a, b};
    for (const glm::vec2* q : quads)
    {
        for (int i = 0; i < 4; ++i)
        {
            const glm::vec2 edge = q[(i + 1) % 4] - q[i];
            const glm::vec2 axis{-edge.y, edge.x};
            if (axis == glm::vec2(0.0f))
                continue;
            float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
            for (int k = 0; k < 4; ++k)
            {
                const float pa = a[k].x * axis.x + a[k].y * axis.y;
                const float pb = b[k].x * axis.x + b[k].y * axis.y;
                amin = std::min(amin, pa), amax = std::max(amax, pa);
                bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
            }
            // Strict, so shapes that just touch overlap: ranges 0..2 and 2..3 don't separate, 0..2
            // and 2.5..3 do. The axis needn't be unit length, as both ranges are scaled alike.
            if (amax < bmin || bmax < amin)
                return false;
        }
    }
    return true;
}

// Does the segment p0 -> p1 touch the box [-h, h]? (slab test)
bool SegmentHitsBox(glm::vec2 p0, glm::vec2 p1, glm::vec2 h)
{
    // t0..t1 is the part of the segment still inside the slabs tested so far. From (-3, 0) to (3,
    // 0) with h = (1, 1), x leaves 1/3..2/3 and y, having no movement, leaves that alone: a hit.
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = p1 - p0;
    for (int axis = 0; axis < 2; ++axis)
    {
        if (std::fabs(d[axis]) < 1e-9f)
        {
            if (p0[axis] < -h[axis] || p0[axis] > h[axis])
                return false;
            continue;
        }
        float a = (-h[axis] - p0[axis]) / d[axis];
        float b = (h[axis] - p0[axis]) / d[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    return true;
}

void Notify(Collider2D& self, Collider2D& other, bool enter)
{
    // Copy first: a handler may add or remove components.
    for (TriggerHandler* h : self.gameObject().GetComponents<TriggerHandler>())
    {
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->isActiveAndEnabled())
            continue;
        if (!other.IsAlive() || !other.isActiveAndEnabled())
            return;
        if (enter)
            h->OnTriggerEnter2D(other);
        else
            h->OnTriggerExit2D(other);
    }
}

void Report(Collider2D& trigger, Collider2D& other, bool enter)
{
    // Taken before the first callback, which may destroy either collider; after that the
    // references themselves can't be asked. The trigger's side hears first, and the other side
    // only if both are still alive.
    std::weak_ptr<void> a = trigger.AliveToken(), b = other.AliveToken();
    Notify(trigger, other, enter);
    if (a.expired() || b.expired())
        return;
    Notify(other, trigger, enter);
}

bool IsContact(const World& w, const Collider2D* t, const Collider2D* o)
{
    // Matches either order, since the roles can swap between checks when isTrigger changes.
    for (const auto& [a, b] : w.contacts)
        if ((a == t && b == o) || (a == o && b == t))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- colliders

int Collider2D::layer() const
{
    return gameObject().layer();
}

int Collider2D::sortOrder() const
{
    if (sortOrderOverride)
        return *sortOrderOverride;
    if (auto* sr = gameObject().GetComponent<SpriteRenderer>())
        return sr->sortingOrder;
    return 0;
}

void Collider2D::WorldBounds(glm::vec2& min, glm::vec2& max) const
{
    glm::vec2 c[4];
    WorldCorners(c);
    min = max = c[0];
    for (int i = 1; i < 4; ++i)
    {
        min = glm::min(min, c[i]);
        max = glm::max(max, c[i]);
    }
}

bool Collider2D::Overlaps(const Collider2D& other) const
{
    glm::vec2 a[4], b[4];
    WorldCorners(a);
    other.WorldCorners(b);
    return QuadsOverlap(a, b);
}

void Collider2D::OnEnable()
{
    EnsureSystem();
    World& w = W();
    m_Sequence = w.nextSequence++;
    w.colliders.push_back(this);
    // Gives the first check a starting place, so even a move made before it is tested for passing
    // through something.
    w.lastBounds[this] = BoundsOf(*this);
}

void Collider2D::OnDisable()
{
    World& w = W();
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), this), w.colliders.end());
    w.lastBounds.erase(this);
    // Contacts go without an exit event; the handlers on both sides hear nothing from here.
    w.contacts.erase(std::remove_if(w.contacts.begin(), w.contacts.end(),
                                    [this](const auto& p) { return p.first == this || p.second == this; }),
                     w.contacts.end());
}

void BoxCollider2D::WorldCorners(glm::vec2 out[4]) const
{
    const glm::mat4 m = transform().LocalToWorld();
    const glm::vec2 h = size * 0.5f;
    // The corners go round the box, so neighbours in the array share a side. QuadsOverlap and
    // OverlapPoint both depend on that.
    const glm::vec2 local[4] = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(-h.x, h.y),
                                offset + glm::vec2(h.x, h.y), offset + glm::vec2(h.x, -h.y)};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec4 p = m * glm::vec4(local[i], 0.0f, 1.0f);
        out[i] = {p.x, p.y};
    }
}

bool BoxCollider2D::OverlapPoint(glm::vec2 world) const
{
    glm::vec2 c[4];
    WorldCorners(c);
    // Inside when on the inner side of all four edges (either winding).
    int sign = 0;
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec2 e = c[(i + 1) % 4] - c[i];
        const glm::vec2 d = world - c[i];
        const float cross = e.x * d.y - e.y * d.x;
        // Zero means the point lies on this side's line, which rules nothing out, so border points
        // count as inside. For corners (0, 0), (0, 2), (2, 2), (2, 0), point (1, 1) gives -2 four
        // times, while (3, 1) gives -6, -2, then 2 and is outside.
        if (cross == 0.0f)
            continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0 || (c[0] == world);
}

std::optional<float> BoxCollider2D::IntersectRay(glm::vec2 origin, glm::vec2 direction,
                                                 float maxDistance) const
{
    // In the box's own space the ray stays a straight line with the same parameter.
    const glm::vec3 o = transform().InverseTransformPoint({origin, 0.0f});
    // Transforming a second point lets the box's position cancel out in the subtraction. ld keeps
    // its scaled length, so t still counts in world lengths of direction. A box of size 1 at scale
    // 2 on the origin, hit from (-5, 0) along (1, 0), has lo.x = -2.5 and ld.x = 0.5, giving t = 2
    // / 0.5 = 4.
    const glm::vec3 e = transform().InverseTransformPoint({origin + direction, 0.0f});
    const glm::vec2 lo{o.x, o.y};
    const glm::vec2 ld = glm::vec2(e.x, e.y) - lo;
    const glm::vec2 h = size * 0.5f;
    // Starting at 0 ignores what lies behind the origin and makes a ray that starts inside the box
    // return 0.
    float t0 = 0.0f, t1 = maxDistance;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float p = lo[axis] - offset[axis];
        if (std::fabs(ld[axis]) < 1e-9f)
        {
            if (p < -h[axis] || p > h[axis])
                return std::nullopt;
            continue;
        }
        float a = (-h[axis] - p) / ld[axis];
        float b = (h[axis] - p) / ld[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return std::nullopt;
    }
    return t0;
}

// ---------------------------------------------------------------- queries

const std::vector<Collider2D*>& Physics2D::colliders()
{
    return W().colliders;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, int layerMask)
{
    std::vector<Collider2D*> hits;
    for (Collider2D* c : W().colliders)
        if ((layerMask & (1 << c->layer())) && c->OverlapPoint(point))
            hits.push_back(c);
    // Topmost first: higher sort order, then smaller z, then the most recently enabled. Sequence
    // numbers are unique, so the result doesn't depend on the list's order.
    std::sort(hits.begin(), hits.end(),
              [](const Collider2D* a, const Collider2D* b)
              {
                  if (a->sortOrder() != b->sortOrder())
                      return a->sortOrder() > b->sortOrder();
                  const float za = a->transform().position().z, zb = b->transform().position().z;
                  if (za != zb)
                      return za < zb;
                  return a->enableSequence() > b->enableSequence();
              });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, int layerMask)
{
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask)
{
    RaycastHit2D best;
    // With no length or direction to follow, this becomes a point query at distance 0. It also
    // keeps a zero len out of the division below.
    if (distance <= 0.0f || direction == glm::vec2(0.0f))
    {
        if (Collider2D* c = OverlapPoint(origin, layerMask))
            best = RaycastHit2D{c, origin, 0.0f};
        return best;
    }
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const glm::vec2 dir = direction / len;
    std::vector<std::pair<float, Collider2D*>> hits;
    for (Collider2D* c : W().colliders)
        if (layerMask & (1 << c->layer()))
            if (auto d = c->IntersectRay(origin, dir, distance))
                hits.push_back({*d, c});
    if (hits.empty())
        return best;
    // Nearest first; at the same distance the topmost, as for point queries.
    const float nearest = std::min_element(hits.begin(), hits.end())->first;
    std::vector<Collider2D*> atNearest;
    for (const auto& [d, c] : hits)
        if (d <= nearest + 1e-6f)
            atNearest.push_back(c);
    std::sort(atNearest.begin(), atNearest.end(),
              [](const Collider2D* a, const Collider2D* b)
              {
                  if (a->sortOrder() != b->sortOrder())
                      return a->sortOrder() > b->sortOrder();
                  return a->enableSequence() > b->enableSequence();
              });
    return RaycastHit2D{atNearest.front(), origin + dir * nearest, nearest};
}

void Physics2D::UpdateContacts()
{
    World& w = W();
    std::map<const Collider2D*, Box> now;
    for (Collider2D* c : w.colliders)
        now[c] = BoundsOf(*c);

    struct Event
    {
        Collider2D* trigger;
        Collider2D* other;
        bool enter;
    };
    std::vector<Event> events;
    std::vector<std::pair<Collider2D*, Collider2D*>> contacts;
    const auto colliders = w.colliders;
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        for (size_t j = i + 1; j < colliders.size(); ++j)
        {
            Collider2D* a = colliders[i];
            Collider2D* b = colliders[j];
            if (!a->isTrigger && !b->isTrigger)
                continue;
            if (&a->gameObject() == &b->gameObject())
                continue;
            // When both are triggers, the one earlier in the list takes the trigger's role.
            Collider2D* trigger = a->isTrigger ? a : b;
            Collider2D* other = trigger == a ? b : a;
            const bool was = IsContact(w, trigger, other);
            const bool is = trigger->Overlaps(*other);
            if (is)
                contacts.push_back({trigger, other});
            if (was && !is)
                events.push_back({trigger, other, false});
            if (!was && is)
                events.push_back({trigger, other, true});
            if (!was && !is)
            {
                // Passed right through since the last check?
                const Box tp = w.lastBounds.count(trigger) ? w.lastBounds[trigger] : now[trigger];
                const Box op = w.lastBounds.count(other) ? w.lastBounds[other] : now[other];
                // Follows the other's centre as seen from the trigger, so both may move, and grows
                // the box by both half sizes so that a point can stand for the other. With halves
                // of 0.5 and a move from x = -5 to 5 past a trigger at 0, the path crosses [-1,
                // 1]: a pass.
                const glm::vec2 p0 = op.center() - tp.center();
                const glm::vec2 p1 = now[other].center() - now[trigger].center();
                const glm::vec2 h = now[trigger].half() + now[other].half();
                // Without relative movement there's no pass. A resting pair whose bounds overlap
                // while the turned shapes don't would otherwise be reported at every check.
                if (p0 != p1 && SegmentHitsBox(p0, p1, h))
                {
                    events.push_back({trigger, other, true});
                    events.push_back({trigger, other, false});
                }
            }
        }
    }
    // Stored before any handler runs, so that OnDisable called from one removes its collider from
    // the new lists; storing later would bring the removed pointers back.
    w.contacts = std::move(contacts);
    w.lastBounds = std::move(now);

    for (const Event& e : events)
    {
        // Earlier callbacks may have destroyed or disabled either side.
        const auto& live = w.colliders;
        // Only the addresses are compared, since the object behind a pointer may be gone.
        if (std::find(live.begin(), live.end(), e.trigger) == live.end() ||
            std::find(live.begin(), live.end(), e.other) == live.end())
            continue;
        Report(*e.trigger, *e.other, e.enter);
    }
}

} // namespace engine

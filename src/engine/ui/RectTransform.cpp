/*
 * Computes a UI element's rectangle from its parent's and writes the matching x and y into the
 * object's Transform. Sizes are not stored: rect() works them out by recursing up the parents,
 * while positions are pushed down by Sync. Most setters go through Edit, which syncs before and
 * after the change so that direct moves of the transform are kept. World-space queries first run
 * SyncChain, so that the transforms they convert through are up to date.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine
{
RectTransform& RectOf(GameObject& go)
{
    if (auto* rt = go.GetComponent<RectTransform>())
        return *rt;
    return go.AddComponent<RectTransform>();
}

void RectTransform::Awake()
{
    Sync();
}

// Looks at the direct parent only; a parent object without a RectTransform ends the chain. In that
// case nothing is cached and the lookup is repeated on each call.
RectTransform* RectTransform::parentRect() const
{
    GameObject* p = gameObject().parent();
    if (!p)
        return nullptr;
    // Looking the component up is the costly part of a layout pass: remember it per parent.
    if (p != m_cachedParentObject || !m_cachedParent)
    {
        m_cachedParentObject = p;
        m_cachedParent = p->GetComponent<RectTransform>();
    }
    return m_cachedParent.get();
}

Rect RectTransform::ParentRect() const
{
    if (RectTransform* p = parentRect())
        return p->rect();
    return Rect{};
}

Rect RectTransform::rect() const
{
    return RectIn(ParentRect());
}

// Uses only the parent's size, not its position. With a parent 400 wide, anchors 0 to 1, a
// sizeDelta of -40 and pivot 0.5, the width is 360 and x is -180.
Rect RectTransform::RectIn(const Rect& parent) const
{
    const glm::vec2 size{parent.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                         parent.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::size() const
{
    const Rect r = rect();
    return {r.width, r.height};
}

// The result is in the parent's local space, whose origin is the parent's pivot. For a parent with
// x -200 and width 400, anchors at 1 give 200; anchors 0 to 1 with pivot 0.5 give 0.
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const
{
    const glm::vec2 a = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

void RectTransform::Sync()
{
    SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parentRect)
{
    glm::vec3& local = transform().localPosition;
    // Someone moved the transform directly (a position tween): keep that move.
    if (m_written && (local.x != m_lastWritten.x || local.y != m_lastWritten.y))
        m_anchoredPosition += glm::vec2(local.x, local.y) - m_lastWritten;
    const glm::vec2 p = AnchorReference(parentRect) + m_anchoredPosition;
    local.x = p.x;
    local.y = p.y;
    m_lastWritten = p;
    m_written = true;
}

void RectTransform::SyncChain() const
{
    std::vector<RectTransform*> chain;
    // The const_cast lets const queries bring positions in step. The chain is gathered upwards and
    // then synced from the top down.
    for (auto* rt = const_cast<RectTransform*>(this); rt; rt = rt->parentRect())
        chain.push_back(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Sync();
}

// Includes a direct move that no sync has taken over yet, without storing it, so the answer is the
// same before and after the sync.
glm::vec2 RectTransform::anchoredPosition() const
{
    const glm::vec3& local = transform().localPosition;
    if (m_written && (local.x != m_lastWritten.x || local.y != m_lastWritten.y))
        return m_anchoredPosition + glm::vec2(local.x, local.y) - m_lastWritten;
    return m_anchoredPosition;
}

glm::vec3 RectTransform::anchoredPosition3D() const
{
    const glm::vec2 p = anchoredPosition();
    return {p.x, p.y, transform().localPosition.z};
}

// Every setter first takes over any direct move of the transform, changes one value, then puts
// the transform where the new values say.
template <class F> void RectTransform::Edit(F&& change)
{
    // Without this first sync, a pending direct move would be added on top of the new value: after
    // a move of 10, setting the position to 0 would end at 10.
    Sync();
    change();
    Sync();
}

// anchoredPosition and sizeDelta keep their values, so changing an anchor can move and resize the
// element.
void RectTransform::SetAnchorMin(glm::vec2 v)
{
    Edit([&] { m_anchorMin = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v)
{
    Edit([&] { m_anchorMax = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max)
{
    Edit(
        [&]
        {
            m_anchorMin = min;
            m_anchorMax = max;
        });
}
// With equal anchors the pivot point stays in place and the rectangle shifts around it: at width
// 100, going from pivot 0.5 to 0 changes its span from -50..50 to 0..100.
void RectTransform::SetPivot(glm::vec2 v)
{
    Edit([&] { m_pivot = v; });
}
void RectTransform::SetAnchoredPosition(glm::vec2 v)
{
    Edit([&] { m_anchoredPosition = v; });
}
void RectTransform::SetAnchoredPosition3D(glm::vec3 v)
{
    SetAnchoredPosition({v.x, v.y});
    // Sync handles just x and y, so z is written straight to the transform.
    transform().localPosition.z = v.z;
}
void RectTransform::SetSizeDelta(glm::vec2 v)
{
    Edit([&] { m_sizeDelta = v; });
}

glm::vec2 RectTransform::offsetMin() const
{
    return anchoredPosition() - m_sizeDelta * m_pivot;
}
glm::vec2 RectTransform::offsetMax() const
{
    return anchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot);
}
// Moves the lower-left corner and leaves the upper-right one where it is. A change of 10 with
// pivot 0.5 shrinks the size by 10 and shifts the position by 5. sizeDelta can be written outside
// Edit because this element's localPosition does not depend on it.
void RectTransform::SetOffsetMin(glm::vec2 v)
{
    const glm::vec2 change = v - offsetMin();
    m_sizeDelta -= change;
    SetAnchoredPosition(anchoredPosition() + change * (glm::vec2(1.0f) - m_pivot));
}
void RectTransform::SetOffsetMax(glm::vec2 v)
{
    const glm::vec2 change = v - offsetMax();
    m_sizeDelta += change;
    SetAnchoredPosition(anchoredPosition() + change * m_pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // The upper-right offset is positive outwards, so insets are negated. As each offset setter
    // keeps the opposite corner, the second call does not undo the first.
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 pivotValue, glm::vec2 position, glm::vec2 sizeValue)
{
    Edit(
        [&]
        {
            m_anchorMin = m_anchorMax = anchor;
            m_pivot = pivotValue;
            m_sizeDelta = sizeValue;
            m_anchoredPosition = position;
        });
}

void RectTransform::StretchAcrossTop(float height, float fromTop, float sideInset)
{
    Edit(
        [&]
        {
            // With the pivot on the top edge, the y position is simply the distance down and does
            // not depend on the height. A sideInset of 15 under a parent 400 wide gives 370,
            // centred.
            m_anchorMin = {0.0f, 1.0f};
            m_anchorMax = {1.0f, 1.0f};
            m_pivot = {0.5f, 1.0f};
            m_sizeDelta = {-2.0f * sideInset, height};
            m_anchoredPosition = {0.0f, -fromTop};
        });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value)
{
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    glm::vec2 delta = m_sizeDelta;
    // Takes off what the anchors already span: for 300 in a parent of 400 with anchors 0 to 0.5,
    // the delta is 100. If the parent is resized later, an element with unequal anchors changes
    // size with it.
    delta[i] = value - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value)
{
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Edit(
        [&]
        {
            const float anchor = fromEnd ? 1.0f : 0.0f;
            m_anchorMin[axis] = anchor;
            m_anchorMax[axis] = anchor;
            m_sizeDelta[axis] = value;
            // Position is measured to the pivot, so the part of the size between edge and pivot is
            // added. For an inset of 10, a size of 50 and pivot 0.5 this is 35 from the left, or
            // -35 from the top, since y points up. The other axis is left alone.
            m_anchoredPosition[axis] =
                fromEnd ? -inset - value * (1.0f - m_pivot[axis]) : inset + value * m_pivot[axis];
        });
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = rect();
    return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.yMax(), 0), glm::vec3(r.xMax(), r.yMax(), 0),
            glm::vec3(r.xMax(), r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const
{
    SyncChain();
    auto corners = GetLocalCorners();
    const glm::mat4 m = transform().LocalToWorld();
    for (auto& c : corners)
        c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

// For a rotated element the bounds are larger than the element: a square of 100 turned by 45
// degrees gives about 141.
Rect RectTransform::WorldRect() const
{
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c)
    {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 world) const
{
    SyncChain();
    const glm::vec3 p = transform().InverseTransformPoint(glm::vec3(world, 0.0f));
    return {p.x, p.y};
}

// Tests in local space, so a rotated or scaled element is tested by its real shape. Edges count as
// inside, so two elements that share an edge both contain a point on it.
bool RectTransform::ContainsWorldPoint(glm::vec2 world) const
{
    const glm::vec2 p = WorldToLocal(world);
    const Rect r = rect();
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}
} // namespace engine

/*
 * Moves a content rectangle under a viewport in response to drags, the wheel, code and its own
 * momentum. A drag or wheel step works out a new anchored position, asks CalculateOffset how far
 * that would leave the content outside its limits, and applies as much of the correction as the
 * movement type calls for. LateUpdate carries the motion on: it springs or glides the content
 * while no drag is held, measures the speed while one is, and reports a changed normalized
 * position. Limits are compared in the viewport's local space, but the content is moved through
 * its anchored position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// Past an end the content follows the pointer less and less: at most one view size away.
float RubberDelta(float overStretching, float viewSize)
{
    // A view without size would make the division below meaningless, so it gives no stretch.
    if (viewSize <= 0.0f)
        return 0.0f;
    // The result keeps the sign of the overshoot. In a view of 400, an overshoot of 100 gives (1 -
    // 1 / 1.1375) * 400, about 48, and one of 400 only about 142.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, reaching it in about `smoothTime`.
float SpringStep(float current, float target, float& speed, float smoothTime, float dt)
{
    // The floor keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    // The speed goes back to the caller, which must pass it in again on the next frame for the
    // motion to be smooth.
    speed = (speed - omega * temp) * decay;
    return target + (change + temp) * decay;
}
} // namespace

RectTransform& ScrollRect::viewRect() const
{
    if (RectTransform* v = viewport.get())
        return *v;
    return RectOf(gameObject());
}

Rect ScrollRect::ViewBounds() const
{
    return viewRect().rect();
}

Rect ScrollRect::ContentBounds() const
{
    RectTransform* c = content.get();
    if (!c)
        return Rect{};
    // The corners go through world space into the viewport's space, and the loop takes the box
    // around them, so a scaled or rotated content is still measured in view units.
    const auto corners = c->GetWorldCorners();
    const RectTransform& view = viewRect();
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (const auto& w : corners)
    {
        const glm::vec2 p = view.WorldToLocal({w.x, w.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Rect b{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    // Content smaller than the view is treated as view-sized, sitting at its pivot's side.
    const Rect v = ViewBounds();
    const glm::vec2 pivot = c->pivot();
    if (b.width < v.width)
    {
        // With a view of 400 and a content of 100, pivot 0 leaves x alone, 0.5 lowers it by 150
        // and 1 by 300. The widened box is never narrower than the view, so the slack computed
        // from it is not negative.
        b.x -= (v.width - b.width) * pivot.x;
        b.width = v.width;
    }
    if (b.height < v.height)
    {
        b.y -= (v.height - b.height) * pivot.y;
        b.height = v.height;
    }
    return b;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const
{
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted || !content)
        return offset;
    const Rect v = ViewBounds();
    const Rect c = ContentBounds();
    const float cMin[2] = {c.x + delta.x, c.y + delta.y};
    const float cMax[2] = {c.xMax() + delta.x, c.yMax() + delta.y};
    const float vMin[2] = {v.x, v.y};
    const float vMax[2] = {v.xMax(), v.yMax()};
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a)
    {
        if (!enabled[a])
            continue;
        // A gap at the low end is closed by a negative offset: content starting at 30 in a view
        // starting at 0 gives -30. The box is at least view-sized, so gaps at both ends cannot
        // occur together, and the small tolerance keeps rounding from causing endless corrections.
        if (cMin[a] > vMin[a] + 1e-3f)
            offset[a] = vMin[a] - cMin[a];
        else if (cMax[a] < vMax[a] - 1e-3f)
            offset[a] = vMax[a] - cMax[a];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position)
{
    RectTransform* c = content.get();
    if (!c)
        return;
    // An axis that is switched off keeps its present coordinate, whatever the caller worked out
    // for it.
    glm::vec2 current = c->anchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::normalizedPosition() const
{
    const Rect v = ViewBounds();
    const Rect c = ContentBounds();
    glm::vec2 n{0.0f};
    const float slackX = c.width - v.width;
    const float slackY = c.height - v.height;
    // With the view at 0, 400 wide, and the content at -150, 1000 wide, the slack is 600 and the
    // result 150 / 600 = 0.25. Without slack there is nothing to divide by, so the answer is just
    // which side the content has moved to.
    n.x = slackX > 1e-3f ? (v.x - c.x) / slackX : (v.x > c.x ? 1.0f : 0.0f);
    n.y = slackY > 1e-3f ? (v.y - c.y) / slackY : (v.y > c.y ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::SetNormalizedAxis(int axis, float value)
{
    RectTransform* c = content.get();
    if (!c)
        return;
    const Rect v = ViewBounds();
    const Rect b = ContentBounds();
    const float slack = axis == 0 ? b.width - v.width : b.height - v.height;
    const float currentMin = axis == 0 ? b.x : b.y;
    // The inverse of normalizedPosition: 0.25 of a slack of 600 puts the content's low edge 150
    // below the view's. The value is not clamped, so one outside 0 to 1 places the content past an
    // end.
    const float wantedMin = (axis == 0 ? v.x : v.y) - value * slack;
    const float move = wantedMin - currentMin;
    if (std::fabs(move) < 1e-4f)
        return;
    // The move is measured in the viewport's space; the content moves in its parent's.
    const RectTransform& view = viewRect();
    // The fourth component is 0 because this is a direction: the viewport's rotation and scale
    // apply to it, its position does not.
    const glm::mat4 viewToWorld = view.transform().LocalToWorld();
    glm::vec3 worldMove =
        glm::vec3(viewToWorld * glm::vec4(axis == 0 ? move : 0.0f, axis == 1 ? move : 0.0f, 0, 0));
    glm::vec2 localMove{worldMove.x, worldMove.y};
    if (Transform* parent = c->transform().parent())
    {
        // Subtracting the transformed origin cancels the parent's own position and leaves only the
        // move.
        const glm::vec3 a = parent->InverseTransformPoint(glm::vec3(0.0f));
        const glm::vec3 b2 = parent->InverseTransformPoint(worldMove);
        localMove = glm::vec2(b2 - a);
    }
    // Set directly rather than through SetContentAnchoredPosition, so code can place the content
    // along an axis that is switched off for the user.
    c->SetAnchoredPosition(c->anchoredPosition() + localMove);
    // Otherwise a glide in progress would carry the content away from the requested place.
    m_velocity[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p)
{
    // The second call measures the bounds afresh, after the first has moved the content.
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x)
{
    SetNormalizedAxis(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y)
{
    SetNormalizedAxis(1, y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&)
{
    // Stops a glide before any drag has begun, without marking the view as dragged.
    m_velocity = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    if (!isActiveAndEnabled() || !content)
        return;
    // From where the finger went down, so the content stays under it once the drag starts.
    m_pointerStart = viewRect().WorldToLocal(e.pressPosition);
    m_contentStart = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (!m_dragging || !isActiveAndEnabled() || !content)
        return;
    const glm::vec2 pointer = viewRect().WorldToLocal(e.position);
    // Worked out from the start of the drag rather than from the last event, so the resistance
    // depends on the whole pull and does not build up from event to event.
    glm::vec2 position = m_contentStart + (pointer - m_pointerStart);
    // The bounds are measured where the content is now, so the offset is asked for the difference
    // between the new position and the present one.
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly at its limit. An elastic view then gives back part of the
    // overshoot: pulled 100 too far in a view of 400, the offset is -100, RubberDelta returns
    // about -48, and the content ends about 48 past the end.
    position += offset;
    if (movementType == MovementType::Elastic)
    {
        const Rect v = ViewBounds();
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    // The speed measured during the drag is kept, and LateUpdate goes on from it.
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e)
{
    if (!isActiveAndEnabled() || !content)
        return;
    glm::vec2 delta = e.delta;
    // A vertical-only view turns a sideways wheel into vertical scrolling, and the other way.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y))
        delta.y = delta.x;
    if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x))
        delta.x = delta.y;
    glm::vec2 position = content->anchoredPosition();
    position.x -= delta.x * scrollSensitivity;
    position.y -= delta.y * scrollSensitivity;
    // Only a clamped view is corrected at once. An elastic one may pass its end here and is pulled
    // back by LateUpdate.
    position += CalculateOffset(position - content->anchoredPosition()) *
                (movementType == MovementType::Clamped ? 1.0f : 0.0f);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.get();
    if (!c)
        return;
    const float dt = Time::unscaledDeltaTime;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!m_dragging && dt > 0.0f && (offset != glm::vec2(0.0f) || m_velocity != glm::vec2(0.0f)))
    {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a)
        {
            // The spring takes precedence over the glide on an axis past its end, and works with
            // inertia off too. Its target is measured anew each frame.
            if (movementType == MovementType::Elastic && offset[a] != 0.0f)
            {
                float speed = m_velocity[a];
                position[a] = SpringStep(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                m_velocity[a] = speed;
            }
            else if (inertia)
            {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate: at 0.135, a speed of 1000 falls to 135 after one second, however many
                // frames that took.
                m_velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(m_velocity[a]) < 1.0f)
                    m_velocity[a] = 0.0f;
                position[a] += m_velocity[a] * dt;
            }
            else
                m_velocity[a] = 0.0f;
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0.0f)
    {
        // The speed is blended in gradually, about a sixth per frame at 60 frames a second, so one
        // uneven frame does not decide the release speed. From 0.1 seconds a frame it is taken
        // over whole.
        const glm::vec2 now = (c->anchoredPosition() - m_previousPosition) / dt;
        m_velocity += (now - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Must follow the measurement above, and runs without a drag too, so that a new drag is
    // measured from the last frame.
    m_previousPosition = c->anchoredPosition();
    const glm::vec2 n = normalizedPosition();
    // Comparing here catches movement from any source. The far-off initial value makes the first
    // update with a content report as well.
    if (glm::length(n - m_lastReported) > 1e-5f)
    {
        m_lastReported = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnDisable()
{
    m_dragging = false;
    m_velocity = glm::vec2(0.0f);
}
} // namespace engine

#pragma once
// A scroll view: a viewport that shows part of a larger content rectangle, moved by dragging.
//
// Dragging moves the content with the pointer along the enabled axes. Past the content's ends an
// elastic view gives way less and less (a rubber band) and springs back on release; a clamped
// view stops at the ends. Released with speed, the content glides on and slows down (inertia).
// normalizedPosition is 0 at the left / bottom end and 1 at the right / top end.
//
// The drag hooks are virtual so a subclass can look at a drag first and decide whether ordinary
// scrolling gets it (call the base hook) or not.

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine
{
class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    enum class MovementType
    {
        Unrestricted,
        Elastic,
        Clamped,
    };

    Ref<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back from past an end.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 40.0f;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    glm::vec2 velocity() const { return m_velocity; }
    void SetVelocity(glm::vec2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = glm::vec2(0.0f); }
    bool isDragging() const { return m_dragging; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

    // Content and view bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

protected:
    RectTransform& viewRect() const;

private:
    // How far the content must move along each axis to be back within its limits, were it
    // moved by `delta` first.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedAxis(int axis, float value);

    glm::vec2 m_velocity{0.0f};
    glm::vec2 m_pointerStart{0.0f};
    glm::vec2 m_contentStart{0.0f};
    glm::vec2 m_previousPosition{0.0f};
    glm::vec2 m_lastReported{-1e9f};
    bool m_dragging = false;
};
} // namespace engine

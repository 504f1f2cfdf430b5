#pragma once
// A vertical scroll view that turns a sustained, mostly horizontal drag into one page change of
// its scroller and passes every other drag on to ordinary vertical scrolling.

#include <glm/vec2.hpp>

#include "engine/ui/ScrollRect.h"

class ScrollviewController;

class ScrollviewPassthrough : public engine::ScrollRect
{
public:
    // Scene settings.
    ScrollviewController* m_ScrollViewController = nullptr;
    // Drag seconds between two evaluations of the travel.
    float m_DeltaTimeLimit = 0.5f;
    // A drag is horizontal when its vertical travel is below its horizontal travel divided by
    // this.
    float m_VerticalTollerance = 10.0f;

    float m_Timer = 0.0f;
    glm::vec2 m_DragDelta{0.0f};
    bool m_ReturnToBase = false;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    // One drag event of `delta` travel, `dt` seconds after the last: sums the travel and, once
    // the limit has passed, pages when the drag is horizontal enough. True when the event goes
    // on to vertical scrolling.
    bool Evaluate(glm::vec2 delta, bool dragging, float dt);
};

/*
 * Sits between the drag events and the base scroll view: Evaluate sums each event's travel and
 * decides whether the base also handles it. The controller's m_DebounceDrag is set here after a
 * page change, and while it is set every drag goes straight to vertical scrolling.
 */
#include "ui/ScrollviewPassthrough.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "ui/ScrollviewController.h"

void ScrollviewPassthrough::OnBeginDrag(engine::PointerEventData& e)
{
    m_DragDelta = glm::vec2(0.0f);
    m_Timer = 0.0f;
    ScrollRect::OnBeginDrag(e);
}

void ScrollviewPassthrough::OnDrag(engine::PointerEventData& e)
{
    if (Evaluate(e.delta, e.dragging, engine::Time::unscaledDeltaTime))
        ScrollRect::OnDrag(e);
}

void ScrollviewPassthrough::OnEndDrag(engine::PointerEventData& e)
{
    m_DragDelta = glm::vec2(0.0f);
    ScrollRect::OnEndDrag(e);
}

bool ScrollviewPassthrough::Evaluate(glm::vec2 delta, bool dragging, float dt)
{
    m_ReturnToBase = true;
    if (!m_ScrollViewController || m_ScrollViewController->m_DebounceDrag)
        return m_ReturnToBase;
    m_DragDelta += delta;
    if (!dragging)
        return m_ReturnToBase;
    m_Timer += dt;
    if (m_Timer <= m_DeltaTimeLimit)
        return m_ReturnToBase;
    // Only the timer restarts; the travel keeps adding up until the drag ends.
    m_Timer = 0.0f;
    // At tolerance 10, 200 across with 15 down pages (15 < 20), but 25 down does not.
    if (std::fabs(m_DragDelta.y) < std::fabs(m_DragDelta.x) / m_VerticalTollerance)
    {
        // The finger moved right: the page to the left comes in.
        if (m_DragDelta.x > 0.0f)
            m_ScrollViewController->ScrollLeft(1, true);
        else
            m_ScrollViewController->ScrollRight(1, true);
        m_ScrollViewController->m_DebounceDrag = true;
        m_ReturnToBase = false;
    }
    return m_ReturnToBase;
}

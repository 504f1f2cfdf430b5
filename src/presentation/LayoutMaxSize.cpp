/*
 * Measures an element at its natural width and then decides whether to pin it. Start and a screen
 * change both lead through AfterLayout to Apply, with m_Pending keeping waits from piling up.
 */
#include "presentation/LayoutMaxSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

void LayoutMaxSize::Start()
{
    m_Watch.Take();
    StartRoutine(AfterLayout());
}

void LayoutMaxSize::Update()
{
    if (m_Watch.Changed() && !m_Pending)
        StartRoutine(AfterLayout());
}

engine::Routine LayoutMaxSize::AfterLayout()
{
    m_Pending = true;
    co_await engine::WaitFrames(1);
    m_Pending = false;
    Apply();
}

float LayoutMaxSize::Cap() const
{
    if (const engine::RectTransform* reference = m_RectTransform.get())
        return reference->rect().width - m_TotalPaddingRequired;
    return m_FixedWidth;
}

void LayoutMaxSize::Apply()
{
    engine::LayoutElement* element = m_LayoutElement.get();
    if (!element)
        return;
    // The natural width shows only once the element no longer states its own and the layout
    // has run again.
    element->SetEnabled(false);
    engine::Canvas::ForceUpdateCanvases();
    m_CurrentPreferredWidth = engine::RectOf(element->gameObject()).rect().width;
    const float cap = Cap();
    // A reference 400 wide less a padding of 40 caps at 360, so a natural 500 is pinned to 360. At
    // or below the cap the element stays disabled and the layout keeps the natural width.
    if (m_CurrentPreferredWidth > cap)
    {
        element->preferredWidth = cap;
        element->SetEnabled(true);
        engine::Canvas::ForceUpdateCanvases();
    }
}

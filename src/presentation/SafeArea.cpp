/*
 * Maps the safe area's pixels to anchor fractions, on start and on each change the watch reports.
 */
#include "presentation/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Start()
{
    Apply();
}

void SafeArea::Update()
{
    if (m_Watch.Changed())
        Apply();
}

void SafeArea::Apply()
{
    m_Watch.Take();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (width <= 0 || height <= 0)
        return;
    const engine::Rect area = engine::Screen::safeArea();
    // On a screen 1000 wide, an area from 50 to 950 gives horizontal anchors 0.05 and 0.95.
    engine::RectOf(gameObject())
        .SetAnchors({area.x / width, area.y / height}, {area.xMax() / width, area.yMax() / height});
}

/*
 * Enabling the component, or a screen change seen by the watch, starts a one-frame wait, after
 * which the image's texture rectangle is rewritten.
 */
#include "presentation/UIBackgroundAspectCorrect.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

void UIBackgroundAspectCorrect::OnEnable()
{
    m_Watch.Take();
    StartRoutine(AfterLayout());
}

void UIBackgroundAspectCorrect::Update()
{
    if (m_Watch.Changed() && !m_Pending)
        StartRoutine(AfterLayout());
}

engine::Routine UIBackgroundAspectCorrect::AfterLayout()
{
    m_Pending = true;
    co_await engine::WaitFrames(1);
    m_Pending = false;
    Apply();
}

engine::Rect UIBackgroundAspectCorrect::Corrected(engine::Rect uv, glm::vec2 imageSize, int width, int height)
{
    if (imageSize.x <= 0 || width <= 0)
        return uv;
    // Whole-number division: a 1080 × 2340 screen gives q = 2, so a 1080 × 2340 image with shown
    // height 1 gets width 2.1667 / 2 = 1.083.
    const int q = std::max(1, height / width);
    uv.width = (imageSize.y / imageSize.x) * uv.height / static_cast<float>(q);
    return uv;
}

void UIBackgroundAspectCorrect::Apply()
{
    if (engine::RawImage* image = m_RawImage.get())
        image->uvRect =
            Corrected(image->uvRect, m_ImageSize, engine::Screen::width(), engine::Screen::height());
}

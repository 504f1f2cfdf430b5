/*
 * Compares the label with what was fitted last, late in each frame, and refits only on a
 * difference.
 */
#include "presentation/TextFitWidth.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void TextFitWidth::LateUpdate()
{
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text)
        return;
    if (text->text() != m_Fitted || engine::RectOf(gameObject()).rect().width != m_FittedWidth)
        Fit();
}

void TextFitWidth::Fit()
{
    engine::Text* text = gameObject().GetComponent<engine::Text>();
    if (!text)
        return;
    // Captured once, before any shrinking, so that later fits start from the full size and can
    // grow back.
    if (baseSize <= 0)
        baseSize = text->style().size;
    const float width = engine::RectOf(gameObject()).rect().width;
    m_Fitted = text->text();
    m_FittedWidth = width;
    engine::TextStyle style = text->style();
    style.size = baseSize;
    style.wrap = false;
    const float natural = engine::TextLayout::Measure(m_Fitted, style).x;
    float size = baseSize;
    // With base size 40 and a natural width of 400, a width of 300 gives 30; a width of 100 would
    // give 10, which the default minimum scale raises to 20.
    if (width > 0 && natural > width)
        size = std::max(baseSize * minimumScale, baseSize * width / natural);
    if (size != text->style().size)
        text->SetFontSize(size);
}

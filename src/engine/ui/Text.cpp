#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
Text::Text()
{
    TextStyle& s = m_mesh.editStyle();
    s.font = Font::Condensed();
    s.size = 40.0f;
    s.align = TextAlign::Center;
    s.verticalAlign = VerticalAlign::Middle;
}

void Text::SetAlignment(TextAlign horizontal, VerticalAlign vertical)
{
    style().align = horizontal;
    style().verticalAlign = vertical;
}

void Text::PrepareMesh(float rasterScale)
{
    m_mesh.SetBox(rectTransform().rect());
    m_mesh.SetRasterScale(rasterScale);
}

TextLayout& Text::ForceMeshUpdate()
{
    // The raster scale Draw uses, so that drawing keeps a mesh laid out here (and any edits made
    // to it) instead of laying it out again at another scale.
    const glm::vec3 scale = transform().lossyScale();
    PrepareMesh(std::max(std::fabs(scale.x), std::fabs(scale.y)));
    m_mesh.ForceMeshUpdate();
    return m_mesh.layout();
}

void Text::Draw(UiDrawContext& ctx)
{
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f || text().empty())
        return;
    const glm::vec3 scale = transform().lossyScale();
    PrepareMesh(std::max(std::fabs(scale.x), std::fabs(scale.y)));
    m_mesh.Draw(ctx.renderer, transform().LocalToWorld(), c);
}

float Text::preferredSize(int axis) const
{
    if (text().empty() || !style().font)
        return 0.0f;
    const float wrapWidth = axis == 1 && style().wrap ? rectTransform().size().x : 0.0f;
    return TextLayout::Measure(text(), style(), wrapWidth)[axis];
}
} // namespace engine

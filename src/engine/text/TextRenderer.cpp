/*
 * Passes the object's box, scale and matrix to its text mesh and draws it.
 */
#include "engine/text/TextRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine
{

void TextRenderer::SetBoxSize(glm::vec2 size)
{
    m_BoxSize = size;
    // Size (4, 2) gives the corner (-2, -1).
    m_Mesh.SetBox(Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
}

float TextRenderer::depth() const
{
    return transform().position().z;
}

void TextRenderer::Render(RenderContext& context)
{
    if (color.a <= 0.0f)
        return;
    const glm::vec3 scale = transform().lossyScale();
    // Mirrored objects have negative scale, which SetRasterScale would ignore, hence fabs.
    m_Mesh.SetRasterScale(context.pixelsPerUnit * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    m_Mesh.Draw(context.renderer, context.worldToScreen * transform().LocalToWorld(), color);
}

} // namespace engine

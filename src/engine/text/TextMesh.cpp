/*
 * Setters only store their input and mark the mesh dirty, so several changes before a draw cost
 * one layout build, done when layout() or Draw() next needs the quads.
 */
#include "engine/text/TextMesh.h"

#include <cmath>

namespace engine
{

void TextMesh::SetText(std::string text)
{
    if (text == m_Text)
        return;
    m_Text = std::move(text);
    m_Dirty = true;
}

void TextMesh::SetStyle(const TextStyle& style)
{
    m_Style = style;
    m_Dirty = true;
}

void TextMesh::SetBox(const Rect& box)
{
    if (box == m_Box)
        return;
    m_Box = box;
    m_Dirty = true;
}

void TextMesh::SetRasterScale(float scale)
{
    // The negated test rejects NaN as well as zero and negative scales.
    if (!(scale > 0.0f))
        return;
    // At a scale of 50, 50.5 is ignored and 52 rebuilds.
    if (std::fabs(scale - m_RasterScale) <= 0.02f * m_RasterScale)
        return;
    m_RasterScale = scale;
    m_Dirty = true;
}

TextLayout& TextMesh::layout()
{
    if (m_Dirty || !m_Layout.valid())
        ForceMeshUpdate();
    return m_Layout;
}

void TextMesh::ForceMeshUpdate()
{
    m_Layout = TextLayout::Build(m_Text, m_Style, m_Box, m_RasterScale);
    m_Dirty = false;
    ++m_Generation;
}

void TextMesh::Draw(Renderer& renderer, const glm::mat4& toScreen, Color tint)
{
    DrawText(renderer, layout(), toScreen, tint);
}

} // namespace engine

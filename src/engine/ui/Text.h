#pragma once
// A text element: the text engine's laid-out glyphs placed in the element's rectangle.
// Glyphs are rasterised at the canvas's scale, so text stays sharp at any screen size. Effects
// that move glyphs edit mesh() after ForceMeshUpdate(); the edits are drawn until the text or
// its rectangle next changes.

#include <memory>
#include <string>

#include "engine/text/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine
{
class Font;

class Text : public Graphic
{
public:
    Text();

    void SetText(std::string text) { m_mesh.SetText(std::move(text)); }
    const std::string& text() const { return m_mesh.text(); }
    // Font, size (canvas units), alignment, wrapping, spacing. The style's own colour is left
    // white: `color` of the element is what tints the text.
    TextStyle& style() { return m_mesh.editStyle(); }
    const TextStyle& style() const { return m_mesh.style(); }
    void SetFont(std::shared_ptr<Font> font) { style().font = std::move(font); }
    void SetFontSize(float size) { style().size = size; }
    void SetAlignment(TextAlign horizontal, VerticalAlign vertical);

    // Lays the text out in the current rectangle now (dropping glyph edits) and returns it.
    TextLayout& ForceMeshUpdate();
    TextMesh& mesh() { return m_mesh; }

    void Draw(UiDrawContext& context) override;
    float preferredSize(int axis) const override;

private:
    void PrepareMesh(float rasterScale);
    TextMesh m_mesh;
};
} // namespace engine

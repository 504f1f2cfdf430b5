#pragma once
// A text with its style and box, and the laid-out glyph quads ("mesh") built from them. The
// mesh is rebuilt lazily after any change; between rebuilds callers may edit the quads (move
// corners, recolour) and the edits are what gets drawn. Shared by world texts and UI texts.
#include <string>

#include "engine/text/TextLayout.h"

namespace engine
{

class TextMesh
{
public:
    void SetText(std::string text);
    const std::string& text() const { return m_Text; }
    // Changing the style through here marks the mesh for rebuilding.
    void SetStyle(const TextStyle& style);
    const TextStyle& style() const { return m_Style; }
    TextStyle& editStyle()
    {
        m_Dirty = true;
        return m_Style;
    }
    void SetBox(const Rect& box);
    const Rect& box() const { return m_Box; }
    // Screen pixels per layout unit; glyphs are rasterised for it. Small changes (under 2 %)
    // keep the current mesh.
    void SetRasterScale(float scale);
    float rasterScale() const { return m_RasterScale; }

    // The mesh, rebuilt first when something changed.
    TextLayout& layout();
    // Rebuild now, dropping edits.
    void ForceMeshUpdate();
    bool dirty() const { return m_Dirty; }
    // Number of rebuilds so far (effects notice when their edits were dropped).
    int generation() const { return m_Generation; }

    void Draw(Renderer& renderer, const glm::mat4& toScreen, Color tint = Color::White());

private:
    std::string m_Text;
    TextStyle m_Style;
    Rect m_Box;
    float m_RasterScale = 1.0f;
    TextLayout m_Layout;
    bool m_Dirty = true;
    int m_Generation = 0;
};

} // namespace engine

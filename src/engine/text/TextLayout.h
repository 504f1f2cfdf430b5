#pragma once
// Laying out UTF-8 text: fonts with fallback, kerning, explicit line breaks ("\n"), wrapping to a
// width (at spaces; between CJK characters anywhere), horizontal and vertical alignment in a box,
// size, colour and line spacing. The result lists every character with its glyph quad, so effects
// (curved text, per-character scaling) can move the four corners before the text is drawn.
//
// Lines follow the primary font's line skip. A line that draws characters from a fallback face
// reaching higher or lower than the primary (Chinese in a Latin interface face) is given that
// face's ascent and descent, so it keeps clear of its neighbours and inside the text's block.
//
// Layout space: the units the caller sizes the text in (pixels of a canvas, world units), y up.
// `box` is the rectangle the text is placed in, in that space. Glyphs are rasterised at
// `size * rasterScale` pixels, so pass the layout-unit-to-screen-pixel factor for sharp text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Screen.h"

namespace engine
{

class Font;
class GlyphAtlasPage;
class Renderer;

enum class TextAlign
{
    Left,
    Center,
    Right
};
enum class VerticalAlign
{
    Top,
    Middle,
    Bottom
};

// How the glyphs are painted besides their fill: an outline ring and a drop shadow, both
// behind the fill. Sizes are fractions of the em size, so they scale with the text.
struct TextMaterial
{
    float outlineWidth = 0.0f; // e.g. 0.06: a ring of 6 % of the size
    Color outlineColor = Color::Black();
    glm::vec2 shadowOffset{0.0f}; // e.g. {0.03, -0.06}: right and down; y up
    Color shadowColor = Color(0, 0, 0, 0.5f);

    bool hasOutline() const { return outlineWidth > 0.0f && outlineColor.a > 0.0f; }
    bool hasShadow() const { return shadowOffset != glm::vec2(0.0f) && shadowColor.a > 0.0f; }
};

struct TextStyle
{
    std::shared_ptr<Font> font;
    float size = 36.0f; // em size in layout units
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;              // wrap at the box width (when it is above 0)
    float lineSpacing = 1.0f;      // multiple of the font's line height
    float characterSpacing = 0.0f; // extra advance per character, layout units
    TextMaterial material;
};

// One character of the text, visible or not. Corner order of `vertices`, `uvs` and `colors`:
// bottom-left, top-left, top-right, bottom-right.
struct CharacterInfo
{
    char32_t codepoint = 0;
    int byteOffset = 0; // where it starts in the UTF-8 text
    int line = 0;
    bool isVisible = false; // has ink; spaces and line breaks do not
    float baseline = 0.0f;  // y of its line's baseline
    float origin = 0.0f;    // pen x before the character
    float advance = 0.0f;   // pen x after minus before
    glm::vec2 vertices[4]{};
    glm::vec2 uvs[4]{};
    Color colors[4]{};
    const GlyphAtlasPage* page = nullptr;
    // The outline ring's glyph (with an outlined material): drawn over the quad grown by
    // outlineGrow on each side, along the quad's own edges (so it follows moved corners).
    const GlyphAtlasPage* outlinePage = nullptr;
    glm::vec2 outlineUvs[4]{};
    glm::vec2 outlineGrow{0.0f};
};

struct LineInfo
{
    int firstCharacter = 0; // index into characters
    int characterCount = 0;
    float width = 0.0f; // from the first pen position to the last visible advance
    float baseline = 0.0f;
    float ascender = 0.0f;  // of the faces used on the line, at least the primary's
    float descender = 0.0f; // negative
};

class TextLayout
{
public:
    static TextLayout Build(std::string_view utf8, const TextStyle& style, const Rect& box,
                            float rasterScale = 1.0f);
    // Width and height the text wants without wrapping (or wrapped at maxWidth when above 0).
    static glm::vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth = 0.0f);

    std::vector<CharacterInfo> characters;
    std::vector<LineInfo> lines;
    Rect bounds;                // ink of all visible glyphs
    glm::vec2 preferredSize{0}; // widest line x total line height
    float lineHeight = 0.0f;    // the primary font's line skip times the line spacing
    float emSize = 0.0f;
    TextMaterial material;

    // Ids of the glyph atlases the quads point into.
    std::vector<uint64_t> atlases;
    // False once one of those atlases was dropped: the quads must not be drawn, only rebuilt.
    bool valid() const;

    int visibleCount() const;
    // Sets one colour on every corner of every character.
    void SetColor(Color c);
};

// Draws the visible characters; `toScreen` maps layout space to screen points. An invalid
// layout (see TextLayout::valid) draws nothing.
void DrawText(Renderer& renderer, const TextLayout& layout, const glm::mat4& toScreen,
              Color tint = Color::White());

// Decodes UTF-8; invalid bytes become U+FFFD. `offsets` (optional) receives each start byte.
std::u32string DecodeUtf8(std::string_view text, std::vector<int>* offsets = nullptr);

} // namespace engine

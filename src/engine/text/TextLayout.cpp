/*
 * Turns a UTF-8 string into positioned glyph quads and draws them in layers. Build decodes the
 * text to code points, chooses a face and an advance for each, splits them into lines and places
 * the lines in the box; the shaping data, the byte offsets and the resulting characters share one
 * index per code point. The quads hold plain pointers to atlas pages, so Build also records the
 * atlas ids, and DrawText checks them through valid before it touches a page. Glyph measures come
 * in pixels of the rasterised face and are multiplied by one factor to reach layout units.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine
{

// Reads the sequence length from the lead byte, then accepts the sequence only if every
// continuation byte and the final value pass. A rejected sequence consumes one byte, so decoding
// resumes at the very next one: E2 followed by "A" gives U+FFFD and then "A". The offsets are
// appended, one per code point, and Build relies on that pairing.
std::u32string DecodeUtf8(std::string_view text, std::vector<int>* offsets)
{
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size())
    {
        const size_t start = i;
        const unsigned char b = byte(i);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80)
        {
            cp = b;
        }
        else if ((b >> 5) == 0x6)
        {
            len = 2;
        }
        else if ((b >> 4) == 0xE)
        {
            len = 3;
        }
        else if ((b >> 3) == 0x1E)
        {
            len = 4;
        }
        if (len > 1)
        {
            bool ok = i + len <= text.size();
            // Keeps the payload bits of the lead byte: 5, 4 or 3 bits for lengths 2, 3 and 4. For
            // E2 82 AC this starts at 2, then becomes 0x82 and finally 0x20AC, six bits being
            // added per continuation byte.
            char32_t v = b & (0x7F >> len);
            for (size_t k = 1; ok && k < len; ++k)
            {
                if ((byte(i + k) & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (byte(i + k) & 0x3F);
            }
            // Overlong forms, surrogates and values past the last plane are not characters.
            static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                cp = v;
            else
                len = 1;
        }
        i += len;
        out.push_back(cp);
        if (offsets)
            offsets->push_back(static_cast<int>(start));
    }
    return out;
}

namespace
{

// Wrapping treats these characters specially: they may run past the box edge without causing a
// wrap, no wrapped line starts with one, and at a line's end they do not count towards its width.
bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces may wrap between any two characters.
bool IsCjk(char32_t c)
{
    // Hangul syllables (from U+AC00) lie outside these ranges, so Korean text wraps at its spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

// The shaping result of one code point. A line break, or any character when no face could be
// opened, keeps the defaults: no glyph and no advance. The glyph pointers are held while more
// glyphs are fetched, so references returned by GlyphAtlas::Get must survive later calls.
struct Shaped
{
    Font* font = nullptr;
    FontFace* face = nullptr;
    const Glyph* glyph = nullptr;
    float advance = 0.0f; // without kerning
    float kern = 0.0f;    // against the previous character (dropped at a line start)
};

} // namespace

// The page pointers in the characters do not keep their atlases alive, so this is the test to make
// before following one. A layout that used no atlas, such as that of an empty text, stays valid.
bool TextLayout::valid() const
{
    for (uint64_t id : atlases)
        if (!GlyphAtlas::IsAlive(id))
            return false;
    return true;
}

int TextLayout::visibleCount() const
{
    return static_cast<int>(std::count_if(characters.begin(), characters.end(),
                                          [](const CharacterInfo& c) { return c.isVisible; }));
}

// Replaces the alpha too, which also fades the outline and shadow, since DrawPass multiplies their
// opacity by the character's. No rebuild is needed.
void TextLayout::SetColor(Color c)
{
    for (auto& ch : characters)
        for (auto& corner : ch.colors)
            corner = c;
}

TextLayout TextLayout::Build(std::string_view utf8, const TextStyle& style, const Rect& box,
                             float rasterScale)
{
    TextLayout layout;
    std::vector<int> offsets;
    const std::u32string text = DecodeUtf8(utf8, &offsets);

    const float size = std::max(0.01f, style.size);
    // The face is opened at a whole number of pixels, and k makes up for the rounding: size 10.3
    // at scale 1 uses a 10 pixel face with k = 1.03. The lower limit of 1 also keeps the division
    // below from being by zero.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * std::max(0.01f, rasterScale))));
    const float k = size / static_cast<float>(pixelSize); // layout units per glyph pixel

    std::shared_ptr<Font> font = style.font;
    if (!font && !Font::DefaultFallbacks().empty())
        font = Font::DefaultFallbacks().front();
    FontFace* primary = font ? font->Face(pixelSize) : nullptr;
    Font* primaryFont = primary ? font.get() : nullptr;
    // The fallback faces are opened when a character needs them (opening a large CJK face at
    // each size costs milliseconds, and most texts never reach it).
    std::vector<std::pair<Font*, FontFace*>> fallbackFaces;
    bool fallbacksOpened = false;
    const auto openFallbacks = [&]() -> const std::vector<std::pair<Font*, FontFace*>>&
    {
        // Entries that are null or cannot be opened are skipped, and the rest keep their listed
        // order, which is the order of preference when a character is looked up.
        if (!fallbacksOpened && font)
            for (auto& f : font->fallbacks)
                if (FontFace* face = f ? f->Face(pixelSize) : nullptr)
                    fallbackFaces.push_back({f.get(), face});
        fallbacksOpened = true;
        return fallbackFaces;
    };
    // If the font's own face fails to open, the first usable fallback takes over as primary and
    // sets the line metrics. If there is none, primary stays null, and the text still gets lines
    // with metrics estimated from the size, but no glyphs.
    if (!primary && !openFallbacks().empty())
        std::tie(primaryFont, primary) = fallbackFaces.front();
    layout.emSize = size;
    layout.material = style.material;
    // An enabled outline is at least one pixel wide, so it does not vanish at small sizes: a width
    // of 0.06 gives 2 pixels at 36, and at 8 it would round to 0 but becomes 1.
    const int outlinePixels =
        style.material.hasOutline()
            ? std::max(1, static_cast<int>(std::lround(style.material.outlineWidth * pixelSize)))
            : 0;

    const float ascender = primary ? primary->ascent() * k : size * 0.8f;
    const float descender = primary ? primary->descent() * k : -size * 0.2f;
    const float lineHeight = (primary ? primary->lineSkip() * k : size * 1.2f) * style.lineSpacing;
    layout.lineHeight = lineHeight;

    // Shape: pick a face per character, advances and kerning.
    std::vector<Shaped> shaped(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        Shaped& s = shaped[i];
        if (c == '\n' || !primary)
            continue;
        s.face = primary;
        s.font = primaryFont;
        // When no fallback has the character either, it stays with the primary face, and the glyph
        // is requested from there.
        if (!primary->HasGlyph(c))
            for (const auto& [f, face] : openFallbacks())
                if (face->HasGlyph(c))
                {
                    s.face = face;
                    s.font = f;
                    break;
                }
        GlyphAtlas& atlas = GlyphAtlas::For(*s.face);
        // Every atlas used must be listed here, even if only a space came from it, because valid
        // knows only these ids.
        if (std::find(layout.atlases.begin(), layout.atlases.end(), atlas.id()) == layout.atlases.end())
            layout.atlases.push_back(atlas.id());
        s.glyph = &atlas.Get(c);
        s.advance = s.glyph->advance * k + style.characterSpacing;
        // Kerning is defined within one face, so a pair that straddles two faces gets none.
        if (i > 0 && shaped[i - 1].face == s.face && text[i - 1] != '\n')
            s.kern = static_cast<float>(s.face->Kerning(text[i - 1], c)) * k;
    }

    // Break into lines: explicit breaks, then greedy wrapping at the last opportunity.
    const bool wrap = style.wrap && box.width > 0.0f;
    // Nothing breaks in front of a space, so a run of spaces stays at the end of the line it
    // follows: in "a  b" the only opportunity is before "b".
    const auto canBreakBefore = [&](size_t i)
    { return i > 0 && (IsSpace(text[i - 1]) || IsCjk(text[i]) || IsCjk(text[i - 1])) && !IsSpace(text[i]); };
    struct Range
    {
        size_t first, end; // [first, end)
        // Glyph pixels by which the line's fallback faces reach beyond the primary's ascent and
        // descent (see below).
        int above = 0, below = 0;
    };
    std::vector<Range> ranges;
    size_t lineStart = 0;
    float x = 0.0f;
    size_t lastBreak = 0; // 0: none in this line (a break before the line's first char is no break)
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            // The line break belongs to the line it ends, so the ranges cover the text without
            // gaps.
            ranges.push_back({lineStart, i + 1});
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = 0;
            continue;
        }
        if (i > lineStart && canBreakBefore(i))
            lastBreak = i;
        const float step = (i > lineStart ? shaped[i].kern : 0.0f) + shaped[i].advance;
        // Requiring i > lineStart leaves at least one character on each line, so a box narrower
        // than a glyph still makes progress. The small tolerance stops float rounding from
        // wrapping a text that fits exactly, as in a box sized from Measure.
        if (wrap && !IsSpace(text[i]) && i > lineStart && x + step > box.width + 1e-3f)
        {
            // Without an opportunity in the line, the word is split before the character that
            // overflows. With advances of 10 and a width of 50, "aaa bbbb" overflows at its second
            // "b": the line becomes [0, 4) and the next starts at the first "b".
            const size_t at = lastBreak > lineStart ? lastBreak : i;
            ranges.push_back({lineStart, at});
            lineStart = at;
            x = 0.0f;
            lastBreak = 0;
            // The characters moved to the new line are measured again from its start, where the
            // first one loses its kerning. In the example above, x is 10 after this loop and 20
            // once the current character is added.
            for (size_t j = lineStart; j < i; ++j)
            {
                if (j > lineStart && canBreakBefore(j))
                    lastBreak = j;
                x += (j > lineStart ? shaped[j].kern : 0.0f) + shaped[j].advance;
            }
            if (i > lineStart && canBreakBefore(i))
                lastBreak = i;
            x += (i > lineStart ? shaped[i].kern : 0.0f) + shaped[i].advance;
            continue;
        }
        x += step;
    }
    // Adds the last line. An empty text gets one empty line, so ranges.front() and ranges.back()
    // below are valid, and a text ending in a line break gets an empty line after it.
    if (lineStart < text.size() || ranges.empty() || text.back() == '\n')
        ranges.push_back({lineStart, text.size()});

    // Vertical placement of the block of lines. A line is at least as tall as the primary face
    // makes it; a fallback face that reaches higher or lower (the CJK face is much taller than
    // a display face) grows that line by the difference, above or below it. Lines of the
    // primary face alone therefore sit exactly where the primary's line skip puts them. The
    // extra is counted in whole glyph pixels, so a text without any adds exactly nothing.
    const size_t lineCount = ranges.size();
    if (primary)
        for (Range& r : ranges)
            for (size_t j = r.first; j < r.end; ++j)
                if (const FontFace* face = shaped[j].face; face && face != primary)
                {
                    // The maxima start at 0, so a shorter fallback face never shrinks a line.
                    // Descents are negative: a primary at -10 and a fallback at -14 give 4 pixels
                    // below.
                    r.above = std::max(r.above, face->ascent() - primary->ascent());
                    r.below = std::max(r.below, primary->descent() - face->descent());
                }
    // The extra distance above a line's baseline: the first line's reach above the block's top,
    // then between lines the reach below the one and above the next, which follows the line
    // spacing as the line skip does. Layout units.
    const auto extraAbove = [&](int aboveFirst, int between)
    { return static_cast<float>(aboveFirst) * k + static_cast<float>(between) * k * style.lineSpacing; };
    int betweenAll = 0;
    for (size_t li = 1; li < lineCount; ++li)
        betweenAll += ranges[li - 1].below + ranges[li].above;
    const float extraHeight =
        extraAbove(ranges.front().above, betweenAll) + static_cast<float>(ranges.back().below) * k;
    // N lines span N - 1 line skips plus one ascent-to-descent height: 3 lines with a skip of 40,
    // an ascender of 30 and a descender of -8 take 80 + 38 = 118, plus the extras.
    const float blockHeight = (lineCount - 1) * lineHeight + (ascender - descender) + extraHeight;
    // With y up, the block hangs from its top edge. A block taller than the box spills out below,
    // on both sides equally, or above, for Top, Middle and Bottom.
    float top = box.yMax();
    if (style.verticalAlign == VerticalAlign::Middle)
        top = box.y + box.height * 0.5f + blockHeight * 0.5f;
    else if (style.verticalAlign == VerticalAlign::Bottom)
        top = box.y + blockHeight;

    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool anyInk = false;
    float widest = 0.0f;
    layout.characters.reserve(text.size());
    int between = 0;
    for (size_t li = 0; li < lineCount; ++li)
    {
        const Range r = ranges[li];
        // Running sum of the same terms as betweenAll. Both must stay in step, or the last line's
        // bottom no longer lands on the bottom of the block.
        if (li > 0)
            between += ranges[li - 1].below + r.above;
        // Width without trailing spaces and the line break.
        float width = 0.0f, pen = 0.0f;
        for (size_t j = r.first; j < r.end; ++j)
        {
            if (text[j] == '\n')
                break;
            pen += (j > r.first ? shaped[j].kern : 0.0f) + shaped[j].advance;
            // Trailing spaces move the pen but not the width, so they do not push centred or
            // right-aligned lines sideways.
            if (!IsSpace(text[j]))
                width = pen;
        }
        widest = std::max(widest, width);
        float startX = box.x;
        if (style.align == TextAlign::Center)
            startX = box.x + (box.width - width) * 0.5f;
        else if (style.align == TextAlign::Right)
            startX = box.xMax() - width;
        const float baseline =
            top - ascender - static_cast<float>(li) * lineHeight - extraAbove(ranges.front().above, between);

        LineInfo line;
        line.firstCharacter = static_cast<int>(layout.characters.size());
        line.characterCount = static_cast<int>(r.end - r.first);
        line.width = width;
        line.baseline = baseline;
        line.ascender = ascender + static_cast<float>(r.above) * k;
        line.descender = descender - static_cast<float>(r.below) * k;
        layout.lines.push_back(line);

        pen = startX;
        for (size_t j = r.first; j < r.end; ++j)
        {
            CharacterInfo ch;
            ch.codepoint = text[j];
            ch.byteOffset = offsets[j];
            ch.line = static_cast<int>(li);
            ch.baseline = baseline;
            if (j > r.first)
                pen += shaped[j].kern;
            // Taken after kerning, so the gap between two origins on a line is the first
            // character's advance plus the second one's kerning.
            ch.origin = pen;
            ch.advance = text[j] == '\n' ? 0.0f : shaped[j].advance;
            for (auto& c : ch.colors)
                c = style.color;
            const Glyph* g = shaped[j].glyph;
            if (g && g->visible && text[j] != '\n')
            {
                ch.isVisible = true;
                ch.page = g->page;
                const float l = pen + g->left * k, rr = pen + g->right * k;
                const float b = baseline + g->bottom * k, t = baseline + g->top * k;
                ch.vertices[0] = {l, b};
                ch.vertices[1] = {l, t};
                ch.vertices[2] = {rr, t};
                ch.vertices[3] = {rr, b};
                // Both axes are divided by kSize, not by the page's current height, because the
                // page may still grow. A row at y = 32 is stored as 0.0625; DrawPass multiplies by
                // ScaleV, giving 0.5 on a page 64 high and 0.25 once it is 128 high.
                const float s = static_cast<float>(GlyphAtlasPage::kSize);
                const float u0 = g->atlasPos.x / s, u1 = (g->atlasPos.x + g->atlasSize.x) / s;
                const float v0 = g->atlasPos.y / s, v1 = (g->atlasPos.y + g->atlasSize.y) / s;
                // Page rows run downwards while layout y runs up, so the bottom corners take the
                // larger v.
                ch.uvs[0] = {u0, v1};
                ch.uvs[1] = {u0, v0};
                ch.uvs[2] = {u1, v0};
                ch.uvs[3] = {u1, v1};
                // The ring is a separate face with its own atlas, which has to be recorded as
                // well. If that face cannot be opened, the character keeps its fill and has no
                // ring.
                if (outlinePixels > 0 && shaped[j].font)
                    if (FontFace* ring = shaped[j].font->Face(pixelSize, outlinePixels))
                    {
                        GlyphAtlas& ringAtlas = GlyphAtlas::For(*ring);
                        if (std::find(layout.atlases.begin(), layout.atlases.end(), ringAtlas.id()) ==
                            layout.atlases.end())
                            layout.atlases.push_back(ringAtlas.id());
                        const Glyph& o = ringAtlas.Get(text[j]);
                        if (o.visible)
                        {
                            ch.outlinePage = o.page;
                            const float a0 = o.atlasPos.x / s, a1 = (o.atlasPos.x + o.atlasSize.x) / s;
                            const float b0 = o.atlasPos.y / s, b1 = (o.atlasPos.y + o.atlasSize.y) / s;
                            ch.outlineUvs[0] = {a0, b1};
                            ch.outlineUvs[1] = {a0, b0};
                            ch.outlineUvs[2] = {a1, b0};
                            ch.outlineUvs[3] = {a1, b1};
                            // The ring's ink is the fill's grown evenly on every side.
                            ch.outlineGrow = glm::vec2(o.atlasSize - g->atlasSize) * 0.5f * k;
                        }
                    }
                // The first inked glyph sets the box rather than extending the zeros, which would
                // pull the layout origin into the bounds.
                if (!anyInk)
                {
                    minX = l, maxX = rr, minY = b, maxY = t;
                    anyInk = true;
                }
                else
                {
                    minX = std::min(minX, l), maxX = std::max(maxX, rr);
                    minY = std::min(minY, b), maxY = std::max(maxY, t);
                }
            }
            else
            {
                // Invisible characters still get a zero-height quad at the pen (for carets).
                for (auto& v : ch.vertices)
                    v = {pen, baseline};
            }
            pen += ch.advance;
            layout.characters.push_back(ch);
        }
    }
    layout.bounds = Rect{minX, minY, maxX - minX, maxY - minY};
    layout.preferredSize = {widest, blockHeight};
    return layout;
}

// Does the full work of Build, fetching glyphs included. The zero-height box is harmless because
// preferredSize does not depend on the box's position or height. It measures at raster scale 1, so
// a Build at another scale uses a face of another pixel size and may differ slightly.
glm::vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, float maxWidth)
{
    TextStyle s = style;
    s.wrap = maxWidth > 0.0f;
    return Build(utf8, s, Rect{0, 0, maxWidth, 0}).preferredSize;
}

namespace
{

// Draws one layer of the text. A null color means the characters' own corner colours; otherwise
// that colour is used with its alpha multiplied by each corner's, so 0.5 on a half-transparent
// character gives 0.25 before the tint.
void DrawPass(Renderer& renderer, const TextLayout& layout, const glm::mat4& toScreen, Color tint, bool ring,
              glm::vec2 offset, const Color* color)
{
    for (const CharacterInfo& ch : layout.characters)
    {
        const GlyphAtlasPage* page = ring ? ch.outlinePage : ch.page;
        if (!ch.isVisible || !page)
            continue;
        // Fetching the texture also counts as a use of the atlas, which keeps a text that is being
        // drawn from losing it through age.
        const Texture* tex = page->TextureFor(renderer);
        if (!tex)
            continue;
        glm::vec2 v[4] = {ch.vertices[0], ch.vertices[1], ch.vertices[2], ch.vertices[3]};
        if (ring)
        {
            // Grow along the quad's own axes, so moved (bent, scaled) quads keep their ring.
            const glm::vec2 ex = v[3] - v[0], ey = v[1] - v[0];
            const float lx = glm::length(ex), ly = glm::length(ey);
            // A quad collapsed to zero width or height has no direction to normalise, so the
            // layout axes stand in and the division by zero is avoided.
            const glm::vec2 ux = lx > 0 ? ex / lx : glm::vec2(1, 0), uy = ly > 0 ? ey / ly : glm::vec2(0, 1);
            const glm::vec2 gx = ux * ch.outlineGrow.x, gy = uy * ch.outlineGrow.y;
            v[0] += -gx - gy;
            v[1] += -gx + gy;
            v[2] += gx + gy;
            v[3] += gx - gy;
        }
        std::array<glm::vec2, 4> corners, uvs;
        std::array<Color, 4> colors;
        for (size_t i = 0; i < 4; ++i)
        {
            // The offset is added before the transform, so a shadow turns and scales with the
            // text. There is no division by w, so toScreen has to be affine.
            const glm::vec4 p = toScreen * glm::vec4(v[i] + offset, 0.0f, 1.0f);
            corners[i] = {p.x, p.y};
            uvs[i] = ring ? ch.outlineUvs[i] : ch.uvs[i];
            uvs[i].y *= page->ScaleV(); // the page may have grown since the layout
            // Rings and shadows take their own colour and the character's opacity.
            colors[i] = color ? color->WithAlpha(color->a * ch.colors[i].a) * tint : ch.colors[i] * tint;
        }
        renderer.DrawQuad(tex, corners, uvs, colors);
    }
}

} // namespace

// Paints from back to front, each layer for the whole text, so the ring of one character does not
// cover its neighbour's fill. An outlined text casts the shadow of its ring shape. Shadow offsets
// are scaled by the em size: {0.03, -0.06} at size 36 is {1.08, -2.16}.
void DrawText(Renderer& renderer, const TextLayout& layout, const glm::mat4& toScreen, Color tint)
{
    if (!layout.valid())
        return;
    const TextMaterial& m = layout.material;
    const bool ring = m.hasOutline();
    if (m.hasShadow())
        DrawPass(renderer, layout, toScreen, tint, ring, m.shadowOffset * layout.emSize, &m.shadowColor);
    if (ring)
        DrawPass(renderer, layout, toScreen, tint, true, glm::vec2(0.0f), &m.outlineColor);
    DrawPass(renderer, layout, toScreen, tint, false, glm::vec2(0.0f), nullptr);
}

} // namespace engine

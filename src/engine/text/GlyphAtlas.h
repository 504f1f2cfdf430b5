#pragma once
// Glyph bitmaps of one face at one pixel size, packed into atlas pages (shelf packing). Glyphs
// are rendered white with alpha coverage; drawing tints them. Pages are uploaded to a renderer
// lazily; after new glyphs were added, only the part of the page they changed is uploaded again
// into the same texture. A page starts a few rows of glyphs high and grows as its shelves fill:
// a text that is scaled in or out is laid out at many passing sizes, each an atlas of its own
// holding a handful of glyphs.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Surface;

namespace engine
{

class FontFace;
class Renderer;
class Texture;

class GlyphAtlas;

class GlyphAtlasPage
{
public:
    // The width of every page, and the height it may grow to. Texture coordinates of glyphs
    // (TextLayout) are in units of kSize on both axes; ScaleV turns a v into the page's own.
    static constexpr int kSize = 512;
    static constexpr int kFirstHeight = 64;
    explicit GlyphAtlasPage(GlyphAtlas& atlas);
    ~GlyphAtlasPage();
    GlyphAtlasPage(const GlyphAtlasPage&) = delete;
    GlyphAtlasPage& operator=(const GlyphAtlasPage&) = delete;

    // Reserves w x h pixels, growing the page if it must; false when it is full.
    bool Allocate(int w, int h, int& x, int& y);
    int height() const { return m_Height; }
    float ScaleV() const { return static_cast<float>(kSize) / static_cast<float>(m_Height); }
    SDL_Surface* surface() const { return m_Surface; }
    // Records that the pixels inside `changed` (x, y, width, height) were drawn.
    void Touch(glm::ivec4 changed);
    // The page's texture on `renderer`; counts as a use of its atlas.
    const Texture* TextureFor(Renderer& renderer) const;
    GlyphAtlas& atlas() const { return *m_Atlas; }

private:
    GlyphAtlas* m_Atlas;
    SDL_Surface* m_Surface = nullptr;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
    int m_Height = 0;
    void Grow(int atLeast);
    uint64_t m_Version = 1;
    // The box each touch changed: version v + 1 is version v with m_Changes[v - 1] drawn
    // (version 1 is the empty page). A page holds a few thousand glyphs at most.
    std::vector<glm::ivec4> m_Changes;
};

struct Glyph
{
    bool visible = false; // has ink (a space has none)
    const GlyphAtlasPage* page = nullptr;
    glm::ivec2 atlasPos{0}; // top-left in the page, pixels
    glm::ivec2 atlasSize{0};
    // Ink box relative to the pen position on the baseline, pixels, y up.
    float left = 0, right = 0, bottom = 0, top = 0;
    float advance = 0;
};

// Atlases of sizes no text uses any more (a window resized many times) are dropped: beyond
// `kBudget` atlases, those unused for `kKeepFrames` frames go. Layouts know the atlases they
// point into (TextLayout::valid) and are rebuilt when one went.
class GlyphAtlas
{
public:
    static constexpr size_t kBudget = 24;
    static constexpr uint64_t kKeepFrames = 300;

    // The atlas of a face (one per face key), made on first use.
    static GlyphAtlas& For(FontFace& face);
    // Drops every atlas (tests; fonts reopened).
    static void ClearAll();
    static bool IsAlive(uint64_t id);
    static size_t atlasCount();
    // Starts a new frame (the render system calls it) and drops stale atlases as above.
    static size_t NextFrame();

    const Glyph& Get(char32_t c);
    size_t glyphCount() const { return m_Glyphs.size(); }
    size_t pageCount() const { return m_Pages.size(); }
    uint64_t id() const { return m_Id; }
    void MarkUsed() const;

private:
    explicit GlyphAtlas(FontFace& face);
    FontFace* m_Face;
    uint64_t m_Id;
    mutable uint64_t m_LastUsed = 0;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    std::vector<std::unique_ptr<GlyphAtlasPage>> m_Pages;
};

} // namespace engine

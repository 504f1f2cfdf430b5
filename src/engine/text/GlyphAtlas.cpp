/*
 * Renders each character of a face once, packs it into pages of pixels and records where it lies
 * and how it sits around the pen. GlyphAtlas::For finds or makes the atlas of a face, Get adds
 * glyphs on first use, and TextureFor brings a renderer's texture up to date with a page. Each
 * page logs one changed rectangle per version, so an outdated texture can be patched instead of
 * rebuilt. The atlases share one map and a frame counter; NextFrame advances the counter and may
 * drop idle atlases, which destroys their pages and glyphs.
 */
#include "engine/text/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/text/Font.h"

namespace engine
{
namespace
{
constexpr int kPad = 1; // empty pixels around each glyph so neighbours never bleed in

std::map<std::string, std::unique_ptr<GlyphAtlas>>& Atlases()
{
    static std::map<std::string, std::unique_ptr<GlyphAtlas>> atlases;
    return atlases;
}
uint64_t g_NextId = 1;
uint64_t g_Frame = 0;
} // namespace

// Starting at the current frame keeps a new atlas from counting as idle at the next trim.
GlyphAtlas::GlyphAtlas(FontFace& face) : m_Face(&face), m_Id(g_NextId++), m_LastUsed(g_Frame) {}

void GlyphAtlas::MarkUsed() const
{
    m_LastUsed = g_Frame;
}

// Ids are not reused, so the id of a dropped atlas stays dead even after its face gets a new
// atlas.
bool GlyphAtlas::IsAlive(uint64_t id)
{
    for (const auto& [key, atlas] : Atlases())
        if (atlas->m_Id == id)
            return true;
    return false;
}

size_t GlyphAtlas::atlasCount()
{
    return Atlases().size();
}

// Trims only above kBudget, and only atlases idle for more than kKeepFrames frames, so the count
// can stay over budget while enough of them are in use. Returns how many were dropped.
size_t GlyphAtlas::NextFrame()
{
    ++g_Frame;
    auto& all = Atlases();
    if (all.size() <= kBudget)
        return 0;
    // Keys are collected first because erasing inside the loop would invalidate its iterator.
    // Sorting by last use makes the longest idle go first.
    std::vector<std::pair<uint64_t, std::string>> stale;
    for (const auto& [key, atlas] : all)
        if (g_Frame - atlas->m_LastUsed > kKeepFrames)
            stale.push_back({atlas->m_LastUsed, key});
    std::sort(stale.begin(), stale.end());
    size_t dropped = 0;
    for (const auto& item : stale)
    {
        if (all.size() <= kBudget)
            break;
        all.erase(item.second);
        ++dropped;
    }
    return dropped;
}

namespace
{
SDL_Surface* EmptyPage(int height)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, GlyphAtlasPage::kSize, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface)
    {
        // Transparent white rather than black: where filtering mixes a glyph's edge with empty
        // pixels, the colour stays white and only alpha falls.
        SDL_FillRect(surface, nullptr, 0x00FFFFFFu);
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    }
    return surface;
}
} // namespace

GlyphAtlasPage::GlyphAtlasPage(GlyphAtlas& atlas) : m_Atlas(&atlas)
{
    m_Surface = EmptyPage(kFirstHeight);
    m_Height = m_Surface ? kFirstHeight : 0;
}

// Doubles the height until it reaches atLeast, capped at kSize: 256 asked for 600 becomes 1024 if
// the cap allows. When no surface can be made the old page stays as it was, which Allocate detects
// by the height.
void GlyphAtlasPage::Grow(int atLeast)
{
    int height = std::max(m_Height, kFirstHeight);
    while (height < atLeast)
        height *= 2;
    height = std::min(height, kSize);
    SDL_Surface* grown = EmptyPage(height);
    if (!grown)
        return;
    if (m_Surface)
    {
        SDL_Rect rows{0, 0, kSize, m_Height};
        SDL_BlitSurface(m_Surface, &rows, grown, &rows);
        SDL_FreeSurface(m_Surface);
    }
    m_Surface = grown;
    m_Height = height;
    // Every texture of the page has the old size: the next draw makes a new one.
    m_Changes.push_back({0, 0, kSize, height});
    ++m_Version;
}

GlyphAtlasPage::~GlyphAtlasPage()
{
    // Texture caches look pages up by address, so an entry left behind could be taken for that of
    // a later page at the same address.
    Renderer::ForgetEverywhere(this);
    if (m_Surface)
        SDL_FreeSurface(m_Surface);
}

// Packs rectangles left to right on shelves as tall as their tallest member. Boxes of 10x20 and
// 12x24 on an empty page land at (0,0) and (10,0), and the next shelf starts at y = 24. Room left
// on a closed shelf is not used again. On false, x and y are untouched.
bool GlyphAtlasPage::Allocate(int w, int h, int& x, int& y)
{
    if (w > kSize || h > kSize)
        return false;
    if (m_ShelfX + w > kSize)
    {
        m_ShelfY += m_ShelfHeight;
        m_ShelfX = 0;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h > kSize)
        return false;
    if (m_ShelfY + h > m_Height)
        Grow(m_ShelfY + h);
    // Still too low here means that Grow could not get a surface.
    if (m_ShelfY + h > m_Height)
        return false;
    x = m_ShelfX;
    y = m_ShelfY;
    m_ShelfX += w;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    return true;
}

// The list and the version must advance together, because TextureFor finds a change by its version
// number. Call this after the pixels are drawn.
void GlyphAtlasPage::Touch(glm::ivec4 changed)
{
    m_Changes.push_back(changed);
    ++m_Version;
}

const Texture* GlyphAtlasPage::TextureFor(Renderer& renderer) const
{
    // Drawing counts as use, so text drawn without a new Get call still keeps its atlas from being
    // trimmed.
    m_Atlas->MarkUsed();
    TextureCache& cache = renderer.textures();
    if (const Texture* t = cache.Find(this, m_Version))
        return t;
    // The texture of an older version gets the pixels drawn since, in one box.
    uint64_t version = 0;
    if (std::unique_ptr<Texture> old = cache.Take(this, version);
        old && version >= 1 && version < m_Version && old->height() == m_Height)
    {
        SDL_Rect box{0, 0, 0, 0};
        // Entry v - 1 describes the step from version v to v + 1: a texture at version 3 of a page
        // at version 5 needs entries 2 and 3.
        for (uint64_t v = version; v < m_Version; ++v)
        {
            const glm::ivec4& c = m_Changes[static_cast<size_t>(v - 1)];
            const SDL_Rect r{c.x, c.y, c.z, c.w};
            if (box.w == 0)
                box = r;
            else
                SDL_UnionRect(&box, &r, &box);
        }
        if (old->UpdateRect(m_Surface, box))
            return cache.Put(this, m_Version, std::move(old));
    }
    // Reached when there was no texture to patch, its height differed or the update failed; the
    // whole page is uploaded.
    cache.Forget(this);
    return cache.Put(this, m_Version, Texture::FromSurface(renderer.sdl(), m_Surface));
}

GlyphAtlas& GlyphAtlas::For(FontFace& face)
{
    // Faces with equal keys share one atlas. It keeps a pointer to the face that created it, so
    // that face must live as long as glyphs are still being added.
    auto& slot = Atlases()[face.key()];
    if (!slot)
        slot.reset(new GlyphAtlas(face));
    return *slot;
}

// Destroys every page, so Glyph references and page pointers obtained earlier must not be used
// afterwards.
void GlyphAtlas::ClearAll()
{
    Atlases().clear();
}

const Glyph& GlyphAtlas::Get(char32_t c)
{
    MarkUsed();
    if (auto it = m_Glyphs.find(c); it != m_Glyphs.end())
        return it->second;
    Glyph g;
    TTF_Font* font = m_Face->ttf();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);

    SDL_Surface* rendered = nullptr;
    // A character with an empty box, such as a space, skips rendering and keeps just its advance.
    if (maxx > minx && maxy > miny)
        rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (rendered)
    {
        // The fixed format puts alpha in the top byte, which the ink test below relies on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (s)
        {
            // Trim to the ink: the renderer pads glyphs to the line height and the advance.
            int l = s->w, r = -1, t = s->h, b = -1;
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y)
            {
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x)
                {
                    if ((row[x] >> 24) != 0)
                    {
                        l = std::min(l, x);
                        r = std::max(r, x);
                        t = std::min(t, y);
                        b = std::max(b, y);
                    }
                }
            }
            SDL_UnlockSurface(s);
            // A bitmap without ink leaves r at -1 and l at the width, so it takes no room in a
            // page.
            if (r >= l && b >= t)
            {
                const int w = r - l + 1, h = b - t + 1;
                int ax = 0, ay = 0;
                // Only the newest page is tried; earlier ones are not searched for gaps.
                if (m_Pages.empty() || !m_Pages.back()->Allocate(w + 2 * kPad, h + 2 * kPad, ax, ay))
                {
                    m_Pages.push_back(std::make_unique<GlyphAtlasPage>(*this));
                    m_Pages.back()->Allocate(w + 2 * kPad, h + 2 * kPad, ax, ay);
                }
                GlyphAtlasPage& page = *m_Pages.back();
                SDL_Rect src{l, t, w, h};
                // A 10x12 glyph reserves 12x14, and in a slot at (0,0) its ink starts at (1,1).
                SDL_Rect dst{ax + kPad, ay + kPad, w, h};
                // With blending off, alpha is copied as it is instead of being composited onto the
                // page.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s, &src, page.surface(), &dst);
                page.Touch({dst.x, dst.y, dst.w, dst.h});
                // In the rendered bitmap the pen sits at x = -min(0, minx), the baseline at
                // y = ascent (rows grow downwards); a glyph reaching above the ascent (a capital
                // umlaut in a display face) gets a taller bitmap whose top row is its top.
                const int originX = -std::min(0, minx);
                const int baseline = std::max(TTF_FontAscent(font), maxy);
                g.visible = true;
                g.page = &page;
                g.atlasPos = {ax + kPad, ay + kPad};
                g.atlasSize = {w, h};
                // Offsets are from the pen, with y upwards, and the far edges lie one past the
                // last ink pixel. With originX 2 and ink columns 0 to 9, left is -2 and right 8;
                // with baseline 30 and ink rows 8 to 31, top is 22 and bottom -2.
                g.left = static_cast<float>(l - originX);
                g.right = static_cast<float>(r + 1 - originX);
                g.top = static_cast<float>(baseline - t);
                g.bottom = static_cast<float>(baseline - (b + 1));
            }
            SDL_FreeSurface(s);
        }
    }
    // Stored whether or not there was ink, so each character is rendered at most once per atlas.
    return m_Glyphs.emplace(c, g).first->second;
}

} // namespace engine

/*
 * Uploads pictures to SDL textures and works out which part of them is fully opaque, so that a
 * renderer can copy that part without blending. FromSurface brings a surface to ARGB8888 and
 * creates the texture; Update and UpdateRect replace pixels in place. Both updates tell the
 * renderer first, take a new serial, upload, and then revise the opacity. The pixel scans read
 * 32-bit ARGB words, so they depend on that format.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine
{
namespace
{
bool AllOpaque(const SDL_Surface* argb)
{
    for (int y = 0; y < argb->h; ++y)
    {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        // ANDs a whole row together and tests the alpha byte once at its end: a single pixel with
        // alpha 254 clears a bit and fails the row.
        Uint32 all = 0xff000000u;
        for (int x = 0; x < argb->w; ++x)
            all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u)
            return false;
    }
    return true;
}

bool AllOpaqueIn(const SDL_Surface* argb, const SDL_Rect& r)
{
    for (int y = r.y; y < r.y + r.h; ++y)
    {
        // Rows are found through the pitch in bytes, since a surface may pad its rows beyond the
        // width.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((row[x] >> 24) != 255)
                return false;
    }
    return true;
}

// The largest all-opaque rectangle, row by row over the heights of opaque columns (the classic
// largest rectangle under a histogram); zero-sized when too small to be worth a copy of its own.
glm::ivec4 OpaqueBox(const SDL_Surface* argb)
{
    const int w = argb->w, h = argb->h;
    constexpr int kMinSide = 48;
    if (w < kMinSide || h < kMinSide)
        return glm::ivec4(0);
    // The box holds only opaque pixels, so with too few of them there is none worth having.
    int64_t opaquePixels = 0;
    for (int y = 0; y < h; ++y)
    {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < w; ++x)
            opaquePixels += (row[x] >> 24) == 255;
    }
    // Under a quarter of the area opaque means the final test on the best box must fail too: a 100
    // by 100 picture needs 2500 such pixels.
    if (opaquePixels * 4 < int64_t(w) * h)
        return glm::ivec4(0);
    std::vector<int> heights(static_cast<size_t>(w), 0), stack;
    stack.reserve(static_cast<size_t>(w) + 1);
    int64_t best = 0;
    glm::ivec4 box(0);
    for (int y = 0; y < h; ++y)
    {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        // Counts the opaque pixels that end at this row going upwards; a pixel with less than full
        // alpha restarts its column at zero.
        for (int x = 0; x < w; ++x)
            heights[static_cast<size_t>(x)] = (row[x] >> 24) == 255 ? heights[static_cast<size_t>(x)] + 1 : 0;
        stack.clear();
        // The extra step at x == w has height 0, which empties the stack and so measures the
        // columns still open at the right edge. With heights 2, 3, 1 the step at x = 2 pops 3
        // (area 3), then 2 (width 2, area 4), and the end pops 1 (area 3), so 4 wins.
        for (int x = 0; x <= w; ++x)
        {
            const int height = x < w ? heights[static_cast<size_t>(x)] : 0;
            // The stack holds columns of rising height. Popping one means its rectangle cannot
            // reach past x, so its area is final here.
            while (!stack.empty() && heights[static_cast<size_t>(stack.back())] >= height)
            {
                const int top = heights[static_cast<size_t>(stack.back())];
                stack.pop_back();
                // After the pop, the new top is the nearest lower column to the left, so the
                // rectangle starts just after it, or at 0 when there is none.
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const int64_t area = int64_t(top) * (x - left);
                if (area > best)
                {
                    best = area;
                    // Row y is the bottom of the rectangle: with y = 9 and height 4 the box starts
                    // at row 6.
                    box = {left, y - top + 1, x - left, top};
                }
            }
            stack.push_back(x);
        }
    }
    // Worth it only for a good share of the picture: each copy has its own cost.
    if (best * 4 < int64_t(w) * h || box.z < kMinSide || box.w < kMinSide)
        return glm::ivec4(0);
    return box;
}
} // namespace

uint64_t Texture::NextSerial()
{
    // Atomic, so textures made on different threads still get different numbers; counting starts
    // at 1, which leaves 0 unused.
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::~Texture()
{
    // The renderer hears of it while the SDL texture still exists.
    Renderer::TextureChanging(this);
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
}

Texture::Opacity Texture::Opacity::Of(const SDL_Surface* argb)
{
    Opacity o;
    o.all = AllOpaque(argb);
    // A fully opaque picture needs no box, because the flag already covers its whole area.
    o.box = o.all ? glm::ivec4(0) : OpaqueBox(argb);
    return o;
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                              const Opacity* known)
{
    if (!renderer || !surface)
        return nullptr;
    // Already in the texture's format: uploaded as it is, without a copy.
    const bool converted = surface->format->format != SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* rgba = converted ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : surface;
    if (!rgba)
    {
        Log::Error(std::string("[Render] cannot convert surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rgba->w, rgba->h);
    if (!tex)
    {
        Log::Error(std::string("[Render] cannot create texture: ") + SDL_GetError());
        if (converted)
            SDL_FreeSurface(rgba);
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, rgba->pixels, rgba->pitch);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Rasters are made near their drawn size, but not exactly at it: smooth the difference.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto result = std::make_unique<Texture>(tex, rgba->w, rgba->h);
    // A given opacity is used only when the surface was uploaded as it came; after a conversion it
    // is worked out again from the converted pixels.
    const Opacity opacity = known && !converted ? *known : Opacity::Of(rgba);
    result->m_Opaque = opacity.all;
    result->m_OpaqueBox = opacity.box;
    if (converted)
        SDL_FreeSurface(rgba);
    return result;
}

bool Texture::Update(SDL_Surface* surface)
{
    if (!m_Texture || !surface || surface->w != m_Width || surface->h != m_Height)
        return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba)
        return false;
    Renderer::TextureChanging(this);
    m_Serial = NextSerial();
    const bool ok = SDL_UpdateTexture(m_Texture, nullptr, rgba->pixels, rgba->pitch) == 0;
    // A failed upload leaves the pixels uncertain, so both opacity hints are dropped and the
    // texture is blended as a whole.
    m_Opaque = ok && AllOpaque(rgba);
    m_OpaqueBox = ok && !m_Opaque ? OpaqueBox(rgba) : glm::ivec4(0);
    SDL_FreeSurface(rgba);
    return ok;
}

bool Texture::UpdateRect(SDL_Surface* surface, const SDL_Rect& rect)
{
    if (!m_Texture || !surface || surface->w != m_Width || surface->h != m_Height ||
        surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect whole{0, 0, m_Width, m_Height}, r{};
    if (!SDL_IntersectRect(&rect, &whole, &r))
        return true; // nothing inside the texture changes
    Renderer::TextureChanging(this);
    m_Serial = NextSerial();
    // Points at the first pixel of the clipped rectangle, at 4 bytes a pixel; the surface's full
    // pitch then steps from row to row.
    const auto* first = static_cast<const Uint8*>(surface->pixels) + r.y * surface->pitch + r.x * 4;
    const bool ok = SDL_UpdateTexture(m_Texture, &r, first, surface->pitch) == 0;
    if (!ok)
    {
        Log::Error(std::string("[Render] cannot update texture: ") + SDL_GetError());
        m_Opaque = false;
        m_OpaqueBox = glm::ivec4(0);
        return false;
    }
    const bool opaqueInside = AllOpaqueIn(surface, r);
    // The flag can only be lost here: pixels outside the rectangle are not looked at, so a texture
    // that becomes fully opaque piece by piece stays marked as not opaque until a full Update.
    m_Opaque = m_Opaque && opaqueInside;
    if (m_OpaqueBox.z > 0)
    {
        const SDL_Rect box{m_OpaqueBox.x, m_OpaqueBox.y, m_OpaqueBox.z, m_OpaqueBox.w};
        SDL_Rect overlap{};
        // Only the overlap matters, since new pixels outside the box cannot spoil it. The box is
        // dropped, not shrunk, when one of them is not opaque.
        if (SDL_IntersectRect(&box, &r, &overlap) && !AllOpaqueIn(surface, overlap))
            m_OpaqueBox = glm::ivec4(0);
    }
    return true;
}

} // namespace engine

#include "engine/render/SpriteDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include <SDL.h>

#include <glm/geometric.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{
namespace
{
// 1 to 3 when `m` turns its x axis by that many quarters counter-clockwise on screen and is
// otherwise an upright scale (no shear, no mirror); 0 otherwise, unturned included.
int QuarterTurn(const glm::mat4& m)
{
    const glm::vec2 x{m[0][0], m[0][1]}, y{m[1][0], m[1][1]};
    const float lx = glm::length(x), ly = glm::length(y);
    if (!(lx > 0.0f) || !(ly > 0.0f))
        return 0;
    constexpr float kSkew = 1e-5f;
    if (std::fabs(glm::dot(x, y)) > kSkew * lx * ly || x.x * y.y - x.y * y.x <= 0.0f)
        return 0;
    if (std::fabs(x.x) <= kSkew * lx)
        return x.y > 0 ? 1 : 3;
    if (std::fabs(x.y) <= kSkew * lx && x.x < 0)
        return 2;
    return 0;
}
bool Upright(const glm::mat4& m)
{
    constexpr float kSkew = 1e-5f;
    return m[0][0] > 0 && m[1][1] > 0 && std::fabs(m[0][1]) <= kSkew * m[0][0] &&
           std::fabs(m[1][0]) <= kSkew * m[1][1];
}

uint64_t Mix(uint64_t h, int64_t v)
{
    h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// A nine-sliced sprite drawn upright at a size and colour it keeps: its nine pieces stretched
// once into one texture of the drawn size, tinted with the colour, which the renderer then
// copies pixel for pixel each frame instead of stretching the centre and edges again (and
// without the tint, which the software renderer applies far slower than a plain blend). Null while the size
// is new (or changing): the caller draws the pieces, and the next frame at the same size makes the texture.
const Texture* SlicedComposite(Renderer& renderer, Sprite& sprite, const Texture& raster,
                               const std::array<float, 4>& xs, const std::array<float, 4>& ys,
                               const std::array<float, 4>& us, const std::array<float, 4>& vs,
                               const glm::mat4& m, Color color)
{
    const auto toScreen = [&](float x, float y)
    {
        const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec2(p.x, p.y);
    };
    const glm::vec2 lo = toScreen(xs[0], ys[0]), hi = toScreen(xs[3], ys[3]);
    const int w = static_cast<int>(std::lround(hi.x - lo.x)), h = static_cast<int>(std::lround(hi.y - lo.y));
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return nullptr;
    // Piece boundaries in the composite's pixels and in the raster's, rows counted from the top.
    std::array<int, 4> dx{}, dy{}, sx{}, sy{};
    for (size_t i = 0; i < 4; ++i)
    {
        dx[i] = std::clamp(static_cast<int>(std::lround(toScreen(xs[i], ys[0]).x - lo.x)), 0, w);
        dy[i] = std::clamp(static_cast<int>(std::lround(hi.y - toScreen(xs[0], ys[i]).y)), 0, h);
        sx[i] = std::clamp(static_cast<int>(std::lround(us[i] * raster.width())), 0, raster.width());
        sy[i] =
            std::clamp(static_cast<int>(std::lround((1.0f - vs[i]) * raster.height())), 0, raster.height());
    }
    const Uint8 tint[4] = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                           Color::ToByte(color.a)};
    uint64_t key = Mix(Mix(Mix(0, w), h), raster.width() * 8192 + raster.height());
    key = Mix(key, (int64_t{tint[0]} << 24) | (tint[1] << 16) | (tint[2] << 8) | tint[3]);
    for (size_t i = 0; i < 4; ++i)
        key = Mix(Mix(key, dx[i] * 8192 + dy[i]), sx[i] * 8192 + sy[i]);
    key = (key & ((uint64_t{1} << 61) - 1)) | (uint64_t{1} << 61); // apart from the sprite's rasters
    TextureCache& cache = renderer.textures();
    if (const Texture* t = cache.Find(&sprite, key))
        return t;
    if (!cache.AskedBefore(&sprite, key))
    {
        if (renderer.gathering())
            return nullptr;
        cache.Ask(&sprite, key);
        renderer.NoteInterimRaster();
        return nullptr;
    }
    // Made this frame: from a raster started while the frame was gathered.
    if (renderer.gathering())
    {
        if (!sprite.IsPrepared(raster.size()))
        {
            sprite.PrepareAlongside(raster.size());
            renderer.NoteGathered();
        }
        return nullptr;
    }
    renderer.NoteTextureMade();
    SDL_Surface* src = sprite.RasterSurface(raster.size());
    SDL_Surface* dst = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    bool ok = dst != nullptr;
    for (size_t j = 0; ok && j < 3; ++j)
        for (size_t i = 0; ok && i < 3; ++i)
        {
            SDL_Rect from{sx[i], sy[j + 1], sx[i + 1] - sx[i], sy[j] - sy[j + 1]};
            SDL_Rect to{dx[i], dy[j + 1], dx[i + 1] - dx[i], dy[j] - dy[j + 1]};
            if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0)
                continue;
            ok = SDL_SoftStretchLinear(src, &from, dst, &to) == 0;
        }
    if (ok && (tint[0] & tint[1] & tint[2] & tint[3]) != 255)
    {
        // As the renderer tints: each channel times the colour's.
        const auto mul = [](Uint32 c, Uint8 t) { return (c * t + 127) / 255; };
        for (int y = 0; y < h; ++y)
        {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < w; ++x)
            {
                const Uint32 p = row[x]; // ARGB
                row[x] = mul(p >> 24, tint[3]) << 24 | mul((p >> 16) & 255, tint[0]) << 16 |
                         mul((p >> 8) & 255, tint[1]) << 8 | mul(p & 255, tint[2]);
            }
        }
    }
    std::unique_ptr<Texture> texture = ok ? Texture::FromSurface(renderer.sdl(), dst) : nullptr;
    if (src)
        SDL_FreeSurface(src);
    if (dst)
        SDL_FreeSurface(dst);
    return cache.Put(&sprite, key, std::move(texture));
}
} // namespace

void DrawSprite(Renderer& renderer, Sprite* sprite, const glm::mat4& m, const Rect& localRect,
                const SpriteDrawOptions& o)
{
    if (o.color.a <= 0.0f || localRect.width == 0.0f || localRect.height == 0.0f)
        return;
    const auto toScreen = [&](float x, float y)
    {
        const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
        return glm::vec2(p.x, p.y);
    };
    // Nothing of it on the target (a screen waiting off to the side): no raster is made for it.
    {
        const glm::vec2 c[4] = {toScreen(localRect.x, localRect.y), toScreen(localRect.x, localRect.yMax()),
                                toScreen(localRect.xMax(), localRect.yMax()),
                                toScreen(localRect.xMax(), localRect.y)};
        glm::vec2 lo = c[0], hi = c[0];
        for (const glm::vec2& p : c)
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        const glm::vec2 target = glm::vec2(renderer.outputSize());
        if (hi.x <= 0.0f || hi.y <= 0.0f || lo.x >= target.x || lo.y >= target.y)
            return;
    }
    // Screen size of the full rectangle decides the raster size of vector art.
    const glm::vec2 o0 = toScreen(localRect.x, localRect.y);
    const float screenW = glm::length(toScreen(localRect.xMax(), localRect.y) - o0);
    const float screenH = glm::length(toScreen(localRect.x, localRect.yMax()) - o0);

    const Texture* tex = nullptr;
    if (sprite)
    {
        glm::vec2 drawn{screenW, screenH};
        if (o.sliced)
        {
            // A sliced sprite is drawn at the scale its borders are shown at.
            const float perPixel = std::sqrt(std::fabs(glm::determinant(glm::mat2(m)))) * o.borderScale;
            drawn = sprite->size() * perPixel;
        }
        else
        {
            drawn /= glm::vec2(std::max(1e-6f, o.uvRect.width), std::max(1e-6f, o.uvRect.height));
            // Whole art turned by a quarter (vehicles standing up): drawn from a raster turned
            // once, copied upright, instead of being turned by the renderer every frame.
            const int quarter = QuarterTurn(m);
            if (quarter > 0 && !o.flipX && !o.flipY && o.uvRect == Rect{0, 0, 1, 1})
            {
                const Texture* turned = sprite->TextureFor(renderer, drawn, quarter);
                if (!turned)
                    return;
                const glm::vec2 c[4] = {
                    toScreen(localRect.x, localRect.y), toScreen(localRect.x, localRect.yMax()),
                    toScreen(localRect.xMax(), localRect.yMax()), toScreen(localRect.xMax(), localRect.y)};
                glm::vec2 lo = c[0], hi = c[0];
                for (const glm::vec2& p : c)
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
                renderer.DrawQuad(turned, {lo, glm::vec2{lo.x, hi.y}, hi, glm::vec2{hi.x, lo.y}},
                                  {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}},
                                  o.color);
                return;
            }
        }
        tex = sprite->TextureFor(renderer, drawn);
        if (!tex)
            return;
    }

    // Grid lines of the (possibly nine-sliced) rectangle in local space and in image space.
    std::array<float, 4> xs{localRect.x, localRect.x, localRect.xMax(), localRect.xMax()};
    std::array<float, 4> ys{localRect.y, localRect.y, localRect.yMax(), localRect.yMax()};
    std::array<float, 4> us{o.uvRect.x, o.uvRect.x, o.uvRect.xMax(), o.uvRect.xMax()};
    std::array<float, 4> vs{o.uvRect.y, o.uvRect.y, o.uvRect.yMax(), o.uvRect.yMax()};
    int cells = 1;
    if (o.sliced && sprite && sprite->border != glm::vec4(0.0f))
    {
        const glm::vec2 size = sprite->size();
        float l = sprite->border.x * o.borderScale, b = sprite->border.y * o.borderScale;
        float r = sprite->border.z * o.borderScale, t = sprite->border.w * o.borderScale;
        // Borders wider than the rectangle shrink proportionally.
        const float fx = (l + r) > std::fabs(localRect.width) ? std::fabs(localRect.width) / (l + r) : 1.0f;
        const float fy = (b + t) > std::fabs(localRect.height) ? std::fabs(localRect.height) / (b + t) : 1.0f;
        l *= fx, r *= fx, b *= fy, t *= fy;
        xs = {localRect.x, localRect.x + l, localRect.xMax() - r, localRect.xMax()};
        ys = {localRect.y, localRect.y + b, localRect.yMax() - t, localRect.yMax()};
        us = {0.0f, sprite->border.x / size.x, 1.0f - sprite->border.z / size.x, 1.0f};
        vs = {0.0f, sprite->border.y / size.y, 1.0f - sprite->border.w / size.y, 1.0f};
        cells = 3;
    }
    if (cells == 3 && tex && !o.flipX && !o.flipY && o.uvRect == Rect{0, 0, 1, 1} && Upright(m) &&
        localRect.width > 0 && localRect.height > 0)
    {
        if (const Texture* whole = SlicedComposite(renderer, *sprite, *tex, xs, ys, us, vs, m, o.color))
        {
            const glm::vec2 lo = toScreen(xs[0], ys[0]), hi = toScreen(xs[3], ys[3]);
            renderer.DrawQuad(whole, {lo, glm::vec2{lo.x, hi.y}, hi, glm::vec2{hi.x, lo.y}},
                              {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}},
                              Color::White());
            return;
        }
    }
    // Slices meeting at a fraction of a pixel leave the pixel on that line to neither of them
    // (the software rasteriser fills pixels whose centre is inside, and a corner a hair short of
    // a whole pixel is rounded down), which shows as a thin seam. When the rectangle is drawn
    // upright, every slice line goes on a whole pixel, given in screen points exactly.
    const bool snap = cells == 3 && m[0][1] == 0.0f && m[1][0] == 0.0f && m[0][0] != 0.0f && m[1][1] != 0.0f;
    std::array<float, 4> sxs{}, sys{};
    if (snap)
        for (size_t i = 0; i < 4; ++i)
        {
            sxs[i] = std::round(m[0][0] * xs[i] + m[3][0]);
            sys[i] = std::round(m[1][1] * ys[i] + m[3][1]);
        }
    const auto corner = [&](int i, int j, float x, float y)
    { return snap ? glm::vec2(sxs[static_cast<size_t>(i)], sys[static_cast<size_t>(j)]) : toScreen(x, y); };
    const auto U = [&](float u) { return o.flipX ? 1.0f - u : u; };
    // Image rows are stored top first: v = 0 at the top.
    const auto V = [&](float v) { return o.flipY ? v : 1.0f - v; };

    const int lines = cells == 1 ? 2 : 4;
    const int idx[4] = {0, 3, 0, 0};
    const auto X = [&](int i)
    { return cells == 1 ? xs[static_cast<size_t>(idx[i])] : xs[static_cast<size_t>(i)]; };
    const auto Y = [&](int i)
    { return cells == 1 ? ys[static_cast<size_t>(idx[i])] : ys[static_cast<size_t>(i)]; };
    const auto Uc = [&](int i)
    { return cells == 1 ? us[static_cast<size_t>(idx[i])] : us[static_cast<size_t>(i)]; };
    const auto Vc = [&](int i)
    { return cells == 1 ? vs[static_cast<size_t>(idx[i])] : vs[static_cast<size_t>(i)]; };
    for (int j = 0; j + 1 < lines; ++j)
    {
        for (int i = 0; i + 1 < lines; ++i)
        {
            const float x0 = X(i), x1 = X(i + 1), y0 = Y(j), y1 = Y(j + 1);
            if (x0 == x1 || y0 == y1)
                continue;
            const float u0 = U(Uc(i)), u1 = U(Uc(i + 1)), v0 = V(Vc(j)), v1 = V(Vc(j + 1));
            renderer.DrawQuad(tex,
                              {corner(i, j, x0, y0), corner(i, j + 1, x0, y1), corner(i + 1, j + 1, x1, y1),
                               corner(i + 1, j, x1, y0)},
                              {glm::vec2{u0, v0}, glm::vec2{u0, v1}, glm::vec2{u1, v1}, glm::vec2{u1, v0}},
                              o.color);
        }
    }
}

} // namespace engine

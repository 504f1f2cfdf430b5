#include "engine/render/SpriteDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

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

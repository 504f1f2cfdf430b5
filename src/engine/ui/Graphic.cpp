/*
 * Turns canvas elements into renderer calls. Update moves the fading tint, DrawColor combines it
 * with the element's colour and the group opacity, and both Draw methods stop early when the
 * result is transparent or the rectangle is empty. Geometry stays in the element's local space
 * until ToScreen maps it through the transform's matrix; hit tests go the other way, from screen
 * to local. Image draws a whole sprite, a cropped strip or a triangle fan depending on its type
 * and fill, while RawImage always draws one quad.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
// A sprite with this many pixels per unit is drawn at one canvas unit per pixel; at 200 it comes
// out half that size.
constexpr float kReferencePixelsPerUnit = 100.0f;

Color Lerp(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

glm::vec2 ToScreen(const glm::mat4& m, glm::vec2 p)
{
    // Only x and y of the product are kept and there is no divide by w, so m has to be free of
    // perspective.
    const glm::vec4 s = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    return {s.x, s.y};
}

// Screen size of a local rectangle under m (for choosing a raster size).
glm::vec2 ScreenSize(const glm::mat4& m, const Rect& r)
{
    // Edge lengths are measured between mapped corners, so a rotated element still gives its true
    // width and height, not those of a bounding box.
    const glm::vec2 o = ToScreen(m, {r.x, r.y});
    return {glm::length(ToScreen(m, {r.xMax(), r.y}) - o), glm::length(ToScreen(m, {r.x, r.yMax()}) - o)};
}

// Where a ray from c at `degrees` leaves the rectangle.
glm::vec2 RayExit(const Rect& r, glm::vec2 c, float degrees)
{
    const float a = glm::radians(degrees);
    const glm::vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    // Near-vertical and near-horizontal rays skip the sides they run along. The cosine of 90
    // degrees comes out as a tiny nonzero number, and for a start point on the left edge it could
    // otherwise give t = 0 and end the ray where it began.
    constexpr float eps = 1e-6f;
    if (d.x > eps)
        t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -eps)
        t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > eps)
        t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -eps)
        t = std::min(t, (r.y - c.y) / d.y);
    t = std::max(0.0f, t);
    // Clamping removes rounding error, so the point never lies outside the rectangle.
    return {std::clamp(c.x + d.x * t, r.x, r.xMax()), std::clamp(c.y + d.y * t, r.y, r.yMax())};
}
} // namespace

// ---- Graphic ---------------------------------------------------------------------------------

RectTransform& Graphic::rectTransform() const
{
    return RectOf(gameObject());
}

// Takes the nearest canvas, starting with the element's own object; null when no ancestor has one.
Canvas* Graphic::canvas() const
{
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>())
            return c;
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration)
{
    // Starting from the tint as it is now lets a new fade interrupt a running one without a jump.
    m_tintFrom = m_tint;
    m_tintTo = target;
    m_fadeDuration = std::max(0.0f, duration);
    m_fadeTime = 0.0f;
    // A zero duration applies at once instead of waiting for the next Update.
    if (m_fadeDuration == 0.0f)
        m_tint = target;
}

void Graphic::CrossFadeAlpha(float alpha, float duration)
{
    // The target keeps the present tint's red, green and blue, so a colour fade still running
    // stops at the colour it has reached.
    CrossFadeColor(m_tint.WithAlpha(alpha), duration);
}

void Graphic::Update()
{
    if (m_tint == m_tintTo)
        return;
    m_fadeTime += Time::unscaledDeltaTime;
    const float t = m_fadeDuration > 0.0f ? std::min(1.0f, m_fadeTime / m_fadeDuration) : 1.0f;
    // The end value is copied, not interpolated, because the equality test above is what stops the
    // fade and rounding in Lerp could miss it. With a duration of 0.2, 0.05 seconds in gives t =
    // 0.25.
    m_tint = t >= 1.0f ? m_tintTo : Lerp(m_tintFrom, m_tintTo, t);
}

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = color * m_tint;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const
{
    const RectTransform& rt = rectTransform();
    return RaycastLocal(rt.WorldToLocal(screenPoint), rt.rect());
}

bool Graphic::RaycastLocal(glm::vec2 p, const Rect& r) const
{
    // All four edges count as inside, so elements that touch are both hit on the shared edge.
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// ---- Image -----------------------------------------------------------------------------------

glm::vec2 Image::NaturalSize() const
{
    if (!sprite || sprite->pixelsPerUnit <= 0.0f)
        return {0.0f, 0.0f};
    return sprite->size() * (kReferencePixelsPerUnit / sprite->pixelsPerUnit);
}

float Image::preferredSize(int axis) const
{
    return NaturalSize()[axis];
}

Rect Image::DrawnRect() const
{
    Rect r = rectTransform().rect();
    const glm::vec2 natural = NaturalSize();
    // Empty sizes leave here because both the aspect and the ratio below divide by a height.
    if (!preserveAspect || natural.x <= 0.0f || natural.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const glm::vec2 pivot = rectTransform().pivot();
    const float aspect = natural.x / natural.y;
    if (r.width / r.height > aspect)
    {
        const float w = r.height * aspect;
        // The shift needs the old width, so it comes before the assignment. A 200 by 100 rectangle
        // with a square sprite gives w = 100, and a centred pivot moves x by 50.
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    else
    {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

// The fan runs from the centre to the start ray's exit, the corners swept over, then the end ray's
// exit. Radial360 from the bottom, clockwise, amount 0.25, on a 2 by 2 rectangle at the origin
// starts at 270 degrees and sweeps 90, giving (1,1), (1,0), (0,0), (0,1).
std::vector<glm::vec2> RadialFillPolygon(const Rect& r, Image::FillMethod method, int origin, float amount,
                                         bool clockwise)
{
    // The origin indexes the four-entry tables below, so it must stay within 0 to 3.
    origin = std::clamp(origin, 0, 3);
    glm::vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float cwStart = 0.0f; // where a clockwise fill starts, degrees counter-clockwise from +x
    float range = 360.0f;
    switch (method)
    {
    case Image::FillMethod::Radial90:
    {
        const glm::vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
        // Each entry pairs with the corner at the same index: from the bottom-left, a clockwise
        // quarter starts straight up at 90 and ends at 0.
        const float starts[4] = {90.0f, 0.0f, 270.0f, 180.0f};
        centre = corners[origin];
        cwStart = starts[origin];
        range = 90.0f;
        break;
    }
    case Image::FillMethod::Radial180:
    {
        const glm::vec2 mids[4] = {
            {centre.x, r.y}, {r.x, centre.y}, {centre.x, r.yMax()}, {r.xMax(), centre.y}};
        const float starts[4] = {180.0f, 90.0f, 0.0f, 270.0f};
        centre = mids[origin];
        cwStart = starts[origin];
        range = 180.0f;
        break;
    }
    default:
    {
        const float starts[4] = {270.0f, 180.0f, 90.0f, 0.0f};
        cwStart = starts[origin];
        break;
    }
    }
    const float sweep = range * std::clamp(amount, 0.0f, 1.0f);
    // A counter-clockwise fill begins at the other end of the range: the bottom-left quarter
    // starts at 0 and rises to 90.
    const float start = clockwise ? cwStart : cwStart - range;
    const float dir = clockwise ? -1.0f : 1.0f;
    std::vector<glm::vec2> points{centre, RayExit(r, centre, start)};
    struct Corner
    {
        float along;
        glm::vec2 p;
    };
    std::vector<Corner> crossed;
    for (glm::vec2 corner : {glm::vec2{r.x, r.y}, glm::vec2{r.x, r.yMax()}, glm::vec2{r.xMax(), r.yMax()},
                             glm::vec2{r.xMax(), r.y}})
    {
        const glm::vec2 d = corner - centre;
        // The corner the fan pivots on has no direction and is already the first point.
        if (glm::length(d) < 1e-4f)
            continue;
        const float angle = glm::degrees(std::atan2(d.y, d.x));
        // fmod keeps the sign of its input, so negative results are lifted into 0 to 360 to
        // compare with the sweep.
        float along = std::fmod(dir * (angle - start), 360.0f);
        if (along < 0.0f)
            along += 360.0f;
        // Corners lying on the start or end ray are left out, since RayExit already supplies those
        // points.
        if (along > 1e-3f && along < sweep - 1e-3f)
            crossed.push_back({along, corner});
    }
    // The corners were visited in a fixed order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(crossed.begin(), crossed.end(),
              [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (const Corner& c : crossed)
        points.push_back(c.p);
    points.push_back(RayExit(r, centre, start + dir * sweep));
    return points;
}

void Image::Draw(UiDrawContext& ctx)
{
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f)
        return;
    const Rect r = DrawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    const glm::mat4 m = transform().LocalToWorld();
    SpriteDrawOptions options;
    options.color = c;
    if (type == Type::Sliced)
    {
        options.sliced = true;
        // With 200 pixels per unit and a multiplier of 2 the scale is 0.5 / 2 = 0.25. The floor of
        // 0.01 keeps the division defined.
        options.borderScale =
            (sprite && sprite->pixelsPerUnit > 0.0f ? kReferencePixelsPerUnit / sprite->pixelsPerUnit
                                                    : 1.0f) /
            std::max(0.01f, pixelsPerUnitMultiplier);
    }
    if (type != Type::Filled || fillAmount >= 1.0f)
    {
        DrawSprite(ctx.renderer, sprite.get(), m, r, options);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)
    {
        // Rectangle and texture coordinates are cut by the same fraction, so the picture is
        // revealed, not squashed. At width 200 and amount 0.25 from the right, the strip is 50
        // wide and uv.x is 0.75.
        Rect shown = r;
        Rect uv{0, 0, 1, 1};
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromEnd = fillOrigin == 1;
        if (horizontal)
        {
            shown.width = r.width * amount;
            uv.width = amount;
            if (fromEnd)
            {
                shown.x = r.xMax() - shown.width;
                uv.x = 1.0f - amount;
            }
        }
        else
        {
            shown.height = r.height * amount;
            uv.height = amount;
            if (fromEnd)
            {
                shown.y = r.yMax() - shown.height;
                uv.y = 1.0f - amount;
            }
        }
        options.uvRect = uv;
        DrawSprite(ctx.renderer, sprite.get(), m, shown, options);
        return;
    }
    const Texture* texture = sprite ? sprite->TextureFor(ctx.renderer, ScreenSize(m, r)) : nullptr;
    // A sprite that yields no texture is skipped, whereas an image without a sprite goes on with a
    // null texture.
    if (sprite && !texture)
        return;
    const auto polygon = RadialFillPolygon(r, fillMethod, fillOrigin, amount, fillClockwise);
    std::vector<Vertex> vertices;
    vertices.reserve(polygon.size());
    for (glm::vec2 p : polygon)
    {
        // v is flipped because local y runs upwards: the bottom edge gets v = 1.
        const glm::vec2 uv{(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height};
        vertices.push_back(Vertex{ToScreen(m, p), uv, c});
    }
    std::vector<int> indices;
    // Every triangle shares point 0, so four points give (0,1,2) and (0,2,3).
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
    {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    if (!indices.empty())
        ctx.renderer.DrawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()),
                                   indices.data(), static_cast<int>(indices.size()));
}

// ---- RawImage --------------------------------------------------------------------------------

void RawImage::Draw(UiDrawContext& ctx)
{
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f)
        return;
    const Rect r = rectTransform().rect();
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    const glm::mat4 m = transform().LocalToWorld();
    const Texture* tex = texture;
    // Showing only part of the texture calls for a larger raster: 100 pixels across at a uvRect
    // width of 0.5 asks for 200. The absolute value admits negative widths and the floor prevents
    // division by zero.
    if (!tex && image)
        tex = image->TextureFor(ctx.renderer,
                                ScreenSize(m, r) / glm::vec2(std::max(1e-4f, std::fabs(uvRect.width)),
                                                             std::max(1e-4f, std::fabs(uvRect.height))));
    // Texture rows are stored top first, so v runs downwards there.
    const float u0 = uvRect.x, u1 = uvRect.xMax();
    const float v0 = 1.0f - uvRect.y, v1 = 1.0f - uvRect.yMax();
    // Positions and texture coordinates share one order: bottom-left, top-left, top-right,
    // bottom-right.
    ctx.renderer.DrawQuad(tex,
                          {ToScreen(m, {r.x, r.y}), ToScreen(m, {r.x, r.yMax()}),
                           ToScreen(m, {r.xMax(), r.yMax()}), ToScreen(m, {r.xMax(), r.y})},
                          {glm::vec2{u0, v0}, glm::vec2{u0, v1}, glm::vec2{u1, v1}, glm::vec2{u1, v0}}, c);
}
} // namespace engine

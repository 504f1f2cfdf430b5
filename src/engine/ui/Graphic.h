#pragma once
// Things a canvas draws: the Graphic base (colour, hit-testing, the tint that controls fade),
// Image (a sprite: simple, nine-sliced or filled) and RawImage (a texture with a texture
// coordinate rectangle).

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layout.h"

namespace engine
{
class Canvas;
class RectTransform;
class Renderer;
class Sprite;
class Texture;

struct UiDrawContext
{
    Renderer& renderer;
    float alpha = 1.0f;       // opacity of the canvas groups above
    float scaleFactor = 1.0f; // canvas units to screen pixels
};

class Graphic : public Behaviour, public LayoutSource
{
public:
    Color color = Color::White();
    // Whether pointer events can hit this element.
    bool raycastTarget = true;

    // Multiplies `color`; controls (button states) fade it. Runs on real time.
    void CrossFadeColor(Color target, float duration);
    void CrossFadeAlpha(float alpha, float duration);
    Color tint() const { return m_tint; }

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // colour x tint x the canvas-group opacity given.
    Color DrawColor(float groupAlpha) const;

    virtual void Draw(UiDrawContext& context) = 0;
    // Whether a screen point hits this element.
    bool Raycast(glm::vec2 screenPoint) const;
    // The same for the point in local space, given the element's rectangle: inside it by default.
    virtual bool RaycastLocal(glm::vec2 localPoint, const Rect& rect) const;

    void Update() override;

private:
    Color m_tint = Color::White();
    Color m_tintFrom = Color::White();
    Color m_tintTo = Color::White();
    float m_fadeTime = 0.0f;
    float m_fadeDuration = 0.0f;
};

class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360,
    };
    // fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90
    // corners BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 edges
    // Bottom 0, Left 1, Top 2, Right 3.

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Nine-slice borders are drawn at (1 / this) canvas units per sprite pixel.
    float pixelsPerUnitMultiplier = 1.0f;

    void Draw(UiDrawContext& context) override;
    float preferredSize(int axis) const override;
    // The sprite's natural size in canvas units (0 without a sprite).
    glm::vec2 NaturalSize() const;
    // The rectangle drawn in local space (the element's, narrowed by preserveAspect).
    Rect DrawnRect() const;
};

class RawImage : public Graphic
{
public:
    // What is drawn: a texture of the current renderer, or an image asset's texture.
    const Texture* texture = nullptr;
    std::shared_ptr<Sprite> image;
    // Part of the texture shown, in normalised coordinates from the bottom-left.
    Rect uvRect{0, 0, 1, 1};

    void Draw(UiDrawContext& context) override;
};

// Four points on the rectangle's boundary and its centre, as a triangle fan of a radial fill:
// exposed for tests. Points are in the rectangle's space; the first is the centre.
std::vector<glm::vec2> RadialFillPolygon(const Rect& r, Image::FillMethod method, int origin, float amount,
                                         bool clockwise);
} // namespace engine

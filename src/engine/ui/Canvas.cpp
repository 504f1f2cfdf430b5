/*
 * Keeps the enabled canvases in one registry and, in the system's PostLateUpdate, scales, places
 * and lays out each active root. Drawing comes separately through Render, which walks the
 * GameObject tree depth first. A canvas draws its own part only if it is a root or overrides
 * sorting, and a walk coming from above skips such parts, so they are not drawn twice.
 * UiDrawContext carries the opacity down the walk, while mask clips are pushed to and popped from
 * the renderer in pairs.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
std::vector<Canvas*>& Registry()
{
    // Holds plain pointers that it does not own: OnEnable adds them, and OnDisable and OnDestroy
    // take them out.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Whether `go` starts a separately drawn part of the hierarchy.
bool StartsOwnDrawing(const GameObject& go)
{
    auto* c = go.GetComponent<Canvas>();
    return c && c->enabled() && (c->isRootCanvas() || c->overrideSorting);
}

// `isStart` is true just for the object Render begins at; without it that canvas would be rejected
// by its own StartsOwnDrawing test.
void DrawTree(GameObject& go, UiDrawContext& ctx, bool isStart)
{
    if (!go.activeInHierarchy())
        return;
    if (!isStart && StartsOwnDrawing(go))
        return;
    const float parentAlpha = ctx.alpha;
    Mask* mask = nullptr;
    // Groups and mask are collected before anything is drawn, so a CanvasGroup added after an
    // Image on the same object still fades it. With 0.5 from above, a group of 0.4 gives 0.2, or
    // 0.4 if it ignores its parents.
    for (std::size_t i = 0; i < go.componentCount(); ++i)
    {
        Component& c = go.componentAt(i);
        if (auto* g = dynamic_cast<CanvasGroup*>(&c); g && g->enabled())
            ctx.alpha = g->ignoreParentGroups ? g->alpha : ctx.alpha * g->alpha;
        else if (auto* m = dynamic_cast<Mask*>(&c); m && m->enabled())
            mask = m;
    }
    if (ctx.alpha > 0.0f)
        for (std::size_t i = 0; i < go.componentCount(); ++i)
            if (auto* graphic = dynamic_cast<Graphic*>(&go.componentAt(i));
                graphic && graphic->enabled() && (!mask || mask->showMaskGraphic))
                graphic->Draw(ctx);
    // Pushed after the object's own graphics, so this mask clips the children and not its own
    // image.
    if (mask)
        ctx.renderer.PushClip(mask->ScreenRect());
    // Children are visited even under a transparent group: one that ignores its parents shows.
    for (GameObject* child : go.children())
        DrawTree(*child, ctx, false);
    if (mask)
        ctx.renderer.PopClip();
    // The context is shared by reference with the siblings, which must not inherit this object's
    // fade.
    ctx.alpha = parentAlpha;
}
} // namespace

// ---- Canvas ----------------------------------------------------------------------------------

const std::vector<Canvas*>& Canvas::all()
{
    return Registry();
}

RectTransform& Canvas::rectTransform() const
{
    return RectOf(gameObject());
}

// Disabled canvases above do not count, so switching off an outer canvas turns a nested one into a
// root.
bool Canvas::isRootCanvas() const
{
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    // Climbs to the very top instead of stopping at the first hit, so the outermost enabled canvas
    // wins.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled())
            root = c;
    return root;
}

float Canvas::scaleFactor() const
{
    if (isRootCanvas())
        return m_scaleFactor;
    return const_cast<Canvas*>(this)->rootCanvas()->m_scaleFactor;
}

void Canvas::SetScaleFactor(float f)
{
    // Zero, negative, infinite and NaN values leave the old factor in place, since Refresh divides
    // by it.
    if (f > 0.0f && std::isfinite(f))
        m_scaleFactor = f;
}

int Canvas::effectiveSortingOrder() const
{
    if (isRootCanvas() || overrideSorting)
        return sortingOrder;
    return const_cast<Canvas*>(this)->rootCanvas()->sortingOrder;
}

void Canvas::Awake()
{
    RectOf(gameObject());
    // The first canvas to wake creates the system, and with it the refresh each frame.
    UiSystem::Get();
}

void Canvas::OnEnable()
{
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end())
        r.push_back(this);
    RegisterRenderable();
}

void Canvas::OnDisable()
{
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    UnregisterRenderable();
}

void Canvas::OnDestroy()
{
    OnDisable();
}

void Canvas::Refresh()
{
    if (!isRootCanvas())
        return;
    // The scale factor has to be settled first, as both the transform and the size below use it.
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (auto* scaler = gameObject().GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(screen));
    RectTransform& rt = rectTransform();
    // The root covers the screen: its world space is screen pixels.
    Transform& t = transform();
    t.localRotation = 0.0f;
    t.localScale = glm::vec3(m_scaleFactor, m_scaleFactor, 1.0f);
    // At a factor of 0.5, a 540x960 screen gives a rectangle of 1080x1920 units, which the 0.5
    // scale brings back to 540x960 pixels.
    rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, screen * 0.5f, screen / m_scaleFactor);
    LayoutUtility::Rebuild(rt);
}

void Canvas::ForceUpdateCanvases()
{
    // Loops over a copy, so a canvas that registers or unregisters during a refresh does not
    // invalidate the iteration.
    for (Canvas* c : std::vector<Canvas*>(Registry()))
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            c->Refresh();
}

void Canvas::Render(RenderContext& context)
{
    if (!isActiveAndEnabled() || (!isRootCanvas() && !overrideSorting))
        return;
    UiDrawContext ctx{context.renderer, 1.0f, scaleFactor()};
    int clips = 0;
    if (!isRootCanvas())
    {
        // A separately sorted part still fades and clips with what lies above it.
        ctx.alpha = gameObject().parent() ? CanvasGroup::AlphaAt(*gameObject().parent()) : 1.0f;
        for (GameObject* o = gameObject().parent(); o; o = o->parent())
            for (auto* m : o->GetComponents<Mask>())
                if (m->enabled())
                {
                    context.renderer.PushClip(m->ScreenRect());
                    // Counted so that exactly as many clips are popped after drawing.
                    ++clips;
                }
    }
    DrawTree(gameObject(), ctx, true);
    while (clips-- > 0)
        context.renderer.PopClip();
}

// ---- CanvasScaler ----------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
        return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blend in log space, so a match of 0.5 treats doubling the width like doubling the height.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With factors 2 and 0.5 and a match of 0.5, the logs 1 and -1 cancel out and give 1, where a
    // plain average would give 1.25.
    return std::pow(2.0f, std::log2(byWidth) * (1.0f - m) + std::log2(byHeight) * m);
}

// ---- UiSystem --------------------------------------------------------------------------------

UiSystem& UiSystem::Get()
{
    static UiSystem instance;
    return instance;
}

UiSystem::UiSystem()
{
    Runtime::Get().AddSystem(this);
    EventSystem::Get();
}

void UiSystem::PostLateUpdate()
{
    Canvas::ForceUpdateCanvases();
}
} // namespace engine

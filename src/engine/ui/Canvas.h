#pragma once
// Screen-space canvases: the roots of the user interface.
//
// A root Canvas covers the screen. Its world space is screen pixels (origin bottom-left, y up);
// its own rectangle is the screen size divided by its scale factor, and its transform is scaled
// by that factor, so everything below is laid out in canvas units. A CanvasScaler on the same
// object picks the scale factor from the screen size.
//
// Each frame, after LateUpdate, the UI system refreshes every root canvas: scale factor, size,
// layout groups and fitters, and the positions of all rectangles. Drawing goes through the
// render system (canvases draw over the world, ordered by sortingOrder), walking the hierarchy
// in order: later siblings draw over earlier ones. A Canvas further down with overrideSorting
// draws its part of the hierarchy separately, at its own sortingOrder (drop-down lists use this
// to lie above everything).

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderable.h"

namespace engine
{
class RectTransform;
class Renderer;

class Canvas : public Behaviour, public Renderable
{
public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Canvas units to screen pixels (root canvases); a nested canvas reports its root's.
    float scaleFactor() const;
    void SetScaleFactor(float f);
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas draws and is hit-tested at.
    int effectiveSortingOrder() const;
    RectTransform& rectTransform() const;

    // Size, scaler, layout and positions, now (the UI system does this every frame).
    void Refresh();
    // Refreshes every root canvas of the running scenes.
    static void ForceUpdateCanvases();
    static const std::vector<Canvas*>& all();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    int renderQueue() const override { return kOverlayQueue; }
    int renderOrder() const override { return effectiveSortingOrder(); }
    void Render(RenderContext& context) override;

private:
    float m_scaleFactor = 1.0f;
};

class CanvasScaler : public Behaviour
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
    };
    enum class ScreenMatchMode
    {
        MatchWidthOrHeight, // blend between fitting the width (0) and the height (1)
        Expand,             // the whole reference area stays visible
        Shrink,             // the reference area fills the screen
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0: scale with the width, 1: with the height, between: a geometric blend of the two.
    float matchWidthOrHeight = 0.0f;
    // The factor in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;

    // The scale factor for a screen of that many pixels.
    float ComputeScaleFactor(glm::vec2 screen) const;
};

// Lays out and hit-tests the interface every frame; registered with the Runtime on first use.
class UiSystem : public System
{
public:
    static UiSystem& Get();
    int order() const override { return 500; }
    void PostLateUpdate() override;

private:
    UiSystem();
};
} // namespace engine

/*
 * Checks the scale factor of a canvas and the rectangles that anchors, pivots and offsets produce.
 * The first test feeds screen sizes straight to a scaler. The others place elements on the
 * fixture's canvas and compare WorldRect, which is in screen pixels with the origin at the bottom
 * left, with hand-worked values. Canvas units turn into pixels by multiplying with the scale
 * factor. A Refresh follows a change of screen or scaler, whereas edits to a RectTransform are
 * mostly read back directly.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace
{
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what)
{
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}
} // namespace

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightGeometrically)
{
    // Stands alone without a canvas: the result depends on its settings and the size passed in.
    CanvasScaler s; // reference 1080 x 1920
    struct Case
    {
        glm::vec2 screen;
        float match;
        CanvasScaler::ScreenMatchMode mode;
        float expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // Width and height each give a ratio to the reference. Match 0 takes the width ratio, 1 the
    // height ratio, and 0.5 their geometric mean: for 1080 x 2340 that is sqrt(1 x 1.21875), about
    // 1.104, not the average 1.109. For 1536 x 2048 the ratios are 1.422 and 1.067; Expand takes
    // the smaller and Shrink the larger.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, M::MatchWidthOrHeight, 1.0f},
        {{540, 960}, 0.0f, M::MatchWidthOrHeight, 0.5f},
        {{540, 960}, 1.0f, M::MatchWidthOrHeight, 0.5f},
        {{1080, 2340}, 0.0f, M::MatchWidthOrHeight, 1.0f},
        {{1080, 2340}, 1.0f, M::MatchWidthOrHeight, 2340.0f / 1920.0f},
        {{1080, 2340}, 0.5f, M::MatchWidthOrHeight, std::sqrt(2340.0f / 1920.0f)},
        {{1536, 2048}, 1.0f, M::MatchWidthOrHeight, 2048.0f / 1920.0f},
        {{1536, 2048}, 0.0f, M::MatchWidthOrHeight, 1536.0f / 1080.0f},
        {{1536, 2048}, 0.0f, M::Expand, 2048.0f / 1920.0f},
        {{1536, 2048}, 0.0f, M::Shrink, 1536.0f / 1080.0f},
        {{1080, 1920}, 3.0f, M::MatchWidthOrHeight, 1.0f}, // match is clamped to 0..1
    };
    for (const Case& c : cases)
    {
        s.matchWidthOrHeight = c.match;
        s.screenMatchMode = c.mode;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor({777, 333}), 2.0f);
}

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, AnchorsAndPivotsGiveTheRightRectanglesAcrossScreensAndScalers)
{
    // A top bar stretched across the top, a button pinned to the bottom-right corner, a centred
    // square with an off-centre pivot, and a child inset inside the top bar.
    GameObject& bar = canvasObject->CreateChild("Bar");
    RectTransform& barRect = RectOf(bar);
    // With the anchors spread across the width, the size delta is added to the parent's width, so
    // -40 means 40 narrower. Vertically the anchors coincide and 200 is the height itself. The
    // pivot on the top edge puts that edge 10 below the screen top and the lower one 210 below.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1.0f});
    barRect.SetSizeDelta({-40, 200}); // 20 in from each side, 200 tall
    barRect.SetAnchoredPosition({0, -10});
    // The same bar in one call.
    RectTransform& sameBar = RectOf(canvasObject->CreateChild("SameBar"));
    sameBar.StretchAcrossTop(200, 10, 20);

    GameObject& corner = canvasObject->CreateChild("Corner");
    RectOf(corner).Place({1, 0}, {1, 0}, {-30, 50}, {160, 80});

    GameObject& square = canvasObject->CreateChild("Square");
    // The pivot sits on the centre of the canvas, a quarter in from the left and three quarters
    // up, so the square reaches 25 to the left of the centre and 75 below it.
    RectOf(square).Place({0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {100, 100});

    GameObject& inner = bar.CreateChild("Inner");
    // The insets are left, bottom, right, top, as the expected values below show: 40 units less
    // width than the bar, and 200 - 60 = 140 high.
    RectOf(inner).Stretch(10, 20, 30, 40);

    struct Case
    {
        int w, h;
        float match;
    };
    for (Case c : {Case{1080, 1920, 0.0f}, Case{540, 960, 0.0f}, Case{1080, 2340, 0.0f},
                   Case{1080, 2340, 1.0f}, Case{1536, 2048, 0.5f}})
    {
        // Size and match are both set before Refresh, which brings the canvas and its children up
        // to date with them.
        Screen::SetSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Refresh();
        const float s = scaler->ComputeScaleFactor({static_cast<float>(c.w), static_cast<float>(c.h)});
        const float cw = static_cast<float>(c.w) / s; // canvas size in canvas units
        const std::string what =
            std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);

        EXPECT_NEAR(canvas->rectTransform().size().x, cw, 0.01f) << what;
        // For 540 x 960 the scale is 0.5 and the canvas stays 1080 units wide, so the bar is at x
        // = 10, y = 960 - 105 = 855 and measures 520 x 100 pixels.
        ExpectRect(barRect.WorldRect(), 20 * s, c.h - 210 * s, (cw - 40) * s, 200 * s, what + " bar");
        const Rect b = barRect.WorldRect();
        ExpectRect(sameBar.WorldRect(), b.x, b.y, b.width, b.height, what + " same bar");
        ExpectRect(RectOf(corner).WorldRect(), c.w - 190 * s, 50 * s, 160 * s, 80 * s, what + " corner");
        ExpectRect(RectOf(square).WorldRect(), c.w * 0.5f - 25 * s, c.h * 0.5f - 75 * s, 100 * s, 100 * s,
                   what + " square");
        ExpectRect(RectOf(inner).WorldRect(), 30 * s, c.h - 210 * s + 20 * s, (cw - 40 - 40) * s, 140 * s,
                   what + " inner");
        // Local rectangle: origin at the pivot.
        ExpectRect(RectOf(square).rect(), -25, -75, 100, 100, what + " local");
    }
}

TEST_F(RectTransformTest, OffsetsSizesAndEdgesAgreeWithEachOther)
{
    GameObject& go = canvasObject->CreateChild("Box");
    RectTransform& rt = RectOf(go);
    rt.SetAnchors({0.25f, 0.25f}, {0.75f, 0.5f});
    rt.SetPivot({0, 0});
    // Offsets are measured from the two corners of the anchor box, positive to the right and up.
    // The lower left goes to (280, 500) and the upper right to (780, 1000), so the rectangle is
    // 500 x 500, larger than the anchor box in height.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, 40});
    Refresh();
    // Anchor box on a 1080 x 1920 canvas: x 270..810, y 480..960.
    ExpectRect(rt.WorldRect(), 280, 500, 540 - 40, 480 + 20, "offsets");
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().y, 40, 1e-3f);

    // The pivot is on the left edge, so the left side stays at 280 and the right one moves from
    // 780 to 380.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt.size().x, 100, 1e-3f);
    // Changes the vertical axis alone: the top is 5 below the parent's top, at 1915, and the
    // bottom at 1865, while x and width keep their values.
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    ExpectRect(rt.WorldRect(), 280, 1920 - 55, 100, 50, "top edge");
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 200);
    EXPECT_NEAR(rt.WorldRect().xMax(), 1080, 1e-3f);
}

TEST_F(RectTransformTest, ParentResizeAndDirectTransformMovesAreFollowed)
{
    GameObject& panel = canvasObject->CreateChild("Panel");
    RectOf(panel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject& child = panel.CreateChild("Child");
    RectOf(child).Place({1, 1}, {1, 1}, {0, 0}, {50, 50}); // pinned to the panel's top-right
    Refresh();
    EXPECT_NEAR(RectOf(child).WorldRect().xMax(), 540 + 200, 1e-3f);

    // Growing the parent drags the pinned child along, without a layout pass in between.
    RectOf(panel).SetSizeDelta({600, 400});
    EXPECT_NEAR(RectOf(child).WorldRect().xMax(), 540 + 300, 1e-3f);

    // A tween that writes the transform directly is kept as an anchored move.
    child.transform().localPosition.x -= 25;
    EXPECT_NEAR(RectOf(child).anchoredPosition().x, -25, 1e-3f);
    Refresh();
    EXPECT_NEAR(RectOf(child).WorldRect().xMax(), 540 + 275, 1e-3f);
}

// What the canvases put on screen: order, clipping, fading and fills, read back as pixels.
#include "engine/render/EngineFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using enginetest::Near;

class UiDrawTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseOffscreen(200, 200); // black background
        root = &scene().CreateObject("Canvas");
        root->AddComponent<Canvas>();
        CanvasScaler& s = root->AddComponent<CanvasScaler>();
        s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        s.scaleFactor = 1.0f;
    }
    // A plain coloured rectangle with its bottom-left corner at (x, y) of the screen.
    Image& Box(GameObject& parent, float x, float y, float w, float h, Color c)
    {
        GameObject& go = parent.CreateChild("Box");
        RectTransform& rt = RectOf(go);
        rt.Place({0, 0}, {0, 0}, {x, y}, {w, h});
        Image& image = go.AddComponent<Image>();
        image.color = c;
        return image;
    }
    GameObject* root = nullptr;
};

TEST_F(UiDrawTest, LaterSiblingsDrawOverEarlierAndMasksClipTheirChildren)
{
    Box(*root, 20, 20, 100, 100, Color(1, 0, 0));
    Box(*root, 60, 60, 100, 100, Color(0, 1, 0));
    Image& window = Box(*root, 130, 10, 40, 40, Color(0, 0, 1));
    window.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    // A child four times wider than its masked parent (parent-relative coordinates).
    Box(window.gameObject(), -60, 10, 160, 20, Color(1, 1, 1));
    Step();

    EXPECT_TRUE(Near(PixelAtLastFrame(30, 30), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(100, 100), 0, 255, 0)) << "the later sibling is on top";
    EXPECT_TRUE(Near(PixelAtLastFrame(150, 30), 255, 255, 255)) << "inside the mask";
    EXPECT_TRUE(Near(PixelAtLastFrame(150, 15), 0, 0, 0)) << "mask graphic hidden";
    EXPECT_TRUE(Near(PixelAtLastFrame(185, 30), 0, 0, 0)) << "clipped right of the mask";
    EXPECT_TRUE(Near(PixelAtLastFrame(125, 30), 0, 0, 0)) << "clipped left of the mask";
}

TEST_F(UiDrawTest, CanvasGroupsFadeAndSeparatelySortedCanvasesDrawOnTop)
{
    GameObject& faded = root->CreateChild("Faded");
    RectOf(faded).Stretch();
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    Box(faded, 10, 10, 50, 50, Color(1, 1, 1));

    Image& popup = Box(*root, 100, 100, 50, 50, Color(1, 0, 0));
    Canvas& own = popup.gameObject().AddComponent<Canvas>();
    own.overrideSorting = true;
    own.sortingOrder = 5;
    Box(*root, 120, 120, 50, 50, Color(0, 0, 1)); // later, but under the separately sorted popup
    Step();

    const auto half = PixelAtLastFrame(30, 30);
    EXPECT_NEAR(half.r, 128, 10);
    EXPECT_TRUE(Near(PixelAtLastFrame(130, 130), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(160, 160), 0, 0, 255));
}

TEST_F(UiDrawTest, FilledImagesShowOnlyTheirShare)
{
    Image& bar = Box(*root, 0, 0, 100, 40, Color(1, 1, 1));
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.3f;
    Image& dial = Box(*root, 100, 100, 100, 100, Color(0, 1, 0));
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.fillOrigin = 2; // from the top, clockwise: a quarter is the top-right quadrant
    dial.fillAmount = 0.25f;
    Step();

    EXPECT_TRUE(Near(PixelAtLastFrame(20, 20), 255, 255, 255));
    EXPECT_TRUE(Near(PixelAtLastFrame(40, 20), 0, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(180, 180), 0, 255, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(120, 180), 0, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(180, 120), 0, 0, 0));
}

TEST_F(UiDrawTest, NineSlicedPlatesShowNoSeamsAtFractionalSizesAndScales)
{
    // A half-transparent plate over black: one seam (a gap or a twice-drawn strip where two
    // slices meet) shows as a pixel that is not the plate's grey.
    auto plate = Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                    "<rect width='40' height='40' fill='#ffffff'/></svg>",
                                    true, "plate");
    plate->border = glm::vec4(12.0f);
    struct Case
    {
        float scale, x, y, w, h;
    };
    std::vector<Case> cases;
    // Canvas scales of phones, tablets and desktop windows, at positions a sixteenth apart.
    for (float scale : {1.0f, 1.0667f, 0.7111f, 1.3333f, 1.4222f})
        for (int k = 0; k < 16; ++k)
            cases.push_back(
                {scale, 5.0f + k / 16.0f, 7.0f + k / 8.0f, 118.3f + k * 0.37f, 90.35f - k * 0.5f});
    for (const auto& c : cases)
    {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " at " + std::to_string(c.x) + ", " +
                     std::to_string(c.y));
        root->GetComponent<CanvasScaler>()->scaleFactor = c.scale;
        Image& image = Box(*root, c.x, c.y, c.w, c.h, Color(1, 1, 1, 0.5f));
        image.sprite = plate;
        image.type = Image::Type::Sliced;
        Step();
        const int left = static_cast<int>(std::ceil(c.x * c.scale)) + 1;
        const int right = static_cast<int>((c.x + c.w) * c.scale) - 2;
        const int bottom = static_cast<int>(std::ceil(c.y * c.scale)) + 1;
        const int top = static_cast<int>((c.y + c.h) * c.scale) - 2;
        int odd = 0;
        for (int x = left; x <= right; ++x)
            for (int y : {bottom, (bottom + top) / 2, top})
                odd += !Near(PixelAtLastFrame(x, y), 128, 128, 128, 6);
        for (int y = bottom; y <= top; ++y)
            for (int x : {left, (left + right) / 2, right})
                odd += !Near(PixelAtLastFrame(x, y), 128, 128, 128, 6);
        EXPECT_EQ(odd, 0) << "pixels along three rows and three columns that are not the plate's grey";
        Destroy(image.gameObject());
        Step();
    }
}

TEST_F(UiDrawTest, RectanglesMeetingAtAFractionOfAPixelLeaveNoGapBetweenThem)
{
    // Corner and size are both fractional, so a rectangle made of its corner and its size cut to
    // whole pixels separately would end a pixel short of where its neighbour begins.
    const struct
    {
        float x, split, end;
    } cases[] = {{10.6f, 51.2f, 90.0f}, {3.7f, 40.8f, 77.9f}, {20.5f, 60.5f, 99.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("split at " + std::to_string(c.split));
        Image& a = Box(*root, c.x, 20.0f, c.split - c.x, 30.0f, Color::White());
        Image& b = Box(*root, c.split, 20.0f, c.end - c.split, 30.0f, Color::White());
        Step();
        int gaps = 0;
        for (int x = static_cast<int>(std::ceil(c.x)) + 1; x < static_cast<int>(c.end) - 1; ++x)
            gaps += !Near(PixelAtLastFrame(x, 35), 255, 255, 255);
        EXPECT_EQ(gaps, 0) << "pixels of the row between the two rectangles' outer edges that are not white";
        Destroy(a.gameObject());
        Destroy(b.gameObject());
        Step();
    }
}

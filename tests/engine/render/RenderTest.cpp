// Camera mapping, sprite drawing with world transforms, ordering, tint, texture cache and PNG
// screenshots, all on an offscreen software target.
#include <SDL_image.h>

#include <cmath>
#include <filesystem>

#include <glm/trigonometric.hpp>

#include "EngineFixture.h"
#include "engine/render/OrthographicProjection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Near;

namespace
{

TEST(OrthographicProjectionTest, ScreenAndWorldRoundTripAtSeveralWindowSizes)
{
    struct Case
    {
        float w, h, size;
        glm::vec2 center;
    };
    const Case cases[] = {
        {540, 960, 5.0f, {0, 0}},    {1080, 1920, 5.0f, {1.5f, -2.0f}}, {768, 1024, 6.4f, {0, 3}},
        {1920, 1080, 5.0f, {-4, 0}}, {333, 777, 2.5f, {0.25f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        OrthographicProjection p{c.size, c.center, {c.w, c.h}};
        EXPECT_FLOAT_EQ(p.aspect(), c.w / c.h);
        // The camera's point is the screen centre; half the size up is the top edge.
        const glm::vec3 mid = p.WorldToScreen({c.center, 0});
        EXPECT_NEAR(mid.x, c.w / 2, 1e-3);
        EXPECT_NEAR(mid.y, c.h / 2, 1e-3);
        EXPECT_NEAR(p.WorldToScreen({c.center.x, c.center.y + c.size, 0}).y, c.h, 1e-3);
        EXPECT_NEAR(p.WorldToScreen({c.center.x + c.size * p.aspect(), c.center.y, 0}).x, c.w, 1e-3);
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2.07f, -1.25f, -1), glm::vec3(-3.3f, 4.4f, 0)})
        {
            const glm::vec3 back = p.ScreenToWorld(p.WorldToScreen(world));
            EXPECT_NEAR(back.x, world.x, 1e-4);
            EXPECT_NEAR(back.y, world.y, 1e-4);
            EXPECT_EQ(back.z, world.z);
        }
        const glm::vec3 screen{12, c.h - 7, 0};
        const glm::vec3 again = p.WorldToScreen(p.ScreenToWorld(screen));
        EXPECT_NEAR(again.x, screen.x, 1e-2);
        EXPECT_NEAR(again.y, screen.y, 1e-2);
    }
}

TEST_F(EngineTest, CameraFollowsScreenSizeAndItsObject)
{
    auto& cam = scene().CreateObject("cam").AddComponent<Camera>();
    cam.transform().localPosition = {1, 2, -10};
    Screen::SetSize(400, 800);
    EXPECT_NEAR(cam.ScreenToWorldPoint({200, 400, 0}).x, 1, 1e-5);
    EXPECT_NEAR(cam.ScreenToWorldPoint({200, 800, 0}).y, 2 + cam.orthographicSize, 1e-5);
    Screen::SetSize(800, 800);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// A square sprite of 1 x 1 world unit (the white sprite has 4 px at 4 px per unit).
SpriteRenderer& Square(Scene& scene, const char* name, Color color, glm::vec3 pos = {0, 0, 0})
{
    auto& go = scene.CreateObject(name);
    go.transform().localPosition = pos;
    auto& sr = go.AddComponent<SpriteRenderer>(Sprite::White());
    sr.color = color;
    return sr;
}

TEST_F(EngineTest, SpriteFollowsPositionRotationScaleAndParentChain)
{
    UseOffscreen(100, 100, 5.0f); // 10 pixels per unit, origin at (50, 50)
    auto& sr = Square(scene(), "red", Color(1, 0, 0));
    sr.transform().localScale = {2, 2, 1}; // 20 x 20 pixels
    EXPECT_TRUE(Near(PixelAt(50, 50), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(58, 50), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(63, 50), 0, 0, 0));

    // Turned by 45 degrees its corner reaches 14 pixels out along x.
    sr.transform().localRotation = 45;
    EXPECT_TRUE(Near(PixelAt(62, 50), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(58, 58), 0, 0, 0)); // the old corner is now outside
    sr.transform().localRotation = 0;

    // A scaled, moved parent carries the sprite along.
    auto& parent = scene().CreateObject("parent");
    parent.transform().localPosition = {-2, 1, 0};
    parent.transform().localScale = {2, 2, 1};
    sr.gameObject().SetParent(&parent, false);
    sr.transform().localPosition = {0.5f, 0, 0};
    sr.transform().localScale = {1, 1, 1};
    // centre at world (-1, 1) -> screen (40, 60); 2 units wide -> 20 pixels
    EXPECT_TRUE(Near(PixelAt(40, 60), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(31, 60), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(28, 60), 0, 0, 0));
    EXPECT_TRUE(Near(PixelAt(50, 50), 0, 0, 0));
}

// Quarter turns take a fast rectangle copy; it must agree with the general triangle path.
TEST_F(EngineTest, QuarterTurnedSpritesMatchTheGeneralPath)
{
    UseOffscreen(200, 200, 1.0f); // 100 pixels per unit
    auto& go = scene().CreateObject("car");
    go.AddComponent<SpriteRenderer>(Sprite::Load("Demo/car.svg")); // 160 x 80, nose to the right
    // The upper headlight lies at (65, 22) pixels from the car's centre; the cabin roof at (0, 0).
    for (float quarter : {0.0f, 90.0f, -90.0f, 180.0f})
    {
        for (float degrees : {quarter, quarter + 0.01f})
        {
            SCOPED_TRACE(degrees);
            go.transform().localRotation = degrees;
            const float rad = glm::radians(degrees);
            const int lx = static_cast<int>(std::lround(100 + 65 * std::cos(rad) - 22 * std::sin(rad)));
            const int ly = static_cast<int>(std::lround(100 + 65 * std::sin(rad) + 22 * std::cos(rad)));
            EXPECT_TRUE(enginetest::Near(PixelAt(lx, ly), 0xff, 0xf6, 0xc8, 30));
            EXPECT_TRUE(enginetest::Near(PixelAtLastFrame(100, 100), 0xd0, 0x1c, 0x25, 30));
            // Outside the car's turned outline: background.
            const int ox = static_cast<int>(std::lround(100 - 60 * std::sin(rad)));
            const int oy = static_cast<int>(std::lround(100 + 60 * std::cos(rad)));
            EXPECT_TRUE(enginetest::Near(PixelAtLastFrame(ox, oy), 0, 0, 0));
        }
    }
}

TEST_F(EngineTest, SortOrderTintOpacityAndEnabledState)
{
    UseOffscreen(60, 60, 3.0f);
    auto& red = Square(scene(), "red", Color(1, 0, 0));
    auto& blue = Square(scene(), "blue", Color(0, 0, 1));
    red.sortingOrder = 2;
    blue.sortingOrder = 1;
    EXPECT_TRUE(Near(PixelAt(30, 30), 255, 0, 0));
    blue.sortingOrder = 3;
    EXPECT_TRUE(Near(PixelAt(30, 30), 0, 0, 255));

    // Half-transparent blue over red blends.
    blue.SetAlpha(0.5f);
    EXPECT_TRUE(Near(PixelAt(30, 30), 128, 0, 128, 12));

    // Equal orders: the one farther away (larger z) is drawn first.
    blue.SetAlpha(1);
    red.sortingOrder = blue.sortingOrder;
    red.transform().localPosition.z = -1; // nearer
    EXPECT_TRUE(Near(PixelAt(30, 30), 255, 0, 0));

    red.SetEnabled(false);
    EXPECT_TRUE(Near(PixelAt(30, 30), 0, 0, 255));
    blue.gameObject().SetActive(false);
    EXPECT_TRUE(Near(PixelAt(30, 30), 0, 0, 0));
}

TEST_F(EngineTest, VectorSpritesAreRasterisedOncePerDrawnSize)
{
    UseOffscreen(200, 200, 5.0f);
    auto sprite = Sprite::Load("Demo/box.svg");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(120, 120));

    // Nearby sizes share a raster at least as large as asked; a doubled size gets its own.
    const glm::ivec2 a = sprite->RasterSizeFor({106, 106});
    EXPECT_EQ(sprite->RasterSizeFor({112, 112}), a);
    EXPECT_GE(a.x, 112);
    EXPECT_LT(a.x, 135);
    EXPECT_GE(sprite->RasterSizeFor({200, 200}).x, 200);

    auto& go = scene().CreateObject("box");
    go.AddComponent<SpriteRenderer>(sprite); // 1.2 units = 24 pixels
    m_System->DrawFrame();
    const size_t afterFirst = m_Renderer->textures().size();
    m_System->DrawFrame();
    EXPECT_EQ(m_Renderer->textures().size(), afterFirst);
    go.transform().localScale = {4, 4, 1};
    m_System->DrawFrame();
    EXPECT_EQ(m_Renderer->textures().size(), afterFirst + 1);
    // Drawn large, the crate's green fills its middle: sharp art, not a stretched thumbnail.
    EXPECT_TRUE(Near(PixelAtLastFrame(100 + 30, 100 + 30), 0x3c, 0xc4, 0x74, 10));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineTest, MissingAssetsAreOneLoggedErrorAndNothingDrawn)
{
    UseOffscreen(40, 40);
    EXPECT_EQ(Sprite::Load("Demo/no-such-sprite.svg"), nullptr);
    EXPECT_EQ(Sprite::Load("Demo/no-such-sprite.svg"), nullptr);
    EXPECT_EQ(errors.size(), 1u); // once, however often it is asked for
    auto& go = scene().CreateObject("empty");
    go.AddComponent<SpriteRenderer>();
    EXPECT_TRUE(Near(PixelAt(20, 20), 0, 0, 0));
}

TEST_F(EngineTest, PngSpritesKeepTheirPixelsAndNaturalSize)
{
    UseOffscreen(100, 100, 5.0f); // 10 pixels per unit
    // 20 x 10 pixels: left half red, right half blue.
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(img, &left, SDL_MapRGBA(img->format, 255, 0, 0, 255));
    SDL_FillRect(img, &right, SDL_MapRGBA(img->format, 0, 0, 255, 255));
    const auto file = std::filesystem::temp_directory_path() / "gridlock-render-sprite.png";
    ASSERT_EQ(IMG_SavePNG(img, file.string().c_str()), 0);
    SDL_FreeSurface(img);
    auto sprite = Sprite::FromFile(file, 10.0f); // 10 pixels per unit: 2 x 1 units
    std::filesystem::remove(file);
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(20, 10));
    EXPECT_EQ(sprite->worldSize(), glm::vec2(2, 1));
    auto& sr = scene().CreateObject("png").AddComponent<SpriteRenderer>(sprite);
    EXPECT_TRUE(Near(PixelAt(45, 50), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(55, 50), 0, 0, 255));
    EXPECT_TRUE(Near(PixelAtLastFrame(50, 57), 0, 0, 0));
    sr.flipX = true;
    EXPECT_TRUE(Near(PixelAt(45, 50), 0, 0, 255));
}

TEST_F(EngineTest, ScreenshotIsThePngOfTheDrawnFrame)
{
    UseOffscreen(64, 48, 2.4f);
    Square(scene(), "green", Color(0, 1, 0)).transform().localScale = {10, 10, 1};
    const auto file = std::filesystem::temp_directory_path() / "gridlock-render-shot.png";
    std::filesystem::remove(file);
    bool reported = false;
    m_System->RequestScreenshot(file.string(), [&](bool ok) { reported = ok; });
    Step();
    ASSERT_TRUE(reported);
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 48);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + 24 * rgba->pitch + 32 * 4;
    EXPECT_LT(p[0], 10);
    EXPECT_GT(p[1], 245);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::filesystem::remove(file);
}

TEST_F(EngineTest, NineSlicedSpritesKeepTheirBordersWhenStretched)
{
    UseOffscreen(300, 200);
    // 30 x 30: a red frame 10 pixels wide around a blue middle.
    auto sprite = Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
                                     "<rect width='30' height='30' fill='#ff0000'/>"
                                     "<rect x='10' y='10' width='10' height='10' fill='#0000ff'/></svg>",
                                     true, "frame");
    ASSERT_TRUE(sprite);
    sprite->border = {10, 10, 10, 10};
    Renderer& r = *m_Renderer;
    r.BeginFrame(Color::Black());
    SpriteDrawOptions o;
    o.sliced = true;
    DrawSprite(r, sprite.get(), glm::mat4(1.0f), Rect{50, 50, 200, 100}, o);
    EXPECT_TRUE(Near(PixelAtLastFrame(55, 100), 255, 0, 0, 40)); // left border, 10 pixels
    EXPECT_TRUE(Near(PixelAtLastFrame(64, 100), 0, 0, 255, 40)); // stretched middle
    EXPECT_TRUE(Near(PixelAtLastFrame(150, 100), 0, 0, 255, 40));
    EXPECT_TRUE(Near(PixelAtLastFrame(236, 100), 0, 0, 255, 40));
    EXPECT_TRUE(Near(PixelAtLastFrame(245, 100), 255, 0, 0, 40)); // right border
    EXPECT_TRUE(Near(PixelAtLastFrame(150, 145), 255, 0, 0, 40)); // top border
    EXPECT_TRUE(Near(PixelAtLastFrame(150, 47), 0, 0, 0));        // outside
    // A plain (not sliced) draw stretches the frame with the rest.
    o.sliced = false;
    DrawSprite(r, sprite.get(), glm::mat4(1.0f), Rect{50, 50, 200, 100}, o);
    EXPECT_TRUE(Near(PixelAtLastFrame(64, 100), 255, 0, 0, 40));
    r.EndFrame();
}

TEST_F(EngineTest, ClipRectanglesNestAndLimitDrawing)
{
    UseOffscreen(40, 40);
    Renderer& r = *m_Renderer;
    r.BeginFrame(Color::Black());
    r.PushClip(Rect{0, 0, 20, 40});
    r.PushClip(Rect{10, 0, 30, 20}); // intersection: x 10..20, y 0..20
    r.FillRect(Rect{0, 0, 40, 40}, Color(1, 1, 1));
    r.PopClip();
    r.PopClip();
    r.FillRect(Rect{35, 35, 5, 5}, Color(1, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(15, 10), 255, 255, 255));
    EXPECT_TRUE(Near(PixelAtLastFrame(5, 10), 0, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(15, 30), 0, 0, 0));
    EXPECT_TRUE(Near(PixelAtLastFrame(37, 37), 255, 0, 0));
    r.EndFrame();
}

} // namespace

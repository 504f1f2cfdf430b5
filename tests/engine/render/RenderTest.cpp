// Camera mapping, sprite drawing with world transforms, ordering, tint, texture cache and PNG
// screenshots, all on an offscreen software target.
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "EngineFixture.h"
#include "engine/render/OrthographicProjection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/TextRenderer.h"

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

TEST_F(EngineTest, VectorSpritesAreRasterisedAtTheSizeDrawnOnceItSettles)
{
    UseOffscreen(200, 200, 5.0f);
    auto sprite = Sprite::Load("Demo/box.svg");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(120, 120));

    // The raster is the drawn size in whole pixels; the stand-in for a changing size is a
    // shared one at least as large, a quarter octave step.
    EXPECT_EQ(sprite->RasterSizeFor({106.4f, 47.6f}), glm::ivec2(106, 48));
    const glm::ivec2 a = sprite->InterimRasterSizeFor({106, 106});
    EXPECT_EQ(sprite->InterimRasterSizeFor({112, 112}), a);
    EXPECT_GE(a.x, 112);
    EXPECT_LT(a.x, 135);

    auto& go = scene().CreateObject("box");
    go.AddComponent<SpriteRenderer>(sprite); // 1.2 units = 24 pixels
    m_System->DrawFrame();
    ASSERT_EQ(m_Renderer->textures().size(), 1u);
    const auto exactFor = [&](int px)
    { return m_Renderer->textures().Find(sprite.get(), (uint64_t(px) << 32) | uint32_t(px)); };
    ASSERT_NE(exactFor(24), nullptr); // first sight: exact at once
    EXPECT_EQ(exactFor(24)->size(), glm::ivec2(24, 24));
    m_System->DrawFrame();
    EXPECT_EQ(m_Renderer->textures().size(), 1u);

    // Growing frame by frame: stand-ins only, and the renderer says the frame used them.
    for (float scale : {3.0f, 3.3f, 3.6f, 3.9f})
    {
        go.transform().localScale = {scale, scale, 1};
        m_System->DrawFrame();
        EXPECT_TRUE(m_Renderer->lastFrameHadInterimRasters());
    }
    EXPECT_EQ(exactFor(94), nullptr);
    EXPECT_LE(m_Renderer->textures().size(), 4u);
    // Settled: the next frame makes the exact raster and needs no follow-up.
    go.transform().localScale = {4, 4, 1};
    m_System->DrawFrame();
    m_System->DrawFrame();
    EXPECT_FALSE(m_Renderer->lastFrameHadInterimRasters());
    ASSERT_NE(exactFor(96), nullptr);
    // Drawn large, the crate's green fills its middle: sharp art, not a stretched thumbnail.
    EXPECT_TRUE(Near(PixelAtLastFrame(100 + 30, 100 + 30), 0x3c, 0xc4, 0x74, 10));
    EXPECT_TRUE(errors.empty());
}

// Every picture the game ships: the size read from the header is the size the rasteriser
// gives the picture, so no picture has to be drawn to learn it.
TEST_F(EngineTest, SvgSizesFromTheHeaderMatchTheRasteriser)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GRIDLOCK_ASSETS_SOURCE_DIR))
    {
        if (entry.path().extension() != ".svg")
            continue;
        SCOPED_TRACE(entry.path().string());
        auto sprite = Sprite::FromFile(entry.path());
        SDL_Surface* natural = IMG_Load(entry.path().string().c_str());
        ASSERT_TRUE(sprite);
        ASSERT_NE(natural, nullptr);
        EXPECT_EQ(sprite->size(), glm::vec2(natural->w, natural->h));
        SDL_FreeSurface(natural);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(EngineTest, SvgHeadersInOtherFormsGiveTheRasterisersSize)
{
    // Units, a missing width or height, a view box alone, and forms only the rasteriser can
    // answer (no size at all, percentages), which fall back to asking it.
    const char* roots[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='0.5in'>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='30pt' height='2.5cm'>",
        "<?xml version='1.0'?><!-- a comment --><svg\n  width = \"40.2px\"\theight=\"10\" viewBox='0,0 80 "
        "20'>",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='50' viewBox='0 0 100 40'>",
        "<svg xmlns='http://www.w3.org/2000/svg'>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%' viewBox='0 0 30 60'>",
    };
    for (const char* root : roots)
    {
        SCOPED_TRACE(root);
        const std::string svg =
            std::string(root) + "<rect x='2' y='3' width='20' height='12' fill='#f00'/></svg>";
        auto sprite = Sprite::FromMemory(svg, true, "form");
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_TRUE(sprite);
        ASSERT_NE(natural, nullptr);
        EXPECT_EQ(sprite->size(), glm::vec2(natural->w, natural->h));
        SDL_FreeSurface(natural);
    }
    EXPECT_FALSE(Sprite::FromMemory("<svg", true, "cut short"));
}

TEST_F(EngineTest, RastersHaveExactlyTheDrawnSizeAndLargeOnesMatchOnePiece)
{
    auto renderer = Renderer::CreateOffscreen(700, 700);
    ASSERT_TRUE(renderer);
    // Stretched to a shape unlike its own: still exactly the pixels asked for.
    auto sprite = Sprite::Load("Demo/box.svg");
    ASSERT_TRUE(sprite);
    const Texture* odd = sprite->TextureFor(*renderer, {37.4f, 81.2f});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->size(), glm::ivec2(37, 81));

    // A picture large enough to be rasterised in bands on several threads comes out as the
    // rasteriser draws it in one piece: bands in place, no seams. (Upright edges only: the
    // rasteriser steps slanted edges in fixed point from where they start, so a slanted edge
    // started at a band's top lands a little apart from one started far above.)
    std::string art =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>";
    for (int i = 0; i < 12; ++i)
        art += "<rect x='" + std::to_string(i * 8.3) + "' y='" + std::to_string(i * 7.93 + 1.71) +
               "' width='11.1' height='13.7' fill='#" + (i % 2 ? "3070f0" : "f03030") + "' opacity='0.8'/>";
    art += "</svg>";
    auto big = Sprite::FromMemory(art, true, "big");
    ASSERT_TRUE(big);
    renderer->BeginFrame(Color(0, 0, 0, 1));
    const Texture* banded = big->TextureFor(*renderer, {700, 700});
    ASSERT_NE(banded, nullptr);
    ASSERT_EQ(banded->size(), glm::ivec2(700, 700));
    renderer->DrawQuad(banded, {glm::vec2{0, 0}, glm::vec2{0, 700}, glm::vec2{700, 700}, glm::vec2{700, 0}},
                       {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}}, Color(1, 1, 1));
    SDL_Surface* drawn = renderer->ReadPixels(); // ABGR8888: r g b a bytes
    renderer->EndFrame();
    ASSERT_NE(drawn, nullptr);

    SDL_RWops* rw = SDL_RWFromConstMem(art.data(), static_cast<int>(art.size()));
    SDL_Surface* piece = IMG_LoadSizedSVG_RW(rw, 700, 700);
    SDL_RWclose(rw);
    ASSERT_NE(piece, nullptr);
    SDL_Surface* whole = SDL_ConvertSurfaceFormat(piece, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(piece);
    int worst = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 700; ++x)
        {
            const auto* a = static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch + x * 4;
            const auto* w = static_cast<const Uint8*>(whole->pixels) + y * whole->pitch + x * 4;
            for (int c = 0; c < 3; ++c) // the one piece over black, as the frame shows it
                worst = std::max(worst, std::abs(a[c] - w[c] * w[3] / 255));
        }
    EXPECT_LE(worst, 3);
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(whole);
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

// A raster made ahead on a worker thread is the one the first draw at its size uses, with the
// same pixels as one made on demand; a preparation at another size is not used, and a sprite let
// go while its preparation runs is safe.
TEST_F(EngineTest, PreparedRastersGiveTheSamePixelsAsRastersMadeOnDemand)
{
    UseOffscreen(320, 400);
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='380' viewBox='0 0 30 38'>"
        "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#3a7bd5'/>"
        "<stop offset='1' stop-color='#1b2f6e'/></linearGradient></defs>"
        "<rect width='30' height='38' fill='url(#g)'/><circle cx='12' cy='14' r='9' fill='#ffcc33' "
        "fill-opacity='0.7'/><path d='M2 36 L15 20 L28 36 Z' fill='#e04040' stroke='#202020'/></svg>";
    const auto draw = [&](Sprite& sprite) {
        return FrameBytes(
            [&](Renderer& r) {
                DrawSprite(r, &sprite, glm::mat4(1.0f), Rect{10, 10, 300, 380});
            });
    };
    auto onDemand = Sprite::FromMemory(svg, true, "on demand");
    auto prepared = Sprite::FromMemory(svg, true, "prepared");
    auto elsewhere = Sprite::FromMemory(svg, true, "another size");
    ASSERT_TRUE(onDemand && prepared && elsewhere);
    prepared->Prepare({300, 380});
    elsewhere->Prepare({150, 190});
    EXPECT_TRUE(prepared->IsPrepared({300, 380}));
    const std::string expected = draw(*onDemand);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(draw(*prepared) == expected);
    EXPECT_FALSE(prepared->IsPrepared({300, 380})) << "the draw took it";
    // What the worker found of the picture's alpha is what the texture knows.
    const uint64_t key = (uint64_t(300) << 32) | 380u;
    const Texture* made = m_Renderer->textures().Find(onDemand.get(), key);
    const Texture* taken = m_Renderer->textures().Find(prepared.get(), key);
    ASSERT_TRUE(made && taken);
    EXPECT_TRUE(made->opaque());
    EXPECT_EQ(taken->opaque(), made->opaque());
    EXPECT_EQ(taken->opaqueBox(), made->opaqueBox());
    EXPECT_TRUE(draw(*elsewhere) == expected);
    EXPECT_TRUE(elsewhere->IsPrepared({150, 190})) << "a draw at another size leaves it";

    for (int i = 0; i < 3; ++i)
    {
        auto gone = Sprite::FromMemory(svg, true, "let go");
        gone->Prepare({1200, 1520});
    }
}

// Art prepared to be drawn when ready is left out of the frames before it is (each asking for
// another frame) and drawn, as made on demand, by the first frame after; a frame that waits for
// prepared art draws it at once.
TEST_F(EngineTest, ArtPreparedToBeDrawnWhenReadyIsLeftOutUntilItIs)
{
    UseOffscreen(320, 400);
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='380' viewBox='0 0 30 38'>"
        "<rect width='30' height='38' fill='#3a7bd5'/><circle cx='12' cy='14' r='9' fill='#ffcc33'/></svg>";
    const auto draw = [&](Sprite& sprite) {
        return FrameBytes(
            [&](Renderer& r) {
                DrawSprite(r, &sprite, glm::mat4(1.0f), Rect{10, 10, 300, 380});
            });
    };
    const std::string expected = draw(*Sprite::FromMemory(svg, true, "on demand"));
    auto nothing =
        Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'/>", true, "none");
    const std::string empty = draw(*nothing);
    ASSERT_NE(expected, empty);

    const bool waited = Sprite::waitForPreparedArt;
    Sprite::waitForPreparedArt = false;
    // Preparations run one after another: the late one waits behind a large one on one thread.
    auto large = Sprite::FromMemory(svg, true, "large");
    auto late = Sprite::FromMemory(svg, true, "late");
    large->Prepare({4000, 5066}, 1);
    late->Prepare({300, 380}, 2, true);
    EXPECT_EQ(draw(*late), empty);
    EXPECT_TRUE(m_Renderer->lastFrameHadInterimRasters()) << "another frame is asked for";
    EXPECT_TRUE(late->IsPrepared({300, 380}));
    std::string shown;
    for (int frame = 0; frame < 2000 && late->IsPrepared({300, 380}); ++frame)
    {
        SDL_Delay(5);
        shown = draw(*late);
    }
    EXPECT_FALSE(late->IsPrepared({300, 380})) << "taken once made";
    EXPECT_TRUE(shown == expected);

    auto waiting = Sprite::FromMemory(svg, true, "waited for");
    auto larger = Sprite::FromMemory(svg, true, "large again");
    larger->Prepare({4000, 5066}, 1);
    waiting->Prepare({300, 380}, 2, true);
    Sprite::waitForPreparedArt = true;
    EXPECT_TRUE(draw(*waiting) == expected);
    Sprite::waitForPreparedArt = waited;
}

// A frame after one that made textures first goes over its drawing without drawing, starting
// the rasters it lacks side by side; the drawing pass then takes every one of them (a raster
// chosen differently, such as a stand-in while a size changes, would be left untaken) and the
// frame has the pixels of one drawn without that pass.
TEST_F(EngineTest, AGatheredFrameTakesEveryRasterItStartedAndDrawsAsAFrameFromTheCache)
{
    UseOffscreen(240, 240, 5.0f);
    const auto svg = [](const char* fill)
    {
        return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='60' height='30'>"
                           "<rect width='60' height='30' rx='6' fill='") +
               fill + "' fill-opacity='0.6'/><circle cx='15' cy='15' r='10' fill='#ffffff'/></svg>";
    };
    std::vector<std::shared_ptr<Sprite>> sprites;
    const char* fills[] = {"#e04040", "#40e040", "#4040e0"};
    for (const char* fill : fills)
        sprites.push_back(Sprite::FromMemory(svg(fill), true, fill));
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        ASSERT_TRUE(sprites[i]);
        auto& go = scene().CreateObject("art " + std::to_string(i));
        go.AddComponent<SpriteRenderer>(sprites[i]);
        go.transform().localPosition = {0.3f * float(i), 0.2f * float(i), -0.1f * float(i)};
        objects.push_back(&go);
    }
    objects[2]->transform().localRotation = 90.0f; // drawn from a turned raster
    // Drawn with no sprite of its own, see-through over the art: drawn twice, it would show.
    auto& label = scene().CreateObject("label").AddComponent<TextRenderer>();
    label.SetText("MM");
    label.style().font = Font::Display();
    label.style().size = 3.0f;
    label.color = Color(1, 1, 1, 0.5f);

    const auto frame = [&](Renderer& r, RenderSystem& system)
    {
        system.DrawFrame();
        SDL_Surface* s = r.ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), size_t(s->pitch) * s->h);
        SDL_FreeSurface(s);
        for (const auto& sprite : sprites)
            EXPECT_FALSE(sprite->HasPrepared()) << sprite->name() << " was prepared but not taken";
        return bytes;
    };
    const std::string gathered = frame(*m_Renderer, *m_System);
    EXPECT_EQ(m_Renderer->lastGathered(), 3);

    // The same scene on a second target, drawn until a frame needs no gathering.
    auto other = Renderer::CreateOffscreen(240, 240);
    ASSERT_TRUE(other);
    RenderSystem otherSystem(*other);
    frame(*other, otherSystem);
    frame(*other, otherSystem);
    ASSERT_FALSE(other->gatheringWanted());
    EXPECT_TRUE(frame(*other, otherSystem) == gathered);

    // Growing frame by frame through stand-in sizes and settling: whatever a gathering pass
    // starts, the drawing pass uses.
    m_Renderer->MakeCurrent();
    int gatheredWhileGrowing = 0;
    for (float scale : {1.3f, 1.7f, 2.2f, 2.9f, 2.9f, 2.9f})
    {
        objects[0]->transform().localScale = {scale, scale, 1};
        frame(*m_Renderer, *m_System);
        gatheredWhileGrowing += m_Renderer->lastGathered();
    }
    EXPECT_GT(gatheredWhileGrowing, 0);

    // A nine-slice that keeps its size is stretched into one texture on its second frame, from
    // pixels rasterised again: those too are started while that frame is gathered.
    sprites.push_back(Sprite::FromMemory(svg("#e0e040"), true, "plate"));
    sprites.back()->border = {12, 8, 12, 8};
    auto& plate = scene().CreateObject("plate").AddComponent<SpriteRenderer>(sprites.back());
    plate.drawMode = SpriteDrawMode::Sliced;
    plate.size = {3.0f, 1.0f};
    ASSERT_FALSE(m_Renderer->gatheringWanted()); // the frame before made nothing
    frame(*m_Renderer, *m_System);
    EXPECT_EQ(m_Renderer->lastGathered(), 0);
    frame(*m_Renderer, *m_System);
    EXPECT_EQ(m_Renderer->lastGathered(), 1) << "the pixels the stretched texture is made from";
    EXPECT_TRUE(errors.empty());
}

// Art wholly off the target (a screen waiting beside the visible one) is not rasterised; art
// with any part on it is, turned or not, and an edge just inside still shows.
TEST_F(EngineTest, ArtWhollyOffTheTargetIsNotRasterised)
{
    UseOffscreen(300, 200);
    auto sprite = Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                     "<rect width='40' height='20' fill='#00ff00'/></svg>",
                                     true, "block");
    ASSERT_TRUE(sprite);
    Renderer& r = *m_Renderer;
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    struct Case
    {
        glm::mat4 m;
        Rect rect;
        bool drawn;
    };
    const Case cases[] = {
        {glm::mat4(1.0f), Rect{300, 50, 40, 20}, false},     // right of the target, touching it
        {glm::mat4(1.0f), Rect{-40, 50, 40, 20}, false},     // left
        {glm::mat4(1.0f), Rect{100, 200, 40, 20}, false},    // above
        {glm::mat4(1.0f), Rect{100, -25, 40, 20}, false},    // below
        {turned, Rect{10, 0, 40, 20}, false},                // turned to the left of x = 0
        {glm::mat4(1.0f), Rect{299, 50, 40, 20}, true},      // one column inside on the right
        {glm::mat4(1.0f), Rect{-39, 50, 40, 20}, true},      // one column inside on the left
        {turned, Rect{10, -10, 40, 20}, true},               // turned, across x = 0
        {glm::mat4(1.0f), Rect{-100, -100, 500, 400}, true}, // larger than the target
    };
    for (const Case& c : cases)
    {
        r.textures().Clear();
        r.BeginFrame(Color::Black());
        DrawSprite(r, sprite.get(), c.m, c.rect);
        EXPECT_EQ(r.textures().Has(sprite.get()), c.drawn) << c.rect.x << "," << c.rect.y;
        r.EndFrame();
    }
    r.BeginFrame(Color::Black());
    DrawSprite(r, sprite.get(), glm::mat4(1.0f), Rect{299, 50, 40, 20});
    EXPECT_TRUE(Near(PixelAtLastFrame(299, 60), 0, 255, 0, 40));
    r.EndFrame();
}

// Corners out of float transforms far from the origin carry rounding of a few ten-thousandths
// of a pixel; such quads are still upright rectangles and take the cheap copy, while a quad
// that is visibly slanted or sheared does not.
TEST_F(EngineTest, UprightQuadsAreCopiedWhateverTheRoundingOfTheirCorners)
{
    UseOffscreen(64, 64);
    Renderer& r = *m_Renderer;
    const std::array<glm::vec2, 4> uvs{glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}};
    struct Case
    {
        std::array<glm::vec2, 4> corners;
        bool copied;
    };
    const float x = 1500.0f, y = 1700.0f, e = 3e-4f;
    const Case cases[] = {
        {{glm::vec2{x, y}, glm::vec2{x + e, y + 80}, glm::vec2{x + 120, y + 80 - e},
          glm::vec2{x + 120 - e, y + e}},
         true},
        {{glm::vec2{x + 120, y}, glm::vec2{x + 120 - e, y + 80}, glm::vec2{x + e, y + 80},
          glm::vec2{x, y + e}},
         false}, // mirrored: not a copy of the image
        {{glm::vec2{x, y}, glm::vec2{x - 80, y + e}, glm::vec2{x - 80 + e, y + 120}, glm::vec2{x, y + 120}},
         true},
        {{glm::vec2{x, y}, glm::vec2{x + 0.5f, y + 80}, glm::vec2{x + 120.5f, y + 80}, glm::vec2{x + 120, y}},
         false},
        {{glm::vec2{x, y}, glm::vec2{x, y + 80}, glm::vec2{x + 120, y + 80.5f}, glm::vec2{x + 120, y}},
         false},
    };
    for (const Case& c : cases)
    {
        r.BeginFrame(Color::Black());
        r.DrawQuad(nullptr, c.corners, uvs, Color(1, 1, 1));
        r.EndFrame();
        EXPECT_EQ(r.lastFrameRectangleCopies(), c.copied ? 1 : 0) << c.corners[1].x << "," << c.corners[1].y;
        EXPECT_EQ(r.lastFrameQuads(), 1);
    }
}

// A raster drawn within a pixel of its size is copied pixel for pixel, even where the rounded
// edges of the rectangle asked for lie a whole pixel further apart than the raster is wide.
TEST_F(EngineTest, RastersDrawnNearTheirSizeAreCopiedPixelForPixel)
{
    UseOffscreen(40, 20);
    Renderer& r = *m_Renderer;
    // Ten columns, each its own grey: any stretching repeats or blends one of them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                0xff000000u | 0x010101u * Uint32(20 + x * 23);
    auto texture = Texture::FromSurface(r.sdl(), s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(texture);
    const std::array<glm::vec2, 4> uvs{glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}};
    // 10.4 wide from x = 15.25: the edges round to 15 and 26, eleven pixels apart.
    for (float width : {10.4f, 9.6f})
    {
        SCOPED_TRACE(width);
        const float x0 = 15.25f, x1 = x0 + width;
        r.BeginFrame(Color::Black());
        r.DrawQuad(texture.get(), {glm::vec2{x0, 8}, glm::vec2{x0, 12}, glm::vec2{x1, 12}, glm::vec2{x1, 8}},
                   uvs, Color::White());
        const int left = static_cast<int>(std::round((x0 + x1) * 0.5f - 5.0f));
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(PixelAtLastFrame(left + x, 10).r, 20 + x * 23) << "column " << x;
        EXPECT_EQ(PixelAtLastFrame(left - 1, 10).r, 0);
        EXPECT_EQ(PixelAtLastFrame(left + 10, 10).r, 0);
        r.EndFrame();
    }
}

// Draws `texture` (made from the 120 x 100 `art`) with its bottom-left corner at (17, 23) on a
// 160 x 140 target cleared to `clear`, and counts the rows that differ from the same copy made
// by SDL's own blended blit of `art` in one piece.
int RowsUnlikeOneBlendedBlit(Renderer& r, const Texture& texture, SDL_Surface* art, Color clear)
{
    const std::array<glm::vec2, 4> uvs{glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}};
    r.BeginFrame(clear);
    // Rows 17..116 from the top.
    r.DrawQuad(&texture, {glm::vec2{17, 23}, glm::vec2{17, 123}, glm::vec2{137, 123}, glm::vec2{137, 23}},
               uvs, Color::White());
    SDL_Surface* drawn = r.ReadPixels();
    r.EndFrame();
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 160, 140, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(expected, nullptr,
                 SDL_MapRGBA(expected->format, Color::ToByte(clear.r), Color::ToByte(clear.g),
                             Color::ToByte(clear.b), Color::ToByte(clear.a)));
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    SDL_Rect to{17, 17, 120, 100};
    int differing = -1;
    if (SDL_BlitSurface(art, nullptr, expected, &to) == 0)
    {
        SDL_Surface* want = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_ABGR8888, 0);
        differing = 0;
        for (int y = 0; y < 140; ++y)
            differing += std::memcmp(static_cast<Uint8*>(drawn->pixels) + y * drawn->pitch,
                                     static_cast<Uint8*>(want->pixels) + y * want->pitch, 160 * 4) != 0;
        SDL_FreeSurface(want);
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(drawn);
    return differing;
}

// A picture with an opaque middle is copied in pieces (the middle without blending): the pixels
// are those of one blended copy, alpha included, over any background.
TEST_F(EngineTest, PicturesWithAnOpaqueMiddleBlendAsOneCopy)
{
    UseOffscreen(160, 140);
    Renderer& r = *m_Renderer;
    // 120 x 100: opaque inside a soft 12-pixel rim, a colour ramp throughout.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const int rim = std::min(std::min(x, 119 - x), std::min(y, 99 - y));
            const Uint32 alpha = rim >= 12 ? 255u : Uint32(rim * 20);
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch)[x] =
                alpha << 24 | Uint32(x * 2) << 16 | Uint32(y * 2) << 8 | 0x80u;
        }
    auto texture = Texture::FromSurface(r.sdl(), art);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->opaqueBox(), glm::ivec4(12, 12, 96, 76));
    for (const Color clear : {Color(0.2f, 0.5f, 0.9f, 1.0f), Color(0.9f, 0.1f, 0.3f, 0.5f)})
        EXPECT_EQ(RowsUnlikeOneBlendedBlit(r, *texture, art, clear), 0) << "over clear alpha " << clear.a;
    SDL_FreeSurface(art);
}

// Pixels replaced in part of a texture draw as a texture made anew from them would: an opaque
// picture given a see-through patch in its middle must blend that patch, not copy it.
TEST_F(EngineTest, PixelsReplacedInPartOfATextureBlendWhereTheyAreSeeThrough)
{
    UseOffscreen(160, 140);
    Renderer& r = *m_Renderer;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    auto paint = [&](int holeAlpha)
    {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x)
            {
                const bool hole = x >= 50 && x < 70 && y >= 40 && y < 60;
                const Uint32 alpha = hole ? Uint32(holeAlpha) : 255u;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch)[x] =
                    alpha << 24 | Uint32(x * 2) << 16 | Uint32(y * 2) << 8 | (hole ? 0x10u : 0x80u);
            }
    };
    paint(255);
    auto texture = Texture::FromSurface(r.sdl(), art);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->opaque());
    const uint64_t serial = texture->serial();
    paint(90);
    ASSERT_TRUE(texture->UpdateRect(art, SDL_Rect{45, 35, 30, 30}));
    EXPECT_NE(texture->serial(), serial);
    EXPECT_FALSE(texture->opaque());
    const glm::ivec4 box = texture->opaqueBox();
    const bool boxOverHole =
        box.z > 0 && box.x < 70 && box.x + box.z > 50 && box.y < 60 && box.y + box.w > 40;
    EXPECT_FALSE(boxOverHole);

    EXPECT_EQ(RowsUnlikeOneBlendedBlit(r, *texture, art, Color(0.9f, 0.1f, 0.3f, 0.5f)), 0);
    SDL_FreeSurface(art);
}

// A nine-sliced plate that keeps its size is stretched once into a texture of its drawn size and
// copied from then on: one quad instead of nine, the same pixels.
TEST_F(EngineTest, SettledNineSlicesAreDrawnFromOneStretchedTexture)
{
    UseOffscreen(300, 200);
    auto sprite = Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
                                     "<rect width='30' height='30' fill='#ff0000'/>"
                                     "<rect x='10' y='10' width='10' height='10' fill='#0000ff'/>"
                                     "<rect x='12' y='0' width='3' height='10' fill='#00ff00'/></svg>",
                                     true, "frame");
    ASSERT_TRUE(sprite);
    sprite->border = {10, 10, 10, 10};
    Renderer& r = *m_Renderer;
    SpriteDrawOptions o;
    o.sliced = true;
    const auto frame = [&]
    {
        r.BeginFrame(Color::Black());
        DrawSprite(r, sprite.get(), glm::mat4(1.0f), Rect{50.3f, 50.2f, 200, 100}, o);
        SDL_Surface* s = r.ReadPixels();
        r.EndFrame();
        return s;
    };
    SDL_FreeSurface(frame());
    EXPECT_EQ(r.lastFrameQuads(), 9);
    EXPECT_TRUE(r.lastFrameHadInterimRasters()); // one more frame makes the single texture
    SDL_Surface* whole = frame();
    EXPECT_EQ(r.lastFrameQuads(), 1);
    EXPECT_FALSE(r.lastFrameHadInterimRasters());
    const auto pixel = [&](int x, int y) // bottom-left origin
    {
        const auto* p = static_cast<const Uint8*>(whole->pixels) + (199 - y) * whole->pitch + x * 4;
        return enginetest::Pixel{p[0], p[1], p[2], p[3]};
    };
    // Corners keep their 10 pixels, the centre and edges stretch, and pieces meet without seams.
    EXPECT_TRUE(Near(pixel(55, 55), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(59, 59), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(61, 61), 0, 0, 255, 40));
    EXPECT_TRUE(Near(pixel(150, 100), 0, 0, 255));
    EXPECT_TRUE(Near(pixel(245, 145), 255, 0, 0));
    EXPECT_TRUE(Near(pixel(120, 145), 0, 255, 0, 40)); // the top edge's stripe, stretched
    EXPECT_TRUE(Near(pixel(150, 47), 0, 0, 0));
    for (int x = 51; x < 250; ++x)
        EXPECT_TRUE(Near(pixel(x, 55), 255, 0, 0, 40)) << x; // along the bottom edge, through the corners
    SDL_FreeSurface(whole);
    // A tinted, half-transparent plate looks as the tinted pieces do: the tint goes into the
    // texture, not onto the copy.
    o.color = Color(1.0f, 0.5f, 1.0f, 0.5f);
    SDL_Surface* tintedPieces = frame();
    EXPECT_EQ(r.lastFrameQuads(), 9);
    SDL_Surface* tinted = frame();
    EXPECT_EQ(r.lastFrameQuads(), 1);
    for (const auto& [x, y] :
         {std::pair{55, 55}, std::pair{150, 100}, std::pair{120, 145}, std::pair{245, 145}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(
                static_cast<const Uint8*>(tinted->pixels)[(199 - y) * tinted->pitch + x * 4 + c],
                static_cast<const Uint8*>(tintedPieces->pixels)[(199 - y) * tintedPieces->pitch + x * 4 + c],
                3)
                << x << "," << y << " channel " << c;
    EXPECT_NEAR(static_cast<const Uint8*>(tinted->pixels)[(199 - 100) * tinted->pitch + 150 * 4 + 2], 128, 3);
    SDL_FreeSurface(tintedPieces);
    SDL_FreeSurface(tinted);
    o.color = Color::White();

    // Another size is a new texture, made once that size holds too.
    r.BeginFrame(Color::Black());
    DrawSprite(r, sprite.get(), glm::mat4(1.0f), Rect{50, 50, 150, 120}, o);
    r.EndFrame();
    EXPECT_EQ(r.lastFrameQuads(), 9);
}

// Art turned by quarters is drawn from a raster turned once: its halves land where the transform
// puts them, for each quarter.
TEST_F(EngineTest, QuarterTurnedSpritesShowTheirSidesWhereTheTransformPutsThem)
{
    UseOffscreen(200, 200);
    // 40 x 20: left half red, right half blue, a green stripe along the top.
    auto sprite = Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                     "<rect width='20' height='20' fill='#ff0000'/>"
                                     "<rect x='20' width='20' height='20' fill='#0000ff'/>"
                                     "<rect width='40' height='4' fill='#00ff00'/></svg>",
                                     true, "sides");
    ASSERT_TRUE(sprite);
    Renderer& r = *m_Renderer;
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        SCOPED_TRACE(quarter);
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(100, 100, 0)),
                                        glm::radians(90.0f * quarter), glm::vec3(0, 0, 1)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1));
        r.BeginFrame(Color::Black());
        DrawSprite(r, sprite.get(), m, Rect{-20, -10, 40, 20});
        const auto at = [&](float x, float y)
        {
            const glm::vec4 p = m * glm::vec4(x, y, 0, 1);
            return PixelAtLastFrame(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(Near(at(-10, -2), 255, 0, 0));
        EXPECT_TRUE(Near(at(10, -2), 0, 0, 255));
        EXPECT_TRUE(Near(at(0, 9), 0, 255, 0));
        r.EndFrame();
        EXPECT_EQ(r.lastFrameRectangleCopies(), 1);
    }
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

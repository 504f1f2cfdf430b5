// Fonts by family, layout (measure, kerning, breaks, wrapping, alignment, CJK fallback) and the
// glyph quads drawn from it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "../render/EngineFixture.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/text/TextRenderer.h"

using namespace engine;

namespace
{

TextStyle Style(std::shared_ptr<Font> font, float size = 40)
{
    TextStyle s;
    s.font = std::move(font);
    s.size = size;
    return s;
}

std::string LineText(const TextLayout& layout, int line)
{
    std::string out;
    for (const auto& c : layout.characters)
        if (c.line == line && c.codepoint < 128 && c.codepoint != '\n')
            out.push_back(static_cast<char>(c.codepoint));
    return out;
}

TEST(FontTest, InterfaceFamiliesAreFoundAndUnknownOnesAreNot)
{
    ASSERT_TRUE(Font::Display());
    EXPECT_EQ(Font::Display()->family(), "League Spartan");
    EXPECT_FALSE(Font::Display()->syntheticBold()); // the package ships a real bold face
    ASSERT_TRUE(Font::Condensed());
    EXPECT_NE(Font::Condensed()->file().path.find("RobotoCondensed"), std::string::npos);
    ASSERT_TRUE(Font::Rounded());
    EXPECT_EQ(Font::Rounded()->family(), "Comfortaa");
    EXPECT_FALSE(FindFontFile("No Such Family Anywhere", false).has_value());
    // A family without a bold face is emboldened: the same letters, more ink.
    auto regular = Font::Get("WenQuanYi Micro Hei", false);
    auto bold = Font::Get("WenQuanYi Micro Hei", true);
    ASSERT_TRUE(regular && bold);
    EXPECT_FALSE(regular->syntheticBold());
    EXPECT_TRUE(bold->syntheticBold());
    EXPECT_EQ(bold->file().path, regular->file().path);
    TextStyle s;
    s.size = 40;
    s.font = regular;
    const float thin = TextLayout::Build("l", s, Rect{}).bounds.width;
    s.font = bold;
    EXPECT_GT(TextLayout::Build("l", s, Rect{}).bounds.width, thin);
    EXPECT_EQ(Font::Get("No Such Family Anywhere"), nullptr);
}

TEST(TextLayoutTest, MeasuresAdvancesAndKerning)
{
    const TextStyle s = Style(Font::Condensed(), 40);
    const float hello = TextLayout::Measure("Hello", s).x;
    const float space = TextLayout::Measure("a a", s).x - TextLayout::Measure("aa", s).x;
    EXPECT_GT(hello, 40.0f);
    EXPECT_GT(space, 2.0f);
    EXPECT_NEAR(TextLayout::Measure("Hello Hello", s).x, 2 * hello + space, 1.5f);
    // Twice the size, twice the width (glyphs are rasterised per size, metrics scale).
    EXPECT_NEAR(TextLayout::Measure("Hello", Style(Font::Condensed(), 80)).x, 2 * hello, 0.04f * hello);
    // A kerned pair sits closer than its letters measured apart.
    const float av = TextLayout::Measure("AV", s).x;
    const TextLayout pair = TextLayout::Build("AV", s, Rect{});
    const float apart = pair.characters[0].advance + pair.characters[1].advance;
    EXPECT_LT(av, apart - 0.5f);
    EXPECT_LT(pair.characters[1].origin, pair.characters[0].origin + pair.characters[0].advance);
    // Two lines: the height of one more line.
    const TextLayout one = TextLayout::Build("Hello", s, Rect{});
    const TextLayout two = TextLayout::Build("Hello\nHello", s, Rect{});
    EXPECT_NEAR(two.preferredSize.y - one.preferredSize.y, one.lineHeight, 1e-3);
}

TEST(TextLayoutTest, WrapsAtSpacesExplicitBreaksAndInsideOverlongWords)
{
    const TextStyle s = Style(Font::Rounded(), 30);
    const float w = TextLayout::Measure("one two", s).x;
    const TextLayout layout = TextLayout::Build("one two three\nfour", s, Rect{0, 0, w + 1, 300});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(LineText(layout, 0), "one two ");
    EXPECT_EQ(LineText(layout, 1), "three");
    EXPECT_EQ(LineText(layout, 2), "four");
    EXPECT_NEAR(layout.lines[0].width, w, 1e-3); // trailing space not counted
    // Every character is still there, in order.
    EXPECT_EQ(layout.characters.size(), std::string("one two three\nfour").size());

    // A word longer than the box breaks between letters rather than overflowing.
    const TextLayout narrow =
        TextLayout::Build("abcdefghij", s, Rect{0, 0, TextLayout::Measure("abcd", s).x + 1, 0});
    ASSERT_GE(narrow.lines.size(), 2u);
    EXPECT_EQ(LineText(narrow, 0), "abcd");
    for (const auto& line : narrow.lines)
        EXPECT_LE(line.width, TextLayout::Measure("abcd", s).x + 1.01f);

    // Without wrap the box width is ignored.
    TextStyle nowrap = s;
    nowrap.wrap = false;
    EXPECT_EQ(TextLayout::Build("one two three", nowrap, Rect{0, 0, w + 1, 0}).lines.size(), 1u);
}

TEST(TextLayoutTest, AlignsLinesAndBlocksInTheBox)
{
    TextStyle s = Style(Font::Display(), 32);
    const Rect box{-100, -50, 200, 100};
    const float w = TextLayout::Measure("Gridlock", s).x;
    struct Case
    {
        TextAlign align;
        float expectedStart;
    };
    for (const Case& c :
         {Case{TextAlign::Left, -100}, Case{TextAlign::Center, -w / 2}, Case{TextAlign::Right, 100 - w}})
    {
        s.align = c.align;
        const TextLayout l = TextLayout::Build("Gridlock", s, box);
        EXPECT_NEAR(l.characters.front().origin, c.expectedStart, 1e-3);
    }
    s.align = TextAlign::Left;
    s.verticalAlign = VerticalAlign::Top;
    const TextLayout top = TextLayout::Build("Gridlock", s, box);
    EXPECT_NEAR(top.lines[0].baseline + top.lines[0].ascender, 50, 1e-3);
    s.verticalAlign = VerticalAlign::Bottom;
    const TextLayout bottom = TextLayout::Build("Gridlock", s, box);
    EXPECT_NEAR(bottom.lines[0].baseline + bottom.lines[0].descender, -50, 1e-3);
    s.verticalAlign = VerticalAlign::Middle;
    const TextLayout middle = TextLayout::Build("Gridlock", s, box);
    EXPECT_NEAR(middle.lines[0].baseline, (top.lines[0].baseline + bottom.lines[0].baseline) / 2, 1e-3);
}

TEST(TextLayoutTest, ChineseFallsBackToTheCjkFaceAndWrapsWithoutSpaces)
{
    const TextStyle s = Style(Font::Display(), 30);
    const TextLayout latin = TextLayout::Build("A", s, Rect{});
    const TextLayout han = TextLayout::Build("你好世界", s, Rect{});
    ASSERT_EQ(han.characters.size(), 4u);
    for (const auto& c : han.characters)
        EXPECT_TRUE(c.isVisible);
    EXPECT_NE(han.characters[0].page, latin.characters[0].page); // another face's atlas
    const float two = TextLayout::Measure("你好", s).x;
    const TextLayout wrapped = TextLayout::Build("你好世界你好", s, Rect{0, 0, two + 1, 0});
    EXPECT_EQ(wrapped.lines.size(), 3u);
    // Invalid UTF-8 does not stop the text: it shows a replacement character.
    EXPECT_EQ(DecodeUtf8("a\xff"
                         "b"),
              std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(DecodeUtf8("\xe4\xbd\xa0"), std::u32string(U"你"));
}

TEST(TextLayoutTest, LinesOfFallbackGlyphsMakeRoomForTheirTallerFace)
{
    // The CJK face reaches far above a Latin face's ascent; lines spaced by the Latin face's line
    // skip alone almost touched, and the first line's ink stood above the block's top.
    const auto ink = [](const TextLayout& layout, int line)
    {
        float bottom = 1e9f, top = -1e9f;
        for (const auto& c : layout.characters)
            if (c.isVisible && c.line == line)
                bottom = std::min(bottom, c.vertices[0].y), top = std::max(top, c.vertices[1].y);
        return std::make_pair(bottom, top);
    };
    const Rect box{0, 0, 0, 1000}; // top edge at y = 1000
    for (const auto& font : {Font::Display(), Font::Condensed(), Font::Rounded()})
    {
        SCOPED_TRACE(font->family());
        const TextStyle s = Style(font, 40);
        const float skip =
            static_cast<float>(font->Face(40)->lineSkip()); // glyph pixels are layout units here

        const TextLayout han = TextLayout::Build("购买这个礼包\n过关或观看视频", s, box);
        ASSERT_EQ(han.lines.size(), 2u);
        const auto first = ink(han, 0), second = ink(han, 1);
        EXPECT_GT(first.first - second.second, 0.1f * s.size) << "a clear gap between the lines' ink";
        EXPECT_LE(first.second, 1000.0f) << "the first line's ink stays inside the block";
        EXPECT_LE(1000.0f - han.preferredSize.y, second.first + 1e-3f)
            << "the block holds the last line's ink";

        // Latin lines are spaced by the primary face exactly, and a CJK line moves only itself
        // and the lines below it.
        const TextLayout latin = TextLayout::Build("Hello\nWorld\nAgain", s, box);
        ASSERT_EQ(latin.lines.size(), 3u);
        EXPECT_EQ(latin.lines[0].baseline - latin.lines[1].baseline, skip);
        EXPECT_EQ(latin.preferredSize.y,
                  2 * latin.lineHeight + latin.lines[0].ascender - latin.lines[0].descender);
        const TextLayout mixed = TextLayout::Build("Hello\n世界\nAgain", s, box);
        EXPECT_EQ(mixed.lines[0].baseline, latin.lines[0].baseline);
        EXPECT_LE(mixed.lines[1].baseline, latin.lines[1].baseline);
        EXPECT_LE(mixed.lines[1].baseline - mixed.lines[2].baseline,
                  latin.lines[1].baseline - latin.lines[2].baseline + 2)
            << "no more than the CJK face's own depth below the CJK line";
    }
}

TEST(TextLayoutTest, GlyphQuadsHaveTheirFourCornersInOrder)
{
    const TextLayout l = TextLayout::Build("Ty p", Style(Font::Condensed(), 50), Rect{});
    ASSERT_EQ(l.characters.size(), 4u);
    EXPECT_FALSE(l.characters[2].isVisible); // the space
    EXPECT_EQ(l.visibleCount(), 3);
    for (const auto& c : l.characters)
    {
        if (!c.isVisible)
            continue;
        // bottom-left, top-left, top-right, bottom-right
        EXPECT_EQ(c.vertices[0].x, c.vertices[1].x);
        EXPECT_LT(c.vertices[0].y, c.vertices[1].y);
        EXPECT_LT(c.vertices[1].x, c.vertices[2].x);
        EXPECT_EQ(c.vertices[2].x, c.vertices[3].x);
        EXPECT_EQ(c.vertices[0].y, c.vertices[3].y);
    }
    // 'p' hangs below the baseline, 'T' sits on it.
    EXPECT_LT(l.characters[3].vertices[0].y, l.characters[3].baseline - 5);
    EXPECT_NEAR(l.characters[0].vertices[0].y, l.characters[0].baseline, 2.0f);
    EXPECT_GE(l.characters[1].origin, l.characters[0].origin + 10);
}

using enginetest::EngineTest;
using enginetest::Near;

// A world text in the display face; sizes in world units (10 pixels each on the targets below).
TextRenderer& WorldText(Scene& scene, const char* text, float size, Color color)
{
    auto& t = scene.CreateObject("label").AddComponent<TextRenderer>();
    t.SetText(text);
    t.style().font = Font::Display();
    t.style().size = size;
    t.style().color = color;
    return t;
}

TEST_F(EngineTest, TextIsDrawnWhereItsQuadsAreAndEditedQuadsAreDrawnMoved)
{
    UseOffscreen(200, 100, 5.0f);                                  // 10 pixels per unit
    auto& text = WorldText(scene(), "IIII", 4.0f, Color(1, 1, 0)); // 40 pixels
    text.style().align = TextAlign::Center;
    text.style().verticalAlign = VerticalAlign::Middle;
    text.SetBoxSize({20, 10});
    m_System->DrawFrame();
    const TextLayout& l = text.mesh().layout();
    const auto& first = l.characters[0];
    const int cx = static_cast<int>(100 + 10 * (first.vertices[0].x + first.vertices[2].x) / 2);
    const int cy = static_cast<int>(50 + 10 * (first.vertices[0].y + first.vertices[1].y) / 2);
    EXPECT_TRUE(Near(PixelAtLastFrame(cx, cy), 255, 255, 0, 40));
    // Shift the first glyph's corners up by 3 units: its ink leaves the old place.
    const int generation = text.mesh().generation();
    for (auto& v : text.mesh().layout().characters[0].vertices)
        v.y += 3.0f;
    m_System->DrawFrame();
    EXPECT_EQ(text.mesh().generation(), generation); // the edit was drawn, not rebuilt away
    EXPECT_TRUE(Near(PixelAtLastFrame(cx, cy), 0, 0, 0, 10));
    EXPECT_TRUE(Near(PixelAtLastFrame(cx, cy + 30), 255, 255, 0, 40));
}

TEST_F(EngineTest, OutlineAndShadowArePaintedBehindTheFill)
{
    UseOffscreen(200, 100, 5.0f);                               // 10 pixels per unit
    auto& text = WorldText(scene(), "I", 6.0f, Color(1, 1, 1)); // 60 pixels
    m_System->DrawFrame();
    const auto& c = text.mesh().layout().characters[0];
    const int left = static_cast<int>(std::floor(100 + 10 * c.vertices[0].x));
    const int midY = static_cast<int>(50 + 10 * (c.vertices[0].y + c.vertices[1].y) / 2);
    const int bottom = static_cast<int>(std::floor(50 + 10 * c.vertices[0].y));
    const int midX = static_cast<int>(100 + 10 * (c.vertices[0].x + c.vertices[2].x) / 2);
    EXPECT_TRUE(Near(PixelAtLastFrame(midX, midY), 255, 255, 255, 20));
    EXPECT_TRUE(Near(PixelAtLastFrame(left - 3, midY), 0, 0, 0, 10));

    text.style().material.outlineWidth = 0.1f; // 6 pixels
    text.style().material.outlineColor = Color(1, 0, 0);
    m_System->DrawFrame();
    EXPECT_TRUE(Near(PixelAtLastFrame(left - 3, midY), 255, 0, 0, 30));
    EXPECT_TRUE(Near(PixelAtLastFrame(midX, midY), 255, 255, 255, 20)); // the fill stays on top
    EXPECT_TRUE(Near(PixelAtLastFrame(left - 10, midY), 0, 0, 0, 10));

    text.style().material.outlineWidth = 0;
    text.style().material.shadowOffset = {0, -0.2f}; // 12 pixels down
    text.style().material.shadowColor = Color(0, 0, 1);
    m_System->DrawFrame();
    EXPECT_TRUE(Near(PixelAtLastFrame(midX, bottom - 6), 0, 0, 255, 30));
    EXPECT_TRUE(Near(PixelAtLastFrame(left - 3, midY), 0, 0, 0, 10));
}

// A ring of the same width around a Latin glyph of the face and a Han glyph of its fallback.
TEST_F(EngineTest, FallbackGlyphsCarryTheSameOutlineAsThePrimaryFace)
{
    UseOffscreen(300, 100, 5.0f);                                       // 10 pixels per unit
    auto& text = WorldText(scene(), "I  \u4e2d", 6.0f, Color(1, 1, 1)); // 60 pixels
    text.style().material.outlineWidth = 0.1f;                          // 6 pixels
    text.style().material.outlineColor = Color(1, 0, 0);
    m_System->DrawFrame();
    const TextLayout& l = text.mesh().layout();
    ASSERT_EQ(l.characters.size(), 4u);
    ASSERT_NE(l.characters[0].page, l.characters[3].page); // the Han glyph is the fallback's
    for (const CharacterInfo& c : {l.characters[0], l.characters[3]})
    {
        SCOPED_TRACE(static_cast<int>(c.codepoint));
        ASSERT_TRUE(c.outlinePage);
        EXPECT_NEAR(c.outlineGrow.x, l.characters[0].outlineGrow.x, 0.11f);
        // Both glyphs have a stroke on their left edge at half height.
        const int left = static_cast<int>(std::floor(150 + 10 * c.vertices[0].x));
        const int midY = static_cast<int>(50 + 10 * (c.vertices[0].y + c.vertices[1].y) / 2);
        EXPECT_TRUE(Near(PixelAtLastFrame(left + 2, midY), 255, 255, 255, 40));
        EXPECT_TRUE(Near(PixelAtLastFrame(left - 3, midY), 255, 0, 0, 40));
        EXPECT_TRUE(Near(PixelAtLastFrame(left - 10, midY), 0, 0, 0, 10));
    }
}

} // namespace

namespace
{

TEST(GlyphAtlasTest, StaleAtlasesAreDroppedAndTheirLayoutsRebuilt)
{
    GlyphAtlas::ClearAll();
    TextStyle s;
    s.font = Font::Rounded();
    TextMesh kept;
    kept.SetText("kept");
    kept.SetStyle(s);
    kept.layout();
    const TextLayout old = TextLayout::Build("old", s, Rect{}, 0.5f);
    GlyphAtlas::NextFrame();
    // Many sizes, as a window resized back and forth would ask for, all newer than `old`.
    for (int i = 0; i < static_cast<int>(GlyphAtlas::kBudget) + 10; ++i)
        TextLayout::Build("size", s, Rect{}, 1.2f + 0.1f * static_cast<float>(i));
    EXPECT_GT(GlyphAtlas::atlasCount(), GlyphAtlas::kBudget);
    const int generation = kept.generation();
    for (uint64_t f = 0; f <= GlyphAtlas::kKeepFrames + 1; ++f)
    {
        // Drawn every frame: its atlas stays.
        for (const auto& c : kept.layout().characters)
            if (c.page)
                c.page->atlas().MarkUsed();
        GlyphAtlas::NextFrame();
    }
    EXPECT_LE(GlyphAtlas::atlasCount(), GlyphAtlas::kBudget);
    EXPECT_FALSE(old.valid()); // its atlas went: it must not be drawn
    EXPECT_TRUE(kept.layout().valid());
    EXPECT_EQ(kept.generation(), generation); // never rebuilt
}

// The pixels of `texture` as they are, read back through a target of its size.
std::vector<Uint32> TexturePixels(Renderer& renderer, const Texture& texture)
{
    SDL_Renderer* sdl = renderer.sdl();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_NONE);
    SDL_Rect whole{0, 0, texture.width(), texture.height()};
    SDL_RenderCopy(sdl, texture.sdl(), &whole, &whole);
    SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_BLEND);
    std::vector<Uint32> pixels(static_cast<size_t>(texture.width() * texture.height()));
    SDL_RenderReadPixels(sdl, &whole, SDL_PIXELFORMAT_ARGB8888, pixels.data(), texture.width() * 4);
    return pixels;
}

// Glyphs added to a page reach the texture made of it before in place: renderers that last
// looked one or several additions ago both end with the pixels of a page texture made anew. A
// page that grew taller for them gets a texture of its new height.
TEST(GlyphAtlasTest, GlyphsAddedToAPageReachItsTextureAsARebuildWould)
{
    GlyphAtlas::ClearAll();
    auto font = Font::Display();
    ASSERT_TRUE(font);
    FontFace* face = font->Face(53);
    ASSERT_TRUE(face);
    GlyphAtlas& atlas = GlyphAtlas::For(*face);
    auto everyFrame = Renderer::CreateOffscreen(GlyphAtlasPage::kSize, GlyphAtlasPage::kSize);
    auto nowAndThen = Renderer::CreateOffscreen(GlyphAtlasPage::kSize, GlyphAtlasPage::kSize);
    const GlyphAtlasPage* page = nullptr;
    const Texture* first = nullptr;
    uint64_t serial = 0;
    int height = 0, grew = 0;
    const char32_t* rounds[] = {U"HAMBURG", U"0123", U"quiz", U"FJORD!?", U"WAXY"};
    for (size_t round = 0; round < std::size(rounds); ++round)
    {
        for (const char32_t* c = rounds[round]; *c; ++c)
        {
            const Glyph& g = atlas.Get(*c);
            ASSERT_TRUE(g.visible);
            if (!page)
                page = g.page;
            ASSERT_EQ(g.page, page) << "the test needs one page";
        }
        const Texture* t = page->TextureFor(*everyFrame);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->height(), page->height());
        if (height != page->height())
            first = t, height = page->height(), ++grew;
        EXPECT_EQ(t, first) << "updated in place, not made anew, while the page keeps its height";
        EXPECT_NE(t->serial(), serial);
        serial = t->serial();
        if (round == 0 || round + 1 == std::size(rounds))
        {
            ASSERT_TRUE(page->TextureFor(*nowAndThen));
        }
    }
    EXPECT_EQ(grew, 2) << "the rounds fill the first rows and grow the page once";
    auto rebuilt = Texture::FromSurface(everyFrame->sdl(), page->surface());
    ASSERT_TRUE(rebuilt);
    const auto want = TexturePixels(*everyFrame, *rebuilt);
    EXPECT_TRUE(TexturePixels(*everyFrame, *page->TextureFor(*everyFrame)) == want);
    EXPECT_TRUE(TexturePixels(*nowAndThen, *page->TextureFor(*nowAndThen)) == want);
    GlyphAtlas::ClearAll();
}

// A page grows under a layout made while it was smaller: the layout still draws its glyphs, as
// the same text laid out anew in a fresh atlas does.
TEST_F(EngineTest, TextLaidOutBeforeItsPageGrewDrawsAsTextLaidOutAfter)
{
    UseOffscreen(400, 100);
    GlyphAtlas::ClearAll();
    const TextStyle s = Style(Font::Display(), 40);
    const auto draw = [&](const TextLayout& layout)
    {
        return FrameBytes(
            [&](Renderer& r)
            { DrawText(r, layout, glm::translate(glm::mat4(1.0f), glm::vec3(10, 80, 0)), Color::White()); });
    };
    const TextLayout early = TextLayout::Build("Quay", s, Rect{});
    ASSERT_FALSE(early.characters.empty());
    const GlyphAtlasPage* page = early.characters[0].page;
    ASSERT_TRUE(page);
    const int before = page->height();
    TextLayout::Build("ABCDEFGHIJKLMNOPRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", s, Rect{});
    ASSERT_EQ(early.characters[0].page, page);
    ASSERT_GT(page->height(), before) << "the test needs the page to grow";
    const std::string drawnEarly = draw(early);
    GlyphAtlas::ClearAll();
    const std::string drawnAnew = draw(TextLayout::Build("Quay", s, Rect{}));
    ASSERT_FALSE(drawnAnew.empty());
    EXPECT_TRUE(drawnEarly == drawnAnew);
    GlyphAtlas::ClearAll();
}

TEST(TextureCacheTest, UnusedTexturesBeyondTheBudgetAreDropped)
{
    auto renderer = Renderer::CreateOffscreen(4, 4);
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    TextureCache cache;
    cache.budget = 2;
    cache.keepFrames = 1;
    int owners[4];
    for (auto& o : owners)
        cache.Put(&o, 1, Texture::FromSurface(renderer->sdl(), pixel));
    SDL_FreeSurface(pixel);
    cache.NextFrame();
    EXPECT_NE(cache.Find(&owners[2], 1), nullptr);
    cache.NextFrame(); // two untouched ones go; the used one stays
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.Find(&owners[2], 1), nullptr);
    EXPECT_EQ(cache.Find(&owners[0], 1), nullptr);
    EXPECT_EQ(cache.Find(&owners[1], 1), nullptr);
    for (int f = 0; f < 5; ++f)
        cache.NextFrame(); // within the budget nothing goes, however old
    EXPECT_NE(cache.Find(&owners[3], 1), nullptr);
}

// Beyond the byte budget, stand-ins and textures made a while ago go once a frame has not drawn
// them; a texture made lately (art settling after an overshoot) has a grace of some frames; what
// was just drawn stays even over the budget. The count of bytes follows every change.
TEST(TextureCacheTest, BeyondTheByteBudgetWhatWasNotJustDrawnGoesStandInsAndOldOnesFirst)
{
    auto renderer = Renderer::CreateOffscreen(4, 4);
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    constexpr size_t kEach = 16 * 16 * 4;
    TextureCache cache;
    cache.byteBudget = SIZE_MAX;
    cache.pressureKeepFrames = 3;
    int old = 0, standIn = 0, young = 0;
    cache.Put(&old, 1, Texture::FromSurface(renderer->sdl(), square));
    for (int f = 0; f < 10; ++f)
    {
        cache.NextFrame();
        cache.Find(&old, 1);
    }
    cache.Put(&standIn, 1, Texture::FromSurface(renderer->sdl(), square));
    cache.MarkStandIn(&standIn, 1);
    cache.Put(&young, 1, Texture::FromSurface(renderer->sdl(), square));
    EXPECT_EQ(cache.bytes(), 3 * kEach);

    cache.byteBudget = kEach;
    cache.NextFrame();
    EXPECT_EQ(cache.size(), 3u) << "all were drawn in the last frame";
    cache.NextFrame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), kEach);
    EXPECT_EQ(cache.Find(&old, 1), nullptr);
    EXPECT_EQ(cache.Find(&standIn, 1), nullptr);
    EXPECT_NE(cache.Find(&young, 1), nullptr) << "made lately: it may be drawn again soon";
    for (int f = 0; f < 5; ++f)
        cache.NextFrame();
    EXPECT_EQ(cache.size(), 1u) << "within the byte budget it stays";
    cache.byteBudget = 0;
    cache.NextFrame();
    EXPECT_EQ(cache.size(), 0u) << "over it, its grace is over";
    EXPECT_EQ(cache.bytes(), 0u);

    cache.Put(&old, 2, Texture::FromSurface(renderer->sdl(), square));
    cache.Put(&old, 2, nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
    cache.Put(&young, 2, Texture::FromSurface(renderer->sdl(), square));
    uint64_t key = 0;
    EXPECT_NE(cache.Take(&young, key), nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
    SDL_FreeSurface(square);
}

} // namespace

TEST(TextLayoutTest, AccentedCapitalsStandOnTheBaselineWithTheirMarksAboveTheLetter)
{
    // Glyphs reaching above the font's ascent (capital umlauts in a display face) are rendered
    // into a taller bitmap; placed as if they were not, they sank and their dots fell into the
    // letter.
    for (const auto& font : {Font::Display(), Font::Condensed()})
    {
        SCOPED_TRACE(font->family());
        const TextLayout layout = TextLayout::Build("AÄÜO", Style(font, 120), Rect{});
        std::vector<const CharacterInfo*> ink;
        for (const auto& c : layout.characters)
            if (c.isVisible)
                ink.push_back(&c);
        ASSERT_EQ(ink.size(), 4u);
        const float baseline = ink[0]->vertices[0].y; // A: bottom-left corner
        EXPECT_NEAR(ink[1]->vertices[0].y, baseline, 2.0f) << "Ä stands where A stands";
        EXPECT_NEAR(ink[2]->vertices[0].y, ink[3]->vertices[0].y, 3.0f) << "Ü stands where O stands";
        EXPECT_GT(ink[1]->vertices[1].y, ink[0]->vertices[1].y + 10.0f) << "the dots are above the A's top";
    }
}

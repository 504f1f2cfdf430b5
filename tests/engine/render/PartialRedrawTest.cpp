// Partial redraws: a renderer that draws again only what changed since the last frame must show,
// frame after frame, exactly the pixels of one that draws every frame whole, whatever changed
// (a call moved, recoloured, clipped differently, gone; a texture's pixels changed; a texture
// freed and another made), and must really draw less when little changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace
{

constexpr int W = 96, H = 80;

// ARGB pixels from a function of the position.
SDL_Surface* MakeSurface(int w, int h, const std::function<Uint32(int, int)>& pixel)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = pixel(x, y);
    return s;
}

// A translucent disc with a colour ramp: blending shows where it lands to the pixel.
Uint32 Disc(int x, int y, int size, Uint32 rgb)
{
    const float c = (size - 1) * 0.5f, d = std::hypot(x - c, y - c) / c;
    const Uint32 a = d >= 1.0f ? 0u : static_cast<Uint32>(255 * (1.0f - d * d));
    return a << 24 | ((rgb + static_cast<Uint32>(x * 7) + static_cast<Uint32>(y * 5 << 8)) & 0xffffff);
}

// What one frame draws; every step of a test changes some of it.
struct FrameState
{
    bool backdrop = true;
    Color clear = Color::Black();
    glm::vec2 sprite{14, 40}; // copied pixel for pixel
    glm::vec2 scaled{62, 30}; // stretched
    glm::vec2 turned{70, 58}; // a quarter turned
    Color tint{1.0f, 0.6f, 0.3f, 0.5f};
    float angle = 0.5f;        // a turned quad: triangles
    Rect clip{10, 10, 30, 20}; // a translucent fill seen through it
    bool turnedShown = true;
    int spritePixels = 0; // which pixels the sprite's texture holds
};

// One renderer with its own textures (textures belong to their renderer).
struct Target
{
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Texture> backdrop, sprite, other;
    int spritePixels = -1;

    explicit Target(bool partial)
    {
        renderer = Renderer::CreateOffscreen(W, H);
        renderer->SetPartialRedraw(partial);
        SDL_Surface* b = MakeSurface(
            W, H,
            [](int x, int y) { return 0xff000000u | Uint32(x * 2) << 16 | Uint32(y * 3) << 8 | 0x40u; });
        backdrop = Texture::FromSurface(renderer->sdl(), b);
        SDL_FreeSurface(b);
        SDL_Surface* o = MakeSurface(16, 16, [](int x, int y) { return Disc(x, y, 16, 0x2080c0); });
        other = Texture::FromSurface(renderer->sdl(), o);
        SDL_FreeSurface(o);
    }

    // The sprite's texture for a pixel set: the same texture given new pixels (odd sets), or a
    // texture made anew after the old one was freed (even sets).
    void SpritePixels(int set)
    {
        if (set == spritePixels)
            return;
        SDL_Surface* s = MakeSurface(
            20, 20, [set](int x, int y) { return Disc(x, y, 20, 0xc03010u + Uint32(set) * 0x305070u); });
        if (sprite && set % 2 == 1)
            EXPECT_TRUE(sprite->Update(s));
        else
        {
            sprite.reset();
            sprite = Texture::FromSurface(renderer->sdl(), s);
        }
        SDL_FreeSurface(s);
        spritePixels = set;
    }

    void Quad(const Texture* t, glm::vec2 center, glm::vec2 half, float angle, Color color)
    {
        const glm::vec2 x{std::cos(angle) * half.x, std::sin(angle) * half.x};
        const glm::vec2 y{-std::sin(angle) * half.y, std::cos(angle) * half.y};
        renderer->DrawQuad(t, {center - x - y, center - x + y, center + x + y, center + x - y},
                           {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}}, color);
    }

    void Draw(const FrameState& s)
    {
        SpritePixels(s.spritePixels);
        Renderer& r = *renderer;
        r.BeginFrame(s.clear);
        if (s.backdrop)
            Quad(backdrop.get(), {W / 2.0f, H / 2.0f}, {W / 2.0f, H / 2.0f}, 0.0f, Color::White());
        Quad(sprite.get(), s.sprite, {10, 10}, 0.0f, Color::White());
        Quad(other.get(), s.scaled, {13, 11}, 0.0f, Color::White());
        if (s.turnedShown)
            Quad(sprite.get(), s.turned, {10, 10}, 1.5707964f, Color::White());
        Quad(other.get(), {20, 62}, {8, 8}, 0.0f, s.tint);
        Quad(other.get(), {48, 52}, {9, 6}, s.angle, Color::White());
        r.PushClip(s.clip);
        r.FillRect(Rect{0, 0, W, H}, Color(1.0f, 1.0f, 1.0f, 0.4f));
        r.PopClip();
        r.FillRect(Rect{80, 4, 12, 6}, Color(0.2f, 0.9f, 0.1f, 1.0f));
    }

    std::vector<Uint8> Pixels()
    {
        SDL_Surface* s = renderer->ReadPixels();
        std::vector<Uint8> out(static_cast<size_t>(W * H * 4));
        for (int y = 0; y < H; ++y)
            std::memcpy(out.data() + y * W * 4, static_cast<Uint8*>(s->pixels) + y * s->pitch, W * 4);
        SDL_FreeSurface(s);
        return out;
    }
};

int DifferingPixels(const std::vector<Uint8>& a, const std::vector<Uint8>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n;
}

TEST(PartialRedrawTest, EveryFrameEqualsTheFrameDrawnWhole)
{
    Target whole(false), partial(true);
    ASSERT_TRUE(whole.renderer && partial.renderer);
    ASSERT_TRUE(partial.renderer->partialRedraw());

    const int64_t all = int64_t(W) * H;
    struct Step
    {
        const char* what;
        std::function<void(FrameState&)> change;
        int64_t minRedrawn, maxRedrawn; // pixels the partial renderer may draw again
    };
    const Step steps[] = {
        {"first frame", [](FrameState&) {}, all, all},
        {"nothing changed", [](FrameState&) {}, 0, 0},
        // Alone in its corner: only its old and new place are drawn again.
        {"a copy moved by a pixel", [](FrameState& s) { s.sprite.x += 1; }, 21 * 20, 21 * 20},
        {"a copy moved under the stretched one",
         [](FrameState& s) {
             s.sprite = {58, 32};
         },
         1, all / 2},
        {"the stretched one moved by half a pixel", [](FrameState& s) { s.scaled.x += 0.5f; }, 1, all / 2},
        {"a tint", [](FrameState& s) { s.tint = Color(0.3f, 1.0f, 0.8f, 0.7f); }, 1, all / 4},
        {"the turned triangles", [](FrameState& s) { s.angle = 0.9f; }, 1, all / 2},
        {"a clip",
         [](FrameState& s) {
             s.clip = Rect{12, 8, 40, 10};
         },
         1, all * 3 / 4},
        {"a call gone", [](FrameState& s) { s.turnedShown = false; }, 1, all / 2},
        {"a call back", [](FrameState& s) { s.turnedShown = true; }, 1, all / 2},
        // Pixels of a texture under unchanged calls: the same calls, different pixels.
        {"a texture given new pixels", [](FrameState& s) { s.spritePixels = 1; }, 1, all},
        {"a texture freed and another made", [](FrameState& s) { s.spritePixels = 2; }, 1, all},
        {"no backdrop: the clear shows", [](FrameState& s) { s.backdrop = false; }, 1, all},
        {"another clear colour", [](FrameState& s) { s.clear = Color(0.1f, 0.2f, 0.7f); }, all, all},
        {"nothing changed again", [](FrameState&) {}, 0, 0},
    };
    FrameState state;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change(state);
        whole.Draw(state);
        partial.Draw(state);
        // Read in the middle of the frame (as a screenshot is) and at its end.
        EXPECT_EQ(DifferingPixels(whole.Pixels(), partial.Pixels()), 0);
        whole.renderer->EndFrame();
        partial.renderer->EndFrame();
        EXPECT_EQ(DifferingPixels(whole.Pixels(), partial.Pixels()), 0);
        EXPECT_GE(partial.renderer->lastFrameRedrawnPixels(), step.minRedrawn);
        EXPECT_LE(partial.renderer->lastFrameRedrawnPixels(), step.maxRedrawn);
        EXPECT_EQ(whole.renderer->lastFrameRedrawnPixels(), all);
    }
}

// A texture that changes in the middle of a frame: calls made before the change show the old
// pixels, calls after it the new ones, as when every call is drawn at once.
TEST(PartialRedrawTest, TextureChangedWithinAFrameKeepsEarlierCallsAsTheyWere)
{
    Target whole(false), partial(true);
    ASSERT_TRUE(whole.renderer && partial.renderer);
    FrameState state;
    whole.Draw(state);
    whole.renderer->EndFrame();
    partial.Draw(state);
    partial.renderer->EndFrame();
    const std::vector<Uint8> before = whole.Pixels();
    for (Target* t : {&whole, &partial})
    {
        t->Draw(state);
        SDL_Surface* s = MakeSurface(20, 20, [](int x, int y) { return Disc(x, y, 20, 0x10f0f0); });
        EXPECT_TRUE(t->sprite->Update(s));
        SDL_FreeSurface(s);
        t->spritePixels = 1;
        t->Quad(t->sprite.get(), {70, 20}, {10, 10}, 0.0f, Color::White());
        t->renderer->EndFrame();
    }
    const std::vector<Uint8> a = whole.Pixels(), b = partial.Pixels();
    EXPECT_EQ(DifferingPixels(a, b), 0);
    // The first copy of the sprite was made before the change and shows the old pixels; the
    // second shows the new ones.
    const auto at = [](const std::vector<Uint8>& p, int x, int y)
    { return &p[static_cast<size_t>(((H - 1 - y) * W + x) * 4)]; };
    EXPECT_EQ(std::memcmp(at(a, 14, 40), at(before, 14, 40), 4), 0);
    EXPECT_NE(std::memcmp(at(a, 70, 20), at(before, 70, 20), 4), 0);
}

} // namespace

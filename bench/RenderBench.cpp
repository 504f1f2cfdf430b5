// One frame of 40 sprites and 20 texts drawn offscreen at 1080 x 1920 with the software
// renderer (the headless path), rasters and glyphs already cached as in steady play, drawn
// whole each time (the frames do not change, so partial redraws would draw nothing).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"

using namespace engine;

static void BM_RenderFrame40Sprites20Texts(benchmark::State& state)
{
    Runtime::Get().Reset();
    auto renderer = Renderer::CreateOffscreen(1080, 1920);
    renderer->SetPartialRedraw(false);
    RenderSystem render(*renderer);
    Scene& scene = SceneManager::ActiveScene();
    scene.CreateObject("cam").AddComponent<Camera>();
    const char* art[] = {"Demo/car.svg", "Demo/truck.svg", "Demo/tile.svg", "Demo/star.svg", "Demo/box.svg"};
    for (int i = 0; i < 40; ++i)
    {
        auto& go = scene.CreateObject("sprite");
        go.transform().localPosition = {-2.2f + (i % 6) * 0.9f, 4.0f - (i / 6) * 1.1f, 0};
        go.transform().localRotation = (i % 4 == 3) ? -90.0f : 0.0f;
        go.AddComponent<SpriteRenderer>(Sprite::Load(art[i % 5])).sortingOrder = i % 3;
    }
    std::shared_ptr<Font> fonts[] = {Font::Display(), Font::Condensed(), Font::Rounded()};
    for (int i = 0; i < 20; ++i)
    {
        auto& go = scene.CreateObject("text");
        go.transform().localPosition = {0, 4.5f - i * 0.45f, 0};
        auto& t = go.AddComponent<TextRenderer>();
        t.SetText("Level " + std::to_string(i + 1) + " - 12 moves, best 9");
        t.style().font = fonts[i % 3];
        t.style().size = 0.3f;
        t.style().align = TextAlign::Center;
        t.sortingOrder = 10;
    }
    render.DrawFrame(); // warm the caches
    for (auto _ : state)
    {
        render.DrawFrame();
        benchmark::DoNotOptimize(renderer->lastFrameQuads());
    }
    state.counters["quads"] = renderer->lastFrameQuads();
    Runtime::Get().Reset();
}
BENCHMARK(BM_RenderFrame40Sprites20Texts)->Unit(benchmark::kMillisecond);

// Laying out one title again, as the curved-text effect does every frame while it animates.
static void BM_TextLayoutTitle(benchmark::State& state)
{
    TextStyle style;
    style.font = Font::Display();
    style.size = 64;
    style.align = TextAlign::Center;
    style.material.outlineWidth = state.range(0) ? 0.06f : 0.0f;
    const Rect box{-400, -50, 800, 100};
    TextLayout::Build("LEVEL COMPLETE!", style, box); // glyphs rasterised once
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::Build("LEVEL COMPLETE!", style, box).characters.data());
}
BENCHMARK(BM_TextLayoutTitle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Taking renderables away one by one, as destroying the objects of a crowded board does: the
// cost of each removal stays flat however many are registered.
static void BM_UnregisterRenderables(benchmark::State& state)
{
    struct Nothing : Renderable
    {
        void Render(RenderContext&) override {}
    };
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Nothing> items(count);
        for (Nothing& item : items)
            item.RegisterRenderable();
        state.ResumeTiming();
        for (Nothing& item : items)
            item.UnregisterRenderable();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_UnregisterRenderables)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

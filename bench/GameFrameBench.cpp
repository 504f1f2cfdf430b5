// The game as the player sees it, offscreen at 1080 x 1920 with the software renderer (the
// headless path): one full frame of a level of each skin once the screens have settled, and the
// longest frame of the splash handing over to the game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include "common/LevelAddress.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace
{
constexpr LevelAddress LEVELS[] = {
    {Difficult::Easy, 1, 1},  {Difficult::Easy, 3, 17},  {Difficult::Normal, 3, 17},
    {Difficult::Hard, 3, 17}, {Difficult::Super, 3, 17}, {Difficult::Special, 3, 17},
    {Difficult::God, 3, 17},
};

std::unique_ptr<engine::Display> OpenGame(std::optional<LevelAddress> level)
{
    engine::Runtime::Get().Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetHeadless(true);
    engine::AudioSystem::UseDummyDriver(true);
    engine::Random::Seed(5);
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    auto display = engine::Display::Open(options);
    GameSceneDef game;
    game.startLevel = level;
    RegisterScenes(game);
    engine::SceneManager::LoadScene(level ? scenes::kGame : scenes::kSplash);
    return display;
}

void CloseGame(std::unique_ptr<engine::Display>& display)
{
    engine::Runtime::Get().Reset();
    RegisterScenes(); // the plain game again
    engine::PlayerPrefs::DeleteAll();
    display.reset();
}

void BM_GameFrame(benchmark::State& state)
{
    const LevelAddress level = LEVELS[state.range(0)];
    auto display = OpenGame(level);
    if (!display)
    {
        state.SkipWithError("no offscreen display");
        return;
    }
    for (int i = 0; i < 120; ++i) // two seconds: the level's opening animations are over
        engine::Runtime::Get().Step(1.0f / 60.0f);
    engine::RenderSystem& render = display->renderSystem();
    render.DrawFrame();
    for (auto _ : state)
        render.DrawFrame();
    state.SetLabel(std::string(DifficultName(level.difficulty)) + " " + std::to_string(level.stage) + " " +
                   std::to_string(level.level));
    state.counters["quads"] = display->renderer().lastFrameQuads();
    state.counters["copies"] = display->renderer().lastFrameRectangleCopies();
    CloseGame(display);
}
BENCHMARK(BM_GameFrame)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// From the splash to the game, every frame timed: the longest one is the stall the player sees
// when the game scene is built and first drawn.
void BM_SplashToGameLongestFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double longest = 0, switchFrame = 0;
    for (auto _ : state)
    {
        auto display = OpenGame(std::nullopt);
        if (!display)
        {
            state.SkipWithError("no offscreen display");
            return;
        }
        longest = 0;
        for (int i = 0; i < 60 * 4; ++i) // the splash hands over after three seconds
        {
            const auto t0 = Clock::now();
            engine::Runtime::Get().Step(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (ms > longest)
                longest = ms, switchFrame = i;
        }
        CloseGame(display);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["at_frame"] = switchFrame;
}
BENCHMARK(BM_SplashToGameLongestFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

// The game as the player sees it, offscreen at 1080 x 1920 with the software renderer (the
// headless path): a frame of a level of each skin once the screens have settled (nothing
// changed, so nothing is drawn again), the same frame drawn whole (as every frame was before
// partial redraws, and as one where everything changes still is), a frame while a vehicle
// moves, the frames of the win popup opening, and the longest frame of the splash handing over
// to the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/LevelAddress.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/GameScene.h"
#include "scenes/InputScript.h"
#include "scenes/Scenes.h"

namespace
{
constexpr LevelAddress LEVELS[] = {
    {Difficult::Easy, 1, 1},  {Difficult::Easy, 3, 17},  {Difficult::Normal, 3, 17},
    {Difficult::Hard, 3, 17}, {Difficult::Super, 3, 17}, {Difficult::Special, 3, 17},
    {Difficult::God, 3, 17},
};

std::unique_ptr<engine::Display> OpenGame(std::optional<LevelAddress> level,
                                          std::vector<InputScriptStep> inputScript = {})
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
    game.inputScript = std::move(inputScript);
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

std::string LevelLabel(const LevelAddress& level)
{
    return std::string(DifficultName(level.difficulty)) + " " + std::to_string(level.stage) + " " +
           std::to_string(level.level);
}

enum class FrameKind
{
    Settled,
    Whole,
    VehicleMoving,
};

void GameFrame(benchmark::State& state, FrameKind kind)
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
    engine::Renderer& renderer = display->renderer();
    renderer.SetPartialRedraw(kind != FrameKind::Whole);
    engine::GameObject* player = engine::SceneManager::ActiveScene().Find("Player");
    if (kind == FrameKind::VehicleMoving && !player)
    {
        state.SkipWithError("no player's car");
        CloseGame(display);
        return;
    }
    render.DrawFrame();
    float shift = 0.2f; // world units, a fifth of a cell
    int64_t redrawn = 0, frames = 0;
    for (auto _ : state)
    {
        if (kind == FrameKind::VehicleMoving)
        {
            player->transform().localPosition.x += shift;
            shift = -shift;
        }
        render.DrawFrame();
        redrawn += renderer.lastFrameRedrawnPixels();
        ++frames;
    }
    state.SetLabel(LevelLabel(level));
    state.counters["quads"] = renderer.lastFrameQuads();
    state.counters["copies"] = renderer.lastFrameRectangleCopies();
    state.counters["redrawn_px"] = frames ? double(redrawn) / double(frames) : 0.0;
    CloseGame(display);
}

void BM_GameFrame(benchmark::State& state)
{
    GameFrame(state, FrameKind::Settled);
}
BENCHMARK(BM_GameFrame)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_GameFrameWhole(benchmark::State& state)
{
    GameFrame(state, FrameKind::Whole);
}
BENCHMARK(BM_GameFrameWhole)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_GameFrameVehicleMoving(benchmark::State& state)
{
    GameFrame(state, FrameKind::VehicleMoving);
}
BENCHMARK(BM_GameFrameVehicleMoving)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Easy 1 1 won by driving the player's car out, then three seconds of the win popup opening,
// each frame (update and draw) timed: the mean and the longest.
void BM_WinPopupFrames(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    double total = 0, longest = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        auto display = OpenGame(LEVELS[0]);
        if (!display)
        {
            state.SkipWithError("no offscreen display");
            return;
        }
        engine::Runtime& runtime = engine::Runtime::Get();
        for (int i = 0; i < 60; ++i)
            runtime.Step(1.0f / 60.0f);
        engine::GameObject* player = engine::SceneManager::ActiveScene().Find("Player");
        const engine::Camera* camera = engine::Camera::main();
        if (!player || !camera)
        {
            state.SkipWithError("no player's car");
            CloseGame(display);
            return;
        }
        const glm::vec3 at = camera->WorldToScreenPoint(player->transform().position());
        const glm::vec3 to = camera->WorldToScreenPoint(player->transform().position() + glm::vec3(6, 0, 0));
        engine::Input::FingerDown(0, {at.x, at.y});
        runtime.Step(1.0f / 60.0f);
        for (int i = 1; i <= 30; ++i)
        {
            const float f = float(i) / 30.0f;
            engine::Input::FingerMove(0, {at.x + (to.x - at.x) * f, at.y});
            runtime.Step(1.0f / 60.0f);
        }
        engine::Input::FingerUp(0, {to.x, to.y});
        for (int i = 0; i < 180; ++i)
        {
            const auto t0 = Clock::now();
            runtime.Step(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            total += ms;
            longest = std::max(longest, ms);
            ++frames;
        }
        CloseGame(display);
    }
    state.counters["mean_frame_ms"] = frames ? total / double(frames) : 0.0;
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_WinPopupFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// From the splash to the game, every frame timed: the longest one is the stall the player sees
// when the game scene is built and first drawn. Argument 0 steps as fast as it can (the headless
// mode); 1 starts a frame at most every 1/60 s, as a window plays the splash, so work done in the
// background while the splash shows has the splash's three seconds of real time.
void BM_SplashToGameLongestFrame(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const bool paced = state.range(0) != 0;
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
        auto next = Clock::now();
        for (int i = 0; i < 60 * 4; ++i) // the splash hands over after three seconds
        {
            if (paced)
            {
                std::this_thread::sleep_until(next);
                next += std::chrono::microseconds(16667);
            }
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
BENCHMARK(BM_SplashToGameLongestFrame)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// Home -> Play -> level -> Home -> home -> Play again, paced at 60 Hz as in a window: the longest
// frame of each way, counted from its tap. The level's backdrop is let go while the menus cover
// it, so the second way in makes it again like the first.
void BM_HomeAndLevelLongestFrames(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kWay = 90; // frames timed after each tap
    constexpr int kPlay = 60, kHome = kPlay + 1 + kWay, kPlayAgain = kHome + 1 + kWay;
    auto step = [](InputScriptStep::Kind kind, std::string name = {}, int frames = 0)
    {
        InputScriptStep s;
        s.kind = kind;
        s.object = std::move(name);
        s.frames = frames;
        return s;
    };
    std::array<double, 3> longest{};
    for (auto _ : state)
    {
        using K = InputScriptStep::Kind;
        auto display = OpenGame(std::nullopt,
                                {step(K::Wait, {}, kPlay), step(K::Tap, "PlayButton"),
                                 step(K::Wait, {}, kWay), step(K::Tap, "HomeButton"), step(K::Wait, {}, kWay),
                                 step(K::Tap, "PlayButton"), step(K::Wait, {}, kWay)});
        if (!display)
        {
            state.SkipWithError("no offscreen display");
            return;
        }
        engine::Sprite::waitForPreparedArt = false; // as in a window
        longest = {};
        int gameFrame = -1;
        auto next = Clock::now();
        for (int i = 0; i < 60 * 3 + 30 + kPlayAgain + kWay; ++i)
        {
            std::this_thread::sleep_until(next);
            next += std::chrono::microseconds(16667);
            const auto t0 = Clock::now();
            engine::Runtime::Get().Step(1.0f / 60.0f);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (gameFrame < 0 && engine::SceneManager::ActiveScene().name() == scenes::kGame)
                gameFrame = i;
            const int since = gameFrame < 0 ? -1 : i - gameFrame;
            for (int way = 0; way < 3; ++way)
            {
                const int tap = std::array{kPlay, kHome, kPlayAgain}[std::size_t(way)];
                if (since >= tap && since <= tap + kWay)
                    longest[std::size_t(way)] = std::max(longest[std::size_t(way)], ms);
            }
        }
        CloseGame(display);
    }
    state.counters["play_ms"] = longest[0];
    state.counters["home_ms"] = longest[1];
    state.counters["play_again_ms"] = longest[2];
}
BENCHMARK(BM_HomeAndLevelLongestFrames)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

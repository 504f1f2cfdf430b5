#include "engine/app/AppLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include <SDL.h>

#include "engine/app/Application.h"
#include "engine/app/FrameDemand.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace engine
{
namespace
{
std::atomic<bool> g_interrupted{false};
std::function<void(double)> g_pacer;
std::function<bool(double)> g_idleWait;
std::function<double()> g_clock;

double Now()
{
    if (g_clock)
        return g_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool IdleWait(double seconds)
{
    if (g_idleWait)
        return g_idleWait(seconds);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)))) == 1;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return false;
}

// Long idle waits are taken in slices, so an interrupt or a quit request is seen soon.
constexpr double kIdleSlice = 0.25;

extern "C" void OnSignal(int)
{
    g_interrupted = true;
}

// A stall (debugger, suspended laptop) must not arrive as one enormous frame.
constexpr double kMaxRealFrame = 0.25;
} // namespace

void AppLoop::SetPacer(std::function<void(double)> pacer)
{
    g_pacer = std::move(pacer);
}

void AppLoop::SetIdleWait(std::function<bool(double)> wait)
{
    g_idleWait = std::move(wait);
}

void AppLoop::SetClock(std::function<double()> clock)
{
    g_clock = std::move(clock);
}

int AppLoop::Run(const LoopOptions& options)
{
    g_interrupted = false;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    Runtime& runtime = Runtime::Get();
    const long long limit = FrameLimit(options);
    const bool fixed = options.headless || limit >= 0;
    const bool paced = !options.headless || limit < 0;
    const bool idle = options.idle && !fixed;
    if (idle)
        FrameDemand::Reset();

    runtime.Step(0);
    double last = Now();
    double slept = 0; // idle time since the last frame: real time, never clipped as a stall
    for (long long frame = 0; limit < 0 || frame < limit; ++frame)
    {
        if (runtime.quitRequested || g_interrupted)
            break;
        double dt = options.fixedStep;
        const double now = Now();
        if (!fixed)
        {
            // Time asleep moves the clocks on as it is, not as one long frame: a tween started by
            // the call that woke the loop begins at its start.
            runtime.PassIdleTime(slept);
            dt = std::clamp(now - last - slept, 0.0, kMaxRealFrame);
        }
        last = now;
        slept = 0;
        runtime.Step(static_cast<float>(dt));
        if (paced)
        {
            const double target = 1.0 / TargetFrameRate();
            if (g_pacer)
                g_pacer(target);
            else
                std::this_thread::sleep_for(
                    std::chrono::duration<double>(std::max(0.0, now + target - Now())));
        }
        if (!idle)
            continue;
        const FrameDemand::Decision demand = FrameDemand::Evaluate(Renderer::Current());
        for (double remaining = demand.frameNeeded ? 0.0 : demand.sleepSeconds;
             remaining > 0 && !runtime.quitRequested && !g_interrupted;)
        {
            const double from = Now();
            const bool woken = IdleWait(std::min(remaining, kIdleSlice));
            const double waited = std::max(0.0, Now() - from);
            slept += waited;
            remaining -= waited;
            if (woken)
                break;
        }
    }

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return 0;
}
} // namespace engine

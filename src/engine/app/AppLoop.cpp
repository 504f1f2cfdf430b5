#include "engine/app/AppLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{
std::atomic<bool> g_interrupted{false};
std::function<void(double)> g_pacer;

extern "C" void OnSignal(int)
{
    g_interrupted = true;
}

// A stall (debugger, suspended laptop) must not arrive as one enormous frame.
constexpr double kMaxRealFrame = 0.25;
} // namespace

long long AppLoop::FrameLimit(const LoopOptions& options)
{
    long long limit = -1;
    if (options.seconds >= 0)
        limit = static_cast<long long>(std::ceil(options.seconds / options.fixedStep - 1e-9));
    if (options.frames >= 0)
        limit = limit < 0 ? options.frames : std::min(limit, options.frames);
    return limit;
}

void AppLoop::SetPacer(std::function<void(double)> pacer)
{
    g_pacer = std::move(pacer);
}

int AppLoop::TargetFrameRate()
{
    if (Application::targetFrameRate > 0)
        return Application::targetFrameRate;
    if (Time::targetFrameRate > 0)
        return Time::targetFrameRate;
    return 60;
}

int AppLoop::Run(const LoopOptions& options)
{
    using Clock = std::chrono::steady_clock;
    g_interrupted = false;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);

    Runtime& runtime = Runtime::Get();
    const long long limit = FrameLimit(options);
    const bool fixed = options.headless || limit >= 0;
    const bool paced = !options.headless || limit < 0;

    runtime.Step(0);
    auto last = Clock::now();
    for (long long frame = 0; limit < 0 || frame < limit; ++frame)
    {
        if (runtime.quitRequested || g_interrupted)
            break;
        double dt = options.fixedStep;
        const auto now = Clock::now();
        if (!fixed)
            dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxRealFrame);
        last = now;
        runtime.Step(static_cast<float>(dt));
        if (paced)
        {
            const double target = 1.0 / TargetFrameRate();
            if (g_pacer)
                g_pacer(target);
            else
                std::this_thread::sleep_until(
                    now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target)));
        }
    }

    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return 0;
}
} // namespace engine

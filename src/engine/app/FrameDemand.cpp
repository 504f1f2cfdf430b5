/*
 * Decides after a drawn frame whether the loop must draw again at once or may sleep, and for how
 * long. Evaluate returns busy at the first reason that holds, and asks the scheduler for a sleep
 * time only when none does. The last signature and the end of the requested period are static, so
 * they carry over between calls until Reset.
 */
#include "engine/app/FrameDemand.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Internal.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace engine
{

void FrameDemand::RequestFrames(double realSeconds)
{
    // The later end wins, so with 5 seconds left a request for 2 changes nothing.
    s_RequestedUntil = std::max(s_RequestedUntil, detail::RealClock() + std::max(0.0, realSeconds));
}

void FrameDemand::Reset()
{
    s_HaveSignature = false;
    s_LastSignature = 0;
    s_RequestedUntil = -1;
}

FrameDemand::Decision FrameDemand::Evaluate(const Renderer* renderer)
{
    // A scene just loaded: its components start next frame.
    static bool loaded = false;
    // Subscribed at the first call; each call then takes the flag and clears it, so a load counts
    // once.
    static const Subscription onLoad = SceneManager::sceneLoaded.Subscribe([](Scene&) { loaded = true; });
    const bool justLoaded = std::exchange(loaded, false);
    Decision busy{true, 0};
    bool changed = true;
    if (renderer)
    {
        changed = !s_HaveSignature || renderer->lastFrameSignature() != s_LastSignature;
        // Stored before the early returns, so the next call compares with this frame whatever
        // reason decides here.
        s_LastSignature = renderer->lastFrameSignature();
        s_HaveSignature = true;
    }
    if (changed || justLoaded || (renderer && renderer->lastFrameHadInterimRasters()))
        return busy;
    if (Input::touchCount() > 0 || Input::pending() || Input::GetMouseButton(0) || Input::GetMouseButton(1) ||
        Input::GetMouseButton(2) || Input::mouseScrollDelta() != glm::vec2(0.0f))
        return busy;
    if (Tween::activeCount() > 0)
        return busy;
    Runtime& runtime = Runtime::Get();
    if (runtime.quitRequested)
        return busy;
    const double real = detail::RealClock();
    if (s_RequestedUntil > real)
        return busy;
    double due = std::numeric_limits<double>::infinity();
    if (!runtime.scheduler().NextWake(due))
        return busy;
    return Decision{false, due};
}

} // namespace engine

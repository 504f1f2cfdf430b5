// The frame loop in a browser: the page calls each frame (requestAnimationFrame), so the loop
// hands its frame step to the browser instead of looping and sleeping itself.
#include <emscripten.h>

#include <algorithm>
#include <functional>

#include "WebPlatform.h"
#include "engine/app/AppLoop.h"
#include "engine/core/Runtime.h"

namespace engine
{
namespace
{
// A tab in the background gets no frames; coming back must not arrive as one enormous frame.
constexpr double kMaxRealFrame = 0.25;

struct BrowserLoop
{
    LoopOptions options;
    long long limit = -1;
    long long frame = 0;
    double last = 0; // emscripten_get_now() of the previous frame, milliseconds
};

BrowserLoop g_loop;

void Frame(void*)
{
    BrowserLoop& loop = g_loop;
    Runtime& runtime = Runtime::Get();
    if (runtime.quitRequested || (loop.limit >= 0 && loop.frame >= loop.limit))
    {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    double dt = loop.options.fixedStep;
    if (loop.limit < 0)
        dt = std::clamp((now - loop.last) / 1000.0, 0.0, kMaxRealFrame);
    loop.last = now;
    ++loop.frame;
    runtime.Step(static_cast<float>(dt));
}
} // namespace

void AppLoop::SetPacer(std::function<void(double)>)
{
    // The browser paces the frames (with the display's refresh); there is nothing to replace.
}

// The browser decides when a frame comes (and stops them for a hidden tab): there is no wait of
// the loop's own to replace, and frames are timed by the page's clock.
void AppLoop::SetIdleWait(std::function<bool(double)>) {}
void AppLoop::SetClock(std::function<double()>) {}

int AppLoop::Run(const LoopOptions& options)
{
    web::InstallPlatformHooks();
    g_loop.options = options;
    g_loop.limit = FrameLimit(options);
    g_loop.frame = 0;
    Runtime::Get().Step(0);
    g_loop.last = emscripten_get_now();
    // Zero frames per second: follow requestAnimationFrame. The call does not return: the
    // program lives on in the page, so what main would do after the loop never runs there.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
    return 0;
}
} // namespace engine

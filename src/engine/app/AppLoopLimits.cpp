// The parts of the frame loop every platform shares: run limits and the frame rate aimed at.
// (The loop itself is the platform's: AppLoop.cpp on the desktop, the browser's own elsewhere.)
#include <algorithm>
#include <cmath>

#include "engine/app/AppLoop.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"

namespace engine
{
long long AppLoop::FrameLimit(const LoopOptions& options)
{
    long long limit = -1;
    if (options.seconds >= 0)
        limit = static_cast<long long>(std::ceil(options.seconds / options.fixedStep - 1e-9));
    if (options.frames >= 0)
        limit = limit < 0 ? options.frames : std::min(limit, options.frames);
    return limit;
}

int AppLoop::TargetFrameRate()
{
    if (Application::targetFrameRate > 0)
        return Application::targetFrameRate;
    if (Time::targetFrameRate > 0)
        return Time::targetFrameRate;
    return 60;
}
} // namespace engine

/*
 * Builds the awaiters that suspend a routine and links a nested routine to the one awaiting it.
 * The Wait functions only fill in a WaitCondition, which moves into the routine's promise when it
 * suspends.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Internal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
void Routine::promise_type::unhandled_exception() noexcept
{
    try
    {
        // Rethrows the exception in flight so the handlers below can tell its type. None escapes,
        // and the routine ends as done.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Routine threw: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Routine threw an unknown exception");
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle parent)
{
    child.promise().parent = parent;
    parent.promise().child = child;
    child.resume(); // a nested routine starts at once, like a started one
    if (child.done())
    {
        // The child's frame dies with the Routine that owns it, so the parent must not keep the
        // handle.
        parent.promise().child = {};
        return false; // finished without waiting: carry on in the same frame
    }
    return true;
}

detail::WaitAwaiter WaitFrames(int n)
{
    detail::WaitAwaiter a;
    a.condition.kind = WaitCondition::Kind::Frames;
    // WaitFrames(2) on frame 10 gives 12.
    a.condition.frame = static_cast<long long>(Time::frameCount) + n;
    a.ready = n <= 0;
    return a;
}

namespace
{
// Timed waits last at least until the next frame, even when zero.
detail::WaitAwaiter WaitOnClock(WaitCondition::Kind kind, double now, float seconds)
{
    detail::WaitAwaiter a;
    a.condition.kind = kind;
    a.condition.until = now + seconds;
    // On frame 10 this gives 11, which holds back a wait whose time has already come.
    a.condition.frame = static_cast<long long>(Time::frameCount) + 1;
    return a;
}
} // namespace

detail::WaitAwaiter WaitSeconds(float gameSeconds)
{
    return WaitOnClock(WaitCondition::Kind::GameSeconds, detail::GameClock(), gameSeconds);
}

detail::WaitAwaiter WaitRealSeconds(float realSeconds)
{
    return WaitOnClock(WaitCondition::Kind::RealSeconds, detail::RealClock(), realSeconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    detail::WaitAwaiter a;
    // Tested before the move below empties it. An empty function counts as true, so it is never
    // called.
    a.ready = !condition || condition();
    a.condition.kind = WaitCondition::Kind::Until;
    a.condition.predicate = std::move(condition);
    return a;
}
} // namespace engine

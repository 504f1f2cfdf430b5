#pragma once
// Routines: C++20 coroutines run by the frame loop.
//
//     Routine Blink(Ref<Image> image) {
//         for (int i = 0; i < 3; ++i) {
//             co_await WaitSeconds(0.2f);
//             ...
//         }
//         co_await Fade();          // another Routine: runs to completion, then we continue
//     }
//     StartRoutine(Blink(m_image));
//
// A started routine runs at once up to its first wait. Waits are checked once per frame after
// Update (with the delayed calls): WaitFrames(n) resumes n frames later, WaitSeconds after that
// many game seconds (scaled by Time::timeScale), WaitRealSeconds after real seconds, WaitUntil
// the first frame its condition holds. A routine belongs to the component that started it and
// is stopped (its frame destroyed, never resumed) when that component is destroyed or its
// object deactivated.
//
// A coroutine lambda keeps its captures in the lambda object, not in the routine's frame: the
// lambda must outlive the routine. Prefer member functions or free functions taking parameters
// by value (parameters are copied into the frame).

#include "engine/core/Coroutine.h"
#include <functional>
#include <memory>
#include <utility>

namespace engine
{
struct WaitCondition
{
    enum class Kind
    {
        None,
        Frames,
        GameSeconds,
        RealSeconds,
        Until,
    };
    Kind kind = Kind::None;
    long long frame = 0; // resume no earlier than this Time::frameCount
    double until = 0;    // seconds: resume once the clock reaches this
    std::function<bool()> predicate;
};

class Routine
{
public:
    struct promise_type
    {
        WaitCondition wait;
        coro::coroutine_handle<promise_type> child;  // nested routine being awaited
        coro::coroutine_handle<promise_type> parent; // routine awaiting this one

        Routine get_return_object()
        {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool valid() const { return static_cast<bool>(m_handle); }
    Handle release() { return std::exchange(m_handle, {}); }

    // co_await on a Routine runs it as a nested step of the awaiting routine.
    struct NestedAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{m_handle}; }

private:
    Handle m_handle;
};

namespace detail
{
struct WaitAwaiter
{
    WaitCondition condition;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};
} // namespace detail

// n <= 0 does not wait.
detail::WaitAwaiter WaitFrames(int n);
// A wait of 0 or less still yields until the next frame.
detail::WaitAwaiter WaitSeconds(float gameSeconds);
detail::WaitAwaiter WaitRealSeconds(float realSeconds);
// Checked once per frame; a condition already true at the await does not wait.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

namespace detail
{
struct RoutineState
{
    bool stopped = false;
    bool finished = false;
};
} // namespace detail

class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
    // Stops the routine; it is never resumed again. Safe from inside the routine itself.
    void Stop()
    {
        if (auto s = m_state.lock())
            s->stopped = true;
    }
    bool running() const
    {
        auto s = m_state.lock();
        return s && !s->stopped && !s->finished;
    }

private:
    std::weak_ptr<detail::RoutineState> m_state;
};
} // namespace engine

#pragma once
// Delayed calls and routines of components, advanced once per frame by the Runtime.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine
{
class Component;

namespace detail
{
struct TimerState
{
    bool cancelled = false;
    bool fired = false;
};
} // namespace detail

class TimerHandle
{
public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<detail::TimerState> state) : m_state(std::move(state)) {}
    void Cancel()
    {
        if (auto s = m_state.lock())
            s->cancelled = true;
    }
    // Scheduled and neither fired nor cancelled yet.
    bool active() const
    {
        auto s = m_state.lock();
        return s && !s->cancelled && !s->fired;
    }

private:
    std::weak_ptr<detail::TimerState> m_state;
};

// Owned by the Runtime. Calls that fall due in the same frame run in order of due time, then
// of scheduling. A call scheduled by a running call is not run before the next frame.
class Scheduler
{
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A null owner makes a call or routine that only ends by itself, Cancel/Stop or Shutdown.
    TimerHandle Schedule(Component* owner, std::function<void()> fn, double delay, bool realtime);
    RoutineHandle Start(Component* owner, Routine routine);
    // Cancels every call and stops every routine of the owner.
    void StopOwner(const Component* owner);
    void StopRoutinesOf(const Component* owner);
    void CancelTimersOf(const Component* owner);
    // Runs due calls, then resumes routines whose wait is over.
    void Tick();
    // Frees stopped routines that are not executing.
    void Sweep();
    void Clear();
    std::size_t timerCount() const;
    std::size_t routineCount() const;
    // When the next call or routine falls due, for a loop that sleeps while nothing happens:
    // false when something must run next frame (a routine waiting frames or a condition);
    // otherwise true with the real seconds until the earliest one (infinity when none; game
    // seconds count as real ones divided by the time scale, and never fall due while it is 0).
    bool NextWake(double& realSeconds) const;

private:
    struct TimerEntry;
    struct RoutineEntry;
    void RunRoutine(RoutineEntry& entry, Routine::Handle h);
    std::vector<std::unique_ptr<TimerEntry>> m_timers;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::uint64_t m_nextSeq = 1;
};
} // namespace engine

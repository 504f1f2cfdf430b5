/*
 * Runs delayed calls and coroutine routines from one Tick per frame. Schedule and Start store
 * entries whose state object is shared with the handle they return, so cancelling a timer only
 * sets a flag and Sweep frees the entry later. Tick fires the due timers in order, then resumes
 * the innermost coroutine of each routine whose wait is over. An entry with an owner also ends
 * when the owner's alive token expires, so the pending work of a destroyed component is dropped
 * without running.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Internal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{
// Clocks are sums of float frame lengths; a microsecond of slack keeps a 3 s wait made of
// 180 frames of 1/60 s from slipping a frame.
constexpr double kEpsilon = 1e-6;

std::string OwnerName(const Component* owner)
{
    return owner ? owner->gameObject().name() : std::string("?");
}
} // namespace

struct Scheduler::TimerEntry
{
    std::shared_ptr<detail::TimerState> state = std::make_shared<detail::TimerState>();
    const Component* owner = nullptr;
    std::weak_ptr<void> ownerToken;
    std::function<void()> fn;
    double due = 0;
    bool realtime = false;
    std::uint64_t seq = 0;
    // Tells a timer without an owner from one whose owner is gone: an empty weak_ptr also reports
    // expired, so without this flag ownerless timers would count as done at once.
    bool owned = false;

    bool done() const { return state->cancelled || state->fired || (owned && ownerToken.expired()); }
};

struct Scheduler::RoutineEntry
{
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    const Component* owner = nullptr;
    std::weak_ptr<void> ownerToken;
    // The outermost coroutine, owned by this entry; nested ones are reached through
    // promise().child.
    Routine::Handle root;
    // Set while the coroutine is on the call stack. Its frame must not be destroyed or resumed
    // again then, so Sweep and Tick skip the entry.
    bool executing = false;
    bool owned = false;

    bool over() const { return state->stopped || state->finished || (owned && ownerToken.expired()); }
    ~RoutineEntry()
    {
        if (root)
            root.destroy();
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The due time is absolute on the chosen clock: a delay of 3 with the clock at 10 gives 13. A
// negative delay counts as 0, which falls due at the next Tick that gathers timers.
TimerHandle Scheduler::Schedule(Component* owner, std::function<void()> fn, double delay, bool realtime)
{
    auto entry = std::make_unique<TimerEntry>();
    entry->owner = owner;
    entry->ownerToken = owner ? owner->AliveToken() : std::weak_ptr<void>();
    entry->owned = owner != nullptr;
    entry->fn = std::move(fn);
    entry->realtime = realtime;
    entry->due = (realtime ? detail::RealClock() : detail::GameClock()) + std::max(delay, 0.0);
    entry->seq = m_nextSeq++;
    TimerHandle handle(entry->state);
    m_timers.push_back(std::move(entry));
    return handle;
}

// The routine runs here up to its first suspension instead of waiting for the next Tick. An empty
// routine gives an empty handle and stores nothing.
RoutineHandle Scheduler::Start(Component* owner, Routine routine)
{
    Routine::Handle h = routine.release();
    if (!h)
        return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = owner;
    entry->ownerToken = owner ? owner->AliveToken() : std::weak_ptr<void>();
    entry->owned = owner != nullptr;
    entry->root = h;
    // Taken before the move empties entry. It stays valid if the routine starts others and
    // m_routines reallocates, because the entry itself lives on the heap.
    RoutineEntry& ref = *entry;
    RoutineHandle handle(entry->state);
    m_routines.push_back(std::move(entry));
    BusyScope busy; // a Destroy inside the routine's first run waits until it yields
    RunRoutine(ref, h);
    return handle;
}

void Scheduler::StopOwner(const Component* owner)
{
    CancelTimersOf(owner);
    StopRoutinesOf(owner);
}

// Only sets flags, so a routine may stop its own owner's routines while running: it goes on to its
// next suspension and is freed by a later Sweep. A null owner matches the ownerless entries.
void Scheduler::StopRoutinesOf(const Component* owner)
{
    for (auto& r : m_routines)
        if (r->owner == owner)
            r->state->stopped = true;
}

void Scheduler::CancelTimersOf(const Component* owner)
{
    for (auto& t : m_timers)
        if (t->owner == owner)
            t->state->cancelled = true;
}

namespace
{
// Clock waits must pass both the frame number and the time. With until at 3.0, a clock of
// 2.9999995 already passes thanks to the slack.
bool Ready(WaitCondition& wait, double game, double real)
{
    switch (wait.kind)
    {
    case WaitCondition::Kind::None:
        return true;
    case WaitCondition::Kind::Frames:
        return Time::frameCount >= wait.frame;
    case WaitCondition::Kind::GameSeconds:
        return Time::frameCount >= wait.frame && game + kEpsilon >= wait.until;
    case WaitCondition::Kind::RealSeconds:
        return Time::frameCount >= wait.frame && real + kEpsilon >= wait.until;
    case WaitCondition::Kind::Until:
        try
        {
            return !wait.predicate || wait.predicate();
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("WaitUntil condition threw: ") + e.what());
            // Counts as met, so the routine goes on instead of logging the same error every frame.
            return true;
        }
    }
    return true;
}
} // namespace

void Scheduler::RunRoutine(RoutineEntry& entry, Routine::Handle h)
{
    entry.executing = true;
    // The old condition has been met and must not be tested again at the next suspension.
    h.promise().wait = {};
    h.resume();
    // A finished nested routine hands control straight back to the one awaiting it.
    while (h.done() && h.promise().parent && !entry.over())
    {
        Routine::Handle parent = h.promise().parent;
        // Unlinked before the parent resumes, since Tick follows child links to find what to
        // resume and the parent may await another routine at once. If A awaits B and B awaits C,
        // the end of C resumes B in the same frame, and the end of B resumes A. A stop made
        // meanwhile ends the climb.
        parent.promise().child = {};
        h = parent;
        h.resume();
    }
    entry.executing = false;
    if (entry.root.done())
        entry.state->finished = true;
}

void Scheduler::Tick()
{
    const double game = detail::GameClock();
    const double real = detail::RealClock();

    // Collected before any call runs, so timers added by a call are not in this list. The raw
    // pointers survive growth of m_timers because the entries are separate heap objects.
    std::vector<TimerEntry*> due;
    for (auto& t : m_timers)
        if (!t->done() && (t->realtime ? real : game) + kEpsilon >= t->due)
            due.push_back(t.get());
    // The sequence number makes the order complete, as std::sort alone may swap equal due times.
    std::sort(due.begin(), due.end(),
              [](const TimerEntry* a, const TimerEntry* b)
              { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (TimerEntry* t : due)
    {
        if (t->done())
            continue; // cancelled by an earlier call this frame
        // Set before the call, so the handle is already inactive while it runs and a call that
        // throws is not repeated.
        t->state->fired = true;
        // Moved to a local so that the captures are released right after this call rather than at
        // the next Sweep.
        std::function<void()> fn = std::move(t->fn);
        try
        {
            fn();
        }
        catch (const std::exception& e)
        {
            Log::Error("Delayed call on \"" + OwnerName(t->owner) + "\" threw: " + e.what());
        }
        catch (...)
        {
            Log::Error("Delayed call on \"" + OwnerName(t->owner) + "\" threw");
        }
    }

    Sweep();
    // Routines started during this loop are appended beyond n; they had their first run in Start
    // and are not resumed again in this pass. Indexing also survives a reallocation that would
    // break iterators.
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        RoutineEntry& entry = *m_routines[i];
        if (entry.over() || entry.executing)
            continue;
        // Only the innermost coroutine holds the wait that matters; those above it are waiting for
        // it to finish.
        Routine::Handle h = entry.root;
        while (h.promise().child)
            h = h.promise().child;
        if (Ready(h.promise().wait, game, real))
            RunRoutine(entry, h);
    }
    Sweep();
}

void Scheduler::Sweep()
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [](const std::unique_ptr<TimerEntry>& t) { return t->done(); }),
                   m_timers.end());
    // Frames are destroyed after the list is settled: destructors of a routine's locals may
    // start other routines.
    std::vector<std::unique_ptr<RoutineEntry>> doomed;
    // Moving an entry out leaves a null slot, which the erase below removes while keeping the
    // others in starting order.
    for (auto& r : m_routines)
        if (r->over() && !r->executing)
            doomed.push_back(std::move(r));
    if (doomed.empty())
        return;
    m_routines.erase(std::remove(m_routines.begin(), m_routines.end(), nullptr), m_routines.end());
    doomed.clear();
}

void Scheduler::Clear()
{
    m_timers.clear();
    // Taken out first, so that destructors of routine locals find an empty, usable list if they
    // start another routine.
    std::vector<std::unique_ptr<RoutineEntry>> doomed = std::move(m_routines);
    m_routines.clear();
    doomed.clear();
}

// Leaves realSeconds untouched when it returns false.
bool Scheduler::NextWake(double& realSeconds) const
{
    const double game = detail::GameClock();
    const double real = detail::RealClock();
    double soonest = std::numeric_limits<double>::infinity();
    const auto gameSeconds = [&](double until)
    {
        if (Time::timeScale <= 0)
            return std::numeric_limits<double>::infinity();
        // With until at 12, the game clock at 10 and a time scale of 0.5, the wait is 4 real
        // seconds. Overdue entries give 0, not a negative sleep.
        return std::max(0.0, until - game) / Time::timeScale;
    };
    for (const auto& t : m_timers)
        if (!t->done())
            soonest = std::min(soonest, t->realtime ? std::max(0.0, t->due - real) : gameSeconds(t->due));
    for (const auto& entry : m_routines)
    {
        if (entry->over())
            continue;
        Routine::Handle h = entry->root;
        while (h.promise().child)
            h = h.promise().child;
        const WaitCondition& wait = h.promise().wait;
        if (Time::frameCount + 1 < wait.frame && wait.kind != WaitCondition::Kind::Until &&
            wait.kind != WaitCondition::Kind::Frames)
            return false; // a clock wait that also counts frames: rare, keep stepping
        switch (wait.kind)
        {
        case WaitCondition::Kind::GameSeconds:
            soonest = std::min(soonest, gameSeconds(wait.until));
            break;
        case WaitCondition::Kind::RealSeconds:
            soonest = std::min(soonest, std::max(0.0, wait.until - real));
            break;
        // Conditions have to be polled and frame counts only advance by stepping, so neither can
        // be turned into a sleep time.
        default:
            return false;
        }
    }
    realSeconds = soonest;
    return true;
}

// Entries that have ended but still await Sweep are left out.
std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->done(); }));
}

std::size_t Scheduler::routineCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& r) { return !r->over(); }));
}
} // namespace engine

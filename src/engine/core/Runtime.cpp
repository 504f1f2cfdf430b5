/*
 * Runs the frame: Step advances the clocks, then takes systems and components through the fixed,
 * update and late phases. Callbacks may change the lists being walked, so the walks go by index
 * and skip null slots, and system changes are tidied up once no walk is running. A busy count
 * covers frames, broadcasts and teardown, and Shutdown and Reset refuse to work while it is
 * raised.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Internal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{
// Slack in seconds for rounding, so that a sum a hair under a full fixed step still counts as one.
constexpr double kClockEpsilon = 1e-9;

Runtime::Impl& R()
{
    return CoreAccess::R();
}

// Moves elements about, so it may run only while no ForEachSystem walk is in progress. The stable
// sort keeps equal orders in the sequence they were added.
void CompactSystems()
{
    auto& r = R();
    r.systems.erase(std::remove(r.systems.begin(), r.systems.end(), nullptr), r.systems.end());
    for (System* s : r.systemsToAdd)
        r.systems.push_back(s);
    r.systemsToAdd.clear();
    std::stable_sort(r.systems.begin(), r.systems.end(),
                     [](const System* a, const System* b) { return a->order() < b->order(); });
}

// Walks can nest, and only the outermost one compacts on its way out. Until then a removed system
// is a null slot and a new one waits in systemsToAdd, so the indices stay valid.
template <class F> void ForEachSystem(F&& f)
{
    auto& r = R();
    ++r.systemDepth;
    for (std::size_t i = 0; i < r.systems.size(); ++i)
        if (System* s = r.systems[i])
            f(*s);
    if (--r.systemDepth == 0)
        CompactSystems();
}

// A component first enabled after the last StartPass is not started yet, so it gets no update
// calls until a later StartPass has reached it.
bool Receives(const Component& c)
{
    return c.started() && c.isActiveAndEnabled() && !c.destroyPending();
}

// Components attached after the pass began wait for the next pass.
template <class F> void ForEachStarted(const char* what, F&& f)
{
    auto& r = R();
    const std::size_t n = r.components.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Component* c = r.components[i];
        if (c && Receives(*c))
            CoreAccess::Guarded(*c, what, [&] { f(*c); });
    }
}

// Runs Start for every component that is due, including ones added by a Start.
void StartPass()
{
    auto& r = R();
    for (std::size_t i = 0; i < r.components.size(); ++i)
    {
        Component* c = r.components[i];
        if (!c || c->started() || !c->isActiveAndEnabled() || c->destroyPending())
            continue;
        // Marked before the call, so Start is not run a second time whatever happens inside it.
        CoreAccess::Started(*c) = true;
        CoreAccess::Guarded(*c, "Start", [&] { c->Start(); });
    }
}

void ResetTime()
{
    Time::deltaTime = 0;
    Time::unscaledDeltaTime = 0;
    Time::fixedDeltaTime = 0.02f;
    Time::timeScale = 1;
    Time::time = 0;
    Time::unscaledTime = 0;
    Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
    Time::targetFrameRate = -1;
    Time::inFixedTimeStep = false;
}
} // namespace

namespace detail
{
// Gives the clock itself; Time::time is the same value narrowed to float.
double GameClock()
{
    return R().gameNow;
}
double RealClock()
{
    return R().realNow;
}
} // namespace detail

System::~System()
{
    Runtime::Get().RemoveSystem(this);
}

Runtime& Runtime::Get()
{
    // Never destroyed: scene objects must not be torn down during static destruction, when the
    // services their OnDestroy may call are already gone. The program calls Shutdown instead.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

Runtime::Runtime() : m_impl(std::make_unique<Impl>())
{
    // Both scenes exist from the start, so SceneManager can dereference them without a check.
    m_impl->active = std::make_unique<Scene>("");
    m_impl->persistent = std::make_unique<Scene>("DontDestroyOnLoad");
}

Runtime::~Runtime() = default;

Scheduler& Runtime::scheduler()
{
    return m_impl->scheduler;
}

bool Runtime::inFrame() const
{
    return m_impl->busy > 0;
}

// Ten idle seconds at time scale 0.5 add 10 to the real clock and 5 to the game clock. The fixed
// accumulator is left alone, so no fixed steps are made up for them.
void Runtime::PassIdleTime(double seconds)
{
    auto& r = *m_impl;
    if (r.stepping || !std::isfinite(seconds) || seconds <= 0)
        return;
    // A negative or NaN scale counts as 0, so game time can stand still but not run backwards.
    const double scale = Time::timeScale > 0 ? Time::timeScale : 0.0;
    r.realNow += seconds;
    r.gameNow += seconds * scale;
    Time::time = float(r.gameNow);
    Time::unscaledTime = float(r.realNow);
    Time::realtimeSinceStartup = Time::unscaledTime;
}

void Runtime::Step(float dt)
{
    auto& r = *m_impl;
    if (r.stepping)
    {
        Log::Error("Runtime: Step called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    // Declared before `busy` and so destroyed after it: the flag is still set during the closing
    // destroy pass and scene load, and a Step called from there is refused.
    struct SteppingFlag
    {
        bool& flag;
        explicit SteppingFlag(bool& f) : flag(f) { flag = true; }
        ~SteppingFlag() { flag = false; }
    } stepping(r.stepping);
    BusyScope busy; // the end-of-frame destroy pass and scene load run as it closes

    const double scale = Time::timeScale > 0 ? Time::timeScale : 0.0;
    const double gameDelta = double(dt) * scale;
    ++Time::frameCount;
    r.realNow += dt;
    r.gameNow += gameDelta;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = float(gameDelta);
    Time::time = float(r.gameNow);
    Time::unscaledTime = float(r.realNow);
    Time::realtimeSinceStartup = Time::unscaledTime;

    ForEachSystem([](System& s) { s.PreUpdate(); });
    StartPass();

    // Read once per frame, so a change made inside FixedUpdate takes effect in the next frame.
    const double fixedStep = Time::fixedDeltaTime > 0 ? double(Time::fixedDeltaTime) : 0.02;
    r.fixedAccumulator += gameDelta;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 s runs two steps and carries about 0.01 over. A frame
    // of 1 s stops at five steps, and the fmod below cuts the remaining 0.9 or so to less than one
    // step.
    while (r.fixedAccumulator + kClockEpsilon >= fixedStep && steps < kMaxFixedStepsPerFrame)
    {
        r.fixedAccumulator -= fixedStep;
        ++steps;
        Time::inFixedTimeStep = true;
        // Fixed-step code reads the step length as deltaTime; the frame's own delta is put back
        // after the loop.
        Time::deltaTime = float(fixedStep);
        ForEachStarted("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([](System& s) { s.FixedStep(); });
        Time::inFixedTimeStep = false;
    }
    // After a long stall the backlog is dropped rather than replayed over the next frames.
    if (r.fixedAccumulator >= fixedStep)
        r.fixedAccumulator = std::fmod(r.fixedAccumulator, fixedStep);
    // The slack can let a step run slightly early and leave a tiny negative rest.
    if (r.fixedAccumulator < 0)
        r.fixedAccumulator = 0;
    Time::deltaTime = float(gameDelta);

    StartPass();
    ForEachStarted("Update", [](Component& c) { c.Update(); });
    r.scheduler.Tick();
    ForEachSystem([](System& s) { s.PostUpdate(); });
    ForEachStarted("LateUpdate", [](Component& c) { c.LateUpdate(); });
    ForEachSystem([](System& s) { s.PostLateUpdate(); });
    ForEachSystem([](System& s) { s.Render(); });
    ForEachSystem([](System& s) { s.EndOfFrame(); });
}

namespace
{
// Unlike ForEachStarted this does not ask for started(), so components still waiting for Start are
// told as well.
template <class F> void Broadcast(const char* what, F&& f)
{
    BusyScope busy;
    auto& r = R();
    const std::size_t n = r.components.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Component* c = r.components[i];
        if (c && c->isActiveAndEnabled() && !c->destroyPending())
            CoreAccess::Guarded(*c, what, [&] { f(*c); });
    }
}
} // namespace

void Runtime::Pause(bool paused)
{
    if (m_impl->paused == paused)
        return;
    // Stored before the broadcast, so handlers that ask paused() get the new state.
    m_impl->paused = paused;
    Broadcast("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::Focus(bool focused)
{
    if (m_impl->focused == focused)
        return;
    m_impl->focused = focused;
    Broadcast("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(focused); });
}

bool Runtime::paused() const
{
    return m_impl->paused;
}

bool Runtime::focused() const
{
    return m_impl->focused;
}

void Runtime::AddSystem(System* system)
{
    auto& r = *m_impl;
    if (!system || std::find(r.systems.begin(), r.systems.end(), system) != r.systems.end() ||
        std::find(r.systemsToAdd.begin(), r.systemsToAdd.end(), system) != r.systemsToAdd.end())
        return;
    // During a walk the system stays here and joins when the outermost walk ends.
    r.systemsToAdd.push_back(system);
    if (r.systemDepth == 0)
        CompactSystems();
}

void Runtime::RemoveSystem(System* system)
{
    auto& r = *m_impl;
    // Nulled rather than erased, because a running walk relies on its indices.
    std::replace(r.systems.begin(), r.systems.end(), system, static_cast<System*>(nullptr));
    r.systemsToAdd.erase(std::remove(r.systemsToAdd.begin(), r.systemsToAdd.end(), system),
                         r.systemsToAdd.end());
    if (r.systemDepth == 0)
        CompactSystems();
}

void Runtime::Shutdown()
{
    auto& r = *m_impl;
    if (r.busy > 0)
    {
        Log::Error("Runtime: Shutdown called during a frame; call Quit and let the loop end");
        return;
    }
    // Keeps Destroy and LoadScene calls made by teardown handlers from being carried out at once;
    // they are dropped below.
    ++r.busy;
    CoreAccess::DestroyAllRoots(*r.active);
    CoreAccess::DestroyAllRoots(*r.persistent);
    // Whatever teardown asked for is moot now.
    r.pendingDestroy.clear();
    r.scenePending = false;
    r.scheduler.Clear();
    // References to the old active scene end here, while the persistent scene is emptied but stays
    // the same object. Systems remain registered.
    r.active = std::make_unique<Scene>("");
    CoreAccess::CompactComponents();
    --r.busy;
}

void Runtime::Reset()
{
    Shutdown();
    // Shutdown refused because a frame is running, so the clocks and flags must stay as they are
    // too.
    if (m_impl->busy > 0)
        return;
    auto& r = *m_impl;
    r.gameNow = r.realNow = r.fixedAccumulator = 0;
    r.paused = false;
    r.focused = true;
    quitRequested = false;
    ResetTime();
}
} // namespace engine

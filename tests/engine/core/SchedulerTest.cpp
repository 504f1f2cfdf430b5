// Delayed calls and routines: clocks, cancellation and their tie to the owning component.

#include <memory>

#include "CoreFixture.h"
#include "engine/core/Routine.h"

using namespace engine;
using namespace coretest;

namespace
{
using Scheduling = CoreTest;

// Timers and coroutine routines are driven by frames with chosen deltas, and the tests record what
// ran and often in which frame. Work is mostly owned by a Host, a component with no code of its
// own, so that deactivating or destroying it shows how the work is tied to its owner. The returned
// handles cancel work and tell whether it is still pending. Callbacks capture locals by reference,
// so those locals must exist whenever a step lets the work run.
struct Host : Behaviour
{
};

TEST_F(Scheduling, DelayedCallsFollowGameOrRealTime)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    std::vector<std::string> fired;
    host.Invoke([&] { fired.push_back("game"); }, 1.0f);
    host.InvokeRealtime([&] { fired.push_back("real"); }, 1.0f);

    Time::timeScale = 0.5f;
    Step(0.5f); // game 0.25, real 0.5
    Step(0.5f); // game 0.5,  real 1.0
    EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
    // Two more frames add 0.25 s of game time each, so the call falls due exactly as the game
    // clock reaches 1.0.
    Step(0.5f, 2); // game 1.0
    EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));

    // A frozen game clock holds game delays but not real ones.
    fired.clear();
    Time::timeScale = 0;
    host.Invoke([&] { fired.push_back("game"); }, 0.1f);
    host.InvokeRealtime([&] { fired.push_back("real"); }, 0.1f);
    Step(0.2f, 5);
    EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
}

TEST_F(Scheduling, ThreeSecondsOfSixtiethsFireOnTheFrameThatReachesThem)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    int firedAt = -1;
    host.Invoke([&] { firedAt = Time::frameCount; }, 3.0f);
    // Adding sixtieths in floating point may land just short of 3, and the expected frame 180
    // leaves no room for firing one frame late. The limit of 200 ends the loop if the call never
    // fires.
    for (int i = 0; i < 200 && firedAt < 0; ++i)
        Step(1.0f / 60.0f);
    EXPECT_EQ(firedAt, 180);
}

TEST_F(Scheduling, CallsDueTogetherRunByDueTimeAndCancelledOnesNever)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    std::vector<int> order;
    // Declared ahead of the callback that captures it and assigned only after that callback is
    // scheduled, which works because nothing runs before Step.
    TimerHandle later;
    host.Invoke([&] { order.push_back(3); }, 0.3f);
    host.Invoke(
        [&]
        {
            order.push_back(1);
            later.Cancel(); // due in this same frame, but cancelled before its turn
        },
        0.1f);
    later = host.Invoke([&] { order.push_back(99); }, 0.2f);
    TimerHandle cancelled = host.Invoke([&] { order.push_back(-1); }, 0.05f);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.active());
    EXPECT_TRUE(later.active());
    // A single one-second frame makes all the calls due together. They were scheduled as 0.3, 0.1
    // and 0.2, so the result 1, 3 shows sorting by due time and a cancellation that still counts
    // within the batch.
    Step(1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_FALSE(later.active());
    EXPECT_EQ(Runtime::Get().scheduler().timerCount(), 0u);
}

TEST_F(Scheduling, CallsAndRoutinesStopWhenTheOwnerIsDeactivatedOrDestroyed)
{
    GameObject& a = scene().CreateObject("a");
    Host& onA = a.AddComponent<Host>();
    GameObject& b = scene().CreateObject("b");
    Host& onB = b.AddComponent<Host>();
    int calls = 0;
    int resumes = 0;
    // A coroutine lambda's captures live in the closure object, not in the coroutine's frame, so
    // loop must stay in scope for as long as a routine made from it can resume.
    auto loop = [&]() -> Routine
    {
        for (;;)
        {
            co_await WaitFrames(1);
            ++resumes;
        }
    };
    TimerHandle ta = onA.Invoke([&] { ++calls; }, 0.5f);
    RoutineHandle ra = onA.StartRoutine(loop());
    TimerHandle tb = onB.Invoke([&] { ++calls; }, 0.5f);
    RoutineHandle rb = onB.StartRoutine(loop());
    Step(0.1f);
    EXPECT_EQ(resumes, 2);

    // The two owners end in different ways: a has its object deactivated, while b loses only the
    // component and keeps its object.
    a.SetActive(false);
    Destroy(onB);
    EXPECT_FALSE(ta.active());
    EXPECT_FALSE(ra.running());
    EXPECT_FALSE(tb.active());
    EXPECT_FALSE(rb.running());
    a.SetActive(true); // reactivation does not bring them back
    // Another 1.5 s passes the original due time of 0.5 s, so a call that was merely suspended
    // would show up here.
    Step(0.5f, 3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(Runtime::Get().scheduler().routineCount(), 0u);

    // Nothing starts on an inactive object.
    a.SetActive(false);
    // Even a zero delay is refused, and the handle comes back already inactive.
    EXPECT_FALSE(onA.Invoke([&] { ++calls; }, 0).active());
    EXPECT_FALSE(onA.StartRoutine(loop()).running());
}

TEST_F(Scheduling, OwnerlessCallsAndRoutinesRunUntilTheyEnd)
{
    int calls = 0;
    int resumes = 0;
    auto twice = [&]() -> Routine
    {
        co_await WaitFrames(1);
        ++resumes;
        co_await WaitFrames(1);
        ++resumes;
    };
    Scheduler& s = Runtime::Get().scheduler();
    // With no owner there is no component whose end could cancel the work, so the call and the
    // routine simply run out.
    s.Schedule(
        nullptr, [&] { ++calls; }, 0.05, false);
    RoutineHandle h = s.Start(nullptr, twice());
    Step(0.1f, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(resumes, 2);
    EXPECT_FALSE(h.running());
}

TEST_F(Scheduling, DisablingABehaviourKeepsItsCallsAndRoutines)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    int calls = 0;
    host.Invoke([&] { ++calls; }, 0.1f);
    // Disabling the component leaves its pending work alone; it is deactivating the object that
    // cancels it.
    host.SetEnabled(false);
    Step(0.2f);
    EXPECT_EQ(calls, 1);
}

// Routines -----------------------------------------------------------------------------------

TEST_F(Scheduling, RoutineWaitsResumeOnTheirOwnClocks)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    bool gate = false;
    auto script = [&]() -> Routine
    {
        log.push_back("start@" + std::to_string(Time::frameCount));
        co_await WaitFrames(2);
        log.push_back("frames@" + std::to_string(Time::frameCount));
        co_await WaitSeconds(0.25f);
        log.push_back("seconds@" + std::to_string(Time::frameCount));
        // Counted from frame 5, two real frames of 0.1 s end this wait in frame 7, although game
        // time is frozen by then.
        co_await WaitRealSeconds(0.2f);
        log.push_back("real@" + std::to_string(Time::frameCount));
        co_await WaitUntil([&] { return gate; });
        log.push_back("until@" + std::to_string(Time::frameCount));
        co_await WaitUntil([] { return true; }); // already true: no wait
        co_await WaitFrames(0);
        log.push_back("end@" + std::to_string(Time::frameCount));
    };
    RoutineHandle h = host.StartRoutine(script()); // frame 0: runs to its first wait at once
    EXPECT_EQ(log, (std::vector<std::string>{"start@0"}));
    Step(0.1f, 2); // frames 1, 2
    EXPECT_EQ(log.back(), "frames@2");
    Step(0.1f, 3); // game 0.3, 0.4, 0.5: 0.25 s after 0.2 is 0.45
    EXPECT_EQ(log.back(), "seconds@5");
    Time::timeScale = 0; // game time stops; real time goes on
    Step(0.1f, 2);
    EXPECT_EQ(log.back(), "real@7");
    Step(0.1f, 3);
    EXPECT_EQ(log.back(), "real@7");
    gate = true;
    Step(0.1f);
    // The gate opens for frame 11, and "until" and "end" are both logged in it, so the satisfied
    // condition and the zero-frame wait do not suspend the routine.
    EXPECT_EQ(log.back(), "end@11");
    EXPECT_FALSE(h.running());
}

TEST_F(Scheduling, ZeroSecondWaitYieldsOneFrame)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    int after = -1;
    auto script = [&]() -> Routine
    {
        // Unlike WaitFrames(0), a wait of zero seconds does suspend: started after frame 1, the
        // routine goes on in frame 2.
        co_await WaitSeconds(0);
        after = Time::frameCount;
    };
    Step();
    host.StartRoutine(script());
    Step();
    EXPECT_EQ(after, 2);
}

// Counts live instances, to prove a stopped routine's frame (and its locals) is freed.
struct Tracked
{
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};

TEST_F(Scheduling, NestedRoutinesRunToCompletionAndStopTogether)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    std::vector<std::string> log;
    // The name is taken by value because coroutine parameters are copied into the frame; a
    // reference to the temporary string would dangle after the first wait.
    auto inner = [&](std::string name, int frames) -> Routine
    {
        Tracked t;
        log.push_back(name + " in");
        co_await WaitFrames(frames);
        log.push_back(name + " out");
    };
    auto outer = [&]() -> Routine
    {
        Tracked t;
        co_await inner("a", 1);
        log.push_back("between@" + std::to_string(Time::frameCount));
        co_await inner("b", 0); // finishes without waiting
        co_await inner("c", 5);
        log.push_back("never");
    };
    RoutineHandle h = host.StartRoutine(outer());
    // StartRoutine runs the outer routine into the first inner one before it returns, so both
    // frames are alive with one Tracked each.
    EXPECT_EQ(Tracked::alive, 2);
    Step();
    // When "a" ends in frame 1 the outer routine goes on in that same frame, passes through "b"
    // without a pause and stops inside "c".
    EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "between@1", "b in", "b out", "c in"}));
    h.Stop();
    EXPECT_FALSE(h.running());
    // Six frames are more than the five that "c" was waiting for, so an inner routine left running
    // would have logged "c out".
    Step(1.0f / 60, 6);
    EXPECT_EQ(log.back(), "c in");
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(Scheduling, ARoutineMayStopItselfOrDeactivateItsObject)
{
    GameObject& go = scene().CreateObject("go");
    Host& host = go.AddComponent<Host>();
    int steps = 0;
    // The handle is assigned when StartRoutine returns. The routine first uses it on its second
    // resume, by which time it is set.
    RoutineHandle self;
    auto stopper = [&]() -> Routine
    {
        for (;;)
        {
            co_await WaitFrames(1);
            if (++steps == 2)
                self.Stop();
        }
    };
    self = host.StartRoutine(stopper());
    auto hider = [&]() -> Routine
    {
        Tracked t;
        co_await WaitFrames(3);
        // The owner goes inactive while its own routine is executing. The code runs on to the next
        // co_await and is never resumed from there, and its locals are freed all the same.
        go.SetActive(false);
        co_await WaitFrames(1);
        ++steps; // never reached
    };
    host.StartRoutine(hider());
    Step(0.001f, 6);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(Runtime::Get().scheduler().routineCount(), 0u);
}

TEST_F(Scheduling, ARoutineThatThrowsIsLoggedAndEnds)
{
    Host& host = scene().CreateObject("host").AddComponent<Host>();
    auto bad = []() -> Routine
    {
        // The wait moves the throw into a later Step, so it is the frame and not StartRoutine that
        // has to deal with the exception.
        co_await WaitFrames(1);
        throw std::runtime_error("broken routine");
    };
    RoutineHandle h = host.StartRoutine(bad());
    Step();
    EXPECT_FALSE(h.running());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken routine"), std::string::npos);
}
} // namespace

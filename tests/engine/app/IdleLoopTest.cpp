// The windowed loop's idle mode, on a clock the test drives: it sleeps while nothing changes (no
// frames stepped or drawn), wakes on input and on a timed call, and keeps drawing while a tween
// runs; time slept counts in full, so a call due after two seconds runs at two seconds.

#include "../render/EngineFixture.h"

#include "engine/app/AppLoop.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using enginetest::EngineTest;

namespace
{
struct IdleLoopTest : EngineTest
{
    void TearDown() override
    {
        engine::AppLoop::SetClock({});
        engine::AppLoop::SetPacer({});
        engine::AppLoop::SetIdleWait({});
        engine::Runtime::Get().RemoveSystem(&m_Input);
        EngineTest::TearDown();
    }
    engine::InputSystem m_Input;
};

TEST_F(IdleLoopTest, SleepsWhileNothingChangesAndWakesOnInputTimedCallsAndTweens)
{
    UseOffscreen(64, 64);
    engine::Runtime::Get().AddSystem(&m_Input);
    auto& box = scene().CreateObject("box");
    box.AddComponent<engine::SpriteRenderer>(engine::Sprite::White());

    double clock = 0;
    engine::AppLoop::SetClock([&] { return clock; });
    engine::AppLoop::SetPacer([&](double target) { clock += target; });

    struct Wait
    {
        int frame;     // frames stepped when the wait began
        double at;     // clock then
        double length; // longest wait the loop asked for
    };
    std::vector<Wait> waits;
    int tweenStartedAt = -1;
    double callAt = -1;
    engine::AppLoop::SetIdleWait(
        [&](double longest)
        {
            waits.push_back({engine::Time::frameCount, clock, longest});
            switch (waits.size())
            {
            case 1: // settled: a touch arrives after a while
                clock += 0.1;
                engine::Input::FingerDown(1, {10, 10});
                return true;
            case 2: // held: the loop draws while the finger is down, so this is after the release
            case 3: // nothing due but the call the release scheduled: sleeping in slices
                clock += longest;
                return false;
            default:
                if (callAt < 0)
                {
                    clock += longest; // sleeping until the call falls due
                    return false;
                }
                engine::Runtime::Get().Quit();
                return true;
            }
        });
    int releaseAt = -1;
    double scheduledAt = -1;
    struct Releaser : engine::Behaviour
    {
        int* releaseAt = nullptr;
        double *clock = nullptr, *scheduledAt = nullptr, *callAt = nullptr;
        int* tweenStartedAt = nullptr;
        engine::GameObject* box = nullptr;
        void Update() override
        {
            if (engine::Input::touchCount() > 0 && *releaseAt < 0)
                *releaseAt = engine::Time::frameCount + 3;
            if (engine::Time::frameCount != *releaseAt)
                return;
            engine::Input::FingerUp(1, {10, 10});
            // Two seconds from now a timed call starts a half-second tween.
            *scheduledAt = *clock;
            Invoke(
                [this]
                {
                    *callAt = *clock;
                    *tweenStartedAt = engine::Time::frameCount;
                    engine::Tween::MoveLocal(*box, {1, 0, 0}, 0.5f);
                },
                2.0f);
        }
    };
    auto& hand = scene().CreateObject("hand").AddComponent<Releaser>();
    hand.releaseAt = &releaseAt;
    hand.clock = &clock;
    hand.scheduledAt = &scheduledAt;
    hand.callAt = &callAt;
    hand.tweenStartedAt = &tweenStartedAt;
    hand.box = &box;

    engine::LoopOptions options;
    options.headless = false;
    engine::AppLoop::Run(options);

    ASSERT_GE(waits.size(), 5u);
    // Settled after the first frames (the start frame and the first look), then asleep.
    EXPECT_LE(waits[0].frame, 3);
    // Woken by the touch: frames while the finger was down, one to see it go, one to see
    // nothing changed; then asleep again until the call falls due.
    EXPECT_GE(waits[1].frame, releaseAt);
    EXPECT_LE(waits[1].frame, releaseAt + 2);
    // While asleep no frame was stepped or drawn, however long the sleep.
    size_t asleep = 1;
    while (asleep + 1 < waits.size() && waits[asleep + 1].frame == waits[1].frame)
        ++asleep;
    EXPECT_GE(asleep, 7u); // two seconds in slices of at most a quarter
    for (size_t i = 1; i <= asleep; ++i)
        EXPECT_LE(waits[i].length, 0.25 + 1e-9);
    // The timed call ran when due: the time asleep counted in full.
    EXPECT_NEAR(callAt - scheduledAt, 2.0, 1.0 / 60 + 1e-6);
    // The tween it started kept the loop drawing for its half second (30 frames at 60 a second)
    // from its start, not skipped over by the sleep; then the loop slept again.
    ASSERT_GE(tweenStartedAt, 0);
    const Wait& afterTween = waits.back();
    EXPECT_GE(afterTween.frame - tweenStartedAt, 30);
    EXPECT_LE(afterTween.frame - tweenStartedAt, 34);
    EXPECT_FLOAT_EQ(box.transform().localPosition.x, 1.0f);
}

TEST_F(IdleLoopTest, AKeyQueuedDuringAFrameIsHandedToTheNextBeforeTheLoopSleeps)
{
    // As an input script presses keys: from a component's update, after the frame's input was
    // read. The loop must not fall asleep with that key still waiting.
    UseOffscreen(64, 64);
    engine::Runtime::Get().AddSystem(&m_Input);
    scene().CreateObject("box").AddComponent<engine::SpriteRenderer>(engine::Sprite::White());
    struct Presser : engine::Behaviour
    {
        int pressAt = 0;
        std::vector<int> seen;
        void Update() override
        {
            if (engine::Input::GetKeyDown(engine::KeyCode::Tab))
                seen.push_back(engine::Time::frameCount);
            if (engine::Time::frameCount == pressAt)
                engine::Input::KeyDown(engine::KeyCode::Tab);
        }
    };
    auto& presser = scene().CreateObject("presser").AddComponent<Presser>();
    double clock = 0;
    engine::AppLoop::SetClock([&] { return clock; });
    engine::AppLoop::SetPacer([&](double target) { clock += target; });
    std::vector<int> waits;
    engine::AppLoop::SetIdleWait(
        [&](double longest)
        {
            waits.push_back(engine::Time::frameCount);
            clock += longest;
            if (waits.size() == 1)
            {
                presser.pressAt = engine::Time::frameCount + 1; // settled: press on the next frame
                return true;
            }
            engine::Runtime::Get().Quit();
            return true;
        });
    engine::LoopOptions options;
    options.headless = false;
    engine::AppLoop::Run(options);
    ASSERT_EQ(waits.size(), 2u);
    ASSERT_EQ(presser.seen.size(), 1u) << "the loop slept with the key queued";
    EXPECT_EQ(presser.seen[0], presser.pressAt + 1);
    EXPECT_GE(waits[1], presser.seen[0]);
}
} // namespace

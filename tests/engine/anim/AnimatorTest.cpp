// Animator states playing keyed clips, triggers with transitions, exit transitions, events, and
// the key curves underneath.
#include <gtest/gtest.h>

#include "../render/EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace
{

// A power of two, so multiples such as 12 / 64 = 0.1875 are exact in binary and the steps land on
// the key times without rounding drift.
constexpr float kDt = 1.0f / 64.0f;

TEST(AnimationCurveTest, HermiteKeysStepsAndWrapModes)
{
    // From 0 to 10 over two seconds the value grows by 5 a second, so 0.5 s gives 2.5.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5);
    EXPECT_EQ(line.Evaluate(-1), 0.0f); // clamped ends
    EXPECT_EQ(line.Evaluate(3), 10.0f);
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_LT(s.Evaluate(0.1f), 0.1f); // flat start
    // A step key holds its value until the next key's time, and that time already belongs to the
    // new value.
    const AnimationCurve steps = AnimationCurve::Steps({{0, 0}, {0.5f, 1}});
    EXPECT_EQ(steps.Evaluate(0.49f), 0.0f);
    EXPECT_EQ(steps.Evaluate(0.5f), 1.0f);
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = WrapMode::Loop;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-5);
    // Looping restarts at 1, so 1.25 reads as 0.25; ping-pong runs back from 1, so the same time
    // reads as 0.75.
    loop.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-5);
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
}

// Builds one guide object with an Arrow child and an animator on a shared controller. Tests that
// need other states give the animator a controller of their own.
class AnimatorTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A guide: hidden idle, four pulses that differ by their delay, ended by "EndPulse".
        controller = std::make_shared<AnimatorController>();
        auto idle = std::make_shared<AnimationClip>("Idle", 0.0f);
        idle->Key("", AnimProperty::Opacity, {{0, 0}});
        // The first state added is the one the animator starts in, as no other call picks a
        // default.
        controller->AddState("Idle", idle);
        for (int i = 0; i < 4; ++i)
        {
            auto pulse = std::make_shared<AnimationClip>("Pulse", 0.5f, true);
            const float d = 0.0625f * static_cast<float>(i);
            // The delay shifts only the rise. Pulse 2 has d = 0.125, so it stays at 0 until 0.125
            // s, reaches 1 at 0.25 s and is back at 0 at 0.5 s. For pulse 0 the first two keys
            // coincide at time 0.
            pulse->Key("", AnimProperty::Opacity, {{0, 0}, {d, 0}, {d + 0.125f, 1}, {0.5f, 0}});
            pulse->Key("", AnimProperty::Scale, {{0, 1}, {0.25f, 1.25f}, {0.5f, 1}});
            controller->AddState("Exit Guide Pulse " + std::to_string(i), pulse);
        }
        auto fade = std::make_shared<AnimationClip>("Fade", 0.125f);
        fade->Key("", AnimProperty::Opacity, {{0, 1}, {0.125f, 0}});
        // This key is addressed to the child by name and switches the whole object, not its
        // colour.
        fade->Key("Arrow", AnimProperty::Active, {{0, 1}, {0.125f, 0}});
        controller->AddState("Fade", fade);
        // No single source state is tied to this transition: the tests take it from different
        // pulses.
        controller->AddTransition("", "EndPulse", "Fade");
        // Needs no trigger: it is taken once the Fade clip has run its 0.125 s.
        controller->AddExitTransition("Fade", "Idle");

        guide = &scene().CreateObject("Guide");
        sprite = &guide->AddComponent<SpriteRenderer>();
        arrow = &guide->CreateChild("Arrow");
        animator = &guide->AddComponent<Animator>(controller);
    }
    std::shared_ptr<AnimatorController> controller;
    // Plain pointers to what the scene and its objects handed out by reference; the fixture does
    // not delete them.
    GameObject* guide = nullptr;
    GameObject* arrow = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateThenNamedStatesWithTheirKeys)
{
    Step(kDt);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(sprite->color.a, 0.0f);

    animator->Play("Exit Guide Pulse 2"); // opacity rises from 0.125 s to 0.25 s
    Step(kDt);                            // shown at its start
    // The step after Play shows time 0, so these twelve ticks land on 0.1875 s, halfway up the
    // rise from 0.125 to 0.25, where opacity is 0.5.
    Step(kDt * 12);                       // 0.1875 s
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4);
    Step(kDt * 4); // 0.25 s: full, and the scale at its peak
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4);
    EXPECT_NEAR(guide->transform().localScale.x, 1.25f, 1e-4);
    Step(kDt * 32); // 0.75 s: looped, same point as 0.25 s
    EXPECT_NEAR(guide->transform().localScale.x, 1.25f, 1e-4);
    // Normalized time keeps counting through loops: 0.75 s of a 0.5 s clip is 1.5, not 0.5.
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4);

    animator->Play("No Such State"); // logged, ignored
    EXPECT_TRUE(animator->IsInState("Exit Guide Pulse 2"));
}

TEST_F(AnimatorTest, TriggerMovesThroughItsTransitionAndTheExitTransitionFollows)
{
    animator->Play("Exit Guide Pulse 0");
    Step(kDt * 16);
    animator->SetTrigger("EndPulse");
    Step(kDt);
    EXPECT_TRUE(animator->IsInState("Fade"));
    EXPECT_FALSE(animator->IsTriggerSet("EndPulse")); // consumed
    // The Active key is still at 1 on the first frame of Fade.
    EXPECT_TRUE(arrow->activeSelf());
    Step(kDt * 8); // the fade ends: the arrow is off and the guide back to idle
    // The last key of Fade must be applied before the state changes. Idle has no key for the
    // arrow, so a skipped end would leave it on.
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, DisabledAnimatorsHoldTheirObjectsAndKeepTriggersPending)
{
    auto stopped = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Spin", 1.0f);
    clip->Key("", AnimProperty::Rotation, {{0, 0}, {1, 90}});
    stopped->AddState("Spin", clip);
    stopped->AddState("Rest", std::make_shared<AnimationClip>("Rest", 0.0f));
    // Only Rest can leave on "Go"; Spin has no way out, which is what keeps the trigger waiting
    // below.
    stopped->AddTransition("Rest", "Go", "Spin");
    animator->controller = stopped;
    // Play follows the change of controller, because Spin exists only in the new one.
    animator->Play("Spin");
    Step(kDt);
    Step(kDt * 16); // a quarter of the clip
    const float angle = guide->transform().localRotation;
    // 16 / 64 is 0.25 s of a one-second turn to 90 degrees, so 22.5.
    EXPECT_NEAR(angle, 22.5f, 1e-3);
    animator->SetEnabled(false);
    Step(kDt * 32);
    // Compared exactly: a disabled animator must not write the angle at all.
    EXPECT_EQ(guide->transform().localRotation, angle);

    // A trigger with no transition from the current state waits for one.
    animator->SetEnabled(true);
    animator->Play("Spin");
    animator->SetTrigger("Go");
    Step(kDt);
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    animator->Play("Rest");
    // One step is enough for the pending trigger to carry Rest into Spin and be used up.
    Step(kDt);
    EXPECT_TRUE(animator->IsInState("Spin"));
    EXPECT_FALSE(animator->IsTriggerSet("Go"));

    // Switched off, pending triggers are dropped and new ones ignored.
    animator->Play("Spin");
    animator->SetTrigger("Go");
    guide->SetActive(false);
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    animator->SetTrigger("Go");
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    guide->SetActive(true);
    animator->Play("Rest");
    // Had either "Go" survived the switch-off, Rest would have moved to Spin within these frames.
    Step(kDt, 3);
    EXPECT_TRUE(animator->IsInState("Rest"));
}

TEST_F(AnimatorTest, AHiddenGuideShownAgainPulsesUntilItIsToldToStop)
{
    // Hide while switched off (the guides start off), then show: the pulse must run.
    guide->SetActive(false);
    // Set on an inactive object, this must be lost; if it were kept, the pulse below would fade at
    // once.
    animator->SetTrigger("EndPulse");
    guide->SetActive(true);
    animator->Play("Exit Guide Pulse 0");
    Step(kDt, 10);
    EXPECT_TRUE(animator->IsInState("Exit Guide Pulse 0"));
    // The same trigger works once the object is active, so the earlier one was dropped and not
    // merely without effect.
    animator->SetTrigger("EndPulse");
    Step(kDt);
    EXPECT_TRUE(animator->IsInState("Fade"));
}

TEST_F(AnimatorTest, ClipEventsRunOncePerPassIncludingLoops)
{
    int calls = 0;
    auto looped = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Beat", 0.25f, true);
    // The event sits mid-clip, so it falls due at 0.125, 0.375, 0.625 and so on, once in each 0.25
    // s pass.
    clip->Event(0.125f, [&](GameObject&) { ++calls; });
    looped->AddState("Beat", clip);
    animator->controller = looped;
    animator->Play("Beat");
    Step(kDt);     // start, time 0
    Step(kDt * 8); // 0.125: first beat
    EXPECT_EQ(calls, 1);
    // The frame runs from 0.125 to 0.625: the beat at its start is not repeated, the one exactly
    // at its end counts, so 0.375 and 0.625 bring the total to 3.
    Step(0.5f); // one long frame crosses two more beats
    EXPECT_EQ(calls, 3);
}

} // namespace

TEST_F(AnimatorTest, AStoppedGameClockHoldsAnAnimatorUnlessItPlaysOnRealTime)
{
    Step(kDt);
    // The scale is shared by everything that runs on game time, so it has to be back at 1 before
    // the test ends.
    Time::timeScale = 0.0f;
    animator->Play("Fade");
    // Twenty ticks are 0.3125 s, more than twice the length of Fade, so a running clock would
    // surely have reached Idle.
    for (int i = 0; i < 20; ++i)
        Step(kDt);
    EXPECT_TRUE(animator->IsInState("Fade"));
    // The same number of ticks now finishes Fade although the time scale is still 0.
    animator->unscaledTime = true;
    for (int i = 0; i < 20; ++i)
        Step(kDt);
    Time::timeScale = 1.0f;
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(arrow->activeSelf());
}

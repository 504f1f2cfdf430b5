// Transitions described as step scripts: the text formats, the order of items within a step,
// steps side by side, real time, stopping only what the sequencer itself started, jumping to
// the end, and playing again.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiTween.h"
#include "presentation/TweenSequencer.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{
// Steps of 1/64 s add up exactly, so item boundaries fall on whole frames.
constexpr float kDt = 1.0f / 64.0f;

// Fixture for the sequencer tests. It gathers logged warnings for comparison and offers helpers
// that build a sequencer, give it targets and move the clock in whole frames.
class TweenSequencerTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The sink captures this fixture, so its subscription is kept in a member and ends with
        // the fixture. Each message arrives as a view and is stored as a string of its own.
        m_Sink = Log::AddSink(
            [this](Log::Level level, std::string_view message)
            {
                if (level == Log::Level::Warning)
                    warnings.emplace_back(message);
            });
    }
    void TearDown() override
    {
        // One test sets the time scale to zero. It goes back to 1 here, and leftover tweens are
        // cancelled before the base class tears down, so neither leaks into the next test.
        Time::timeScale = 1.0f;
        Tween::CancelAll();
        UiFixture::TearDown();
    }

    // A sequencer on an inactive object of its own, so nothing plays until it is switched on.
    TweenSequencer& Sequencer(const char* name = "Intro")
    {
        GameObject& go = canvasObject->CreateChild(name);
        // The object is switched off before the component is added. A test can then fill in the
        // steps first and start them through Play.
        go.SetActive(false);
        TweenSequencer& sequencer = go.AddComponent<TweenSequencer>();
        sequencer.m_Canvas = &RectOf(*canvasObject);
        return sequencer;
    }
    RectTransform& Box(const char* name, glm::vec2 position = {0, 0})
    {
        return RectOf(Element(*canvasObject, name, position, {100, 100}));
    }
    // Switching on plays at the end of that frame; time counts from the next one.
    void Play(TweenSequencer& sequencer)
    {
        sequencer.gameObject().SetActive(true);
        Runtime::Get().Step(kDt);
    }
    void Advance(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame count, since the cast alone would cut off a
        // fraction: 0.4375 s is 28 frames of 1/64 s.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
            Runtime::Get().Step(kDt);
    }

    std::vector<std::string> warnings;

private:
    Subscription m_Sink;
};

// One text to parse and the values the step must hold afterwards. An overshoot or period of 7 in
// the two-piece rows means the parser left that field alone.
struct ParseCase
{
    // "2" picks the parser for speed and ease; the other rows go to the one that also reads
    // overshoot and period.
    const char* action;
    const char* text;
    float speed;
    EaseType ease;
    float overshoot;
    float period;
    const char* warning; // "" when none is expected
};

TEST_F(TweenSequencerTest, SpeedAndEasingTextsFillTheStepOrFallBackWithAWarning)
{
    // A wrong number of pieces resets the values that parser handles, while one bad piece spoils
    // just itself: "0.3s, easeInQuad" gives speed 0 but keeps the ease. Ease names are
    // case-sensitive, so "EaseOutBack" falls back to linear. In the four-piece form an overshoot
    // or period of 0 becomes 0.1.
    const ParseCase cases[] = {
        {"2", "0.3, easeOutBack", 0.3f, EaseType::easeOutBack, 7, 7, ""},
        // Commas, spaces and runs of them all separate the same pieces.
        {"2", " 0.3 ,, easeOutBack ", 0.3f, EaseType::easeOutBack, 7, 7, ""},
        {"2", "0.3", 0.0f, EaseType::linear, 7, 7,
         "Number of entries != 2 in SetSpeedAndEase\nSetting Default values."},
        {"2", "0.3, EaseOutBack", 0.3f, EaseType::linear, 7, 7, "EaseType is not valid\nSetting to linear."},
        {"2", "0.3s, easeInQuad", 0.0f, EaseType::easeInQuad, 7, 7,
         "Value is not a number.\nSetting to zero"},
        {"2", "nan easeInQuad", 0.0f, EaseType::easeInQuad, 7, 7, "Value is not a number.\nSetting to zero"},
        {"4", "0.5, easeOutElastic, 0, 0", 0.5f, EaseType::easeOutElastic, 0.1f, 0.1f, ""},
        {"4", "0.5 easeOutElastic 2 0.45", 0.5f, EaseType::easeOutElastic, 2.0f, 0.45f, ""},
        {"4", "0.5, easeOutElastic", 0.0f, EaseType::linear, 1.0f, 0.3f,
         "Number of entries != 4 in SetSpeedEaseOvershootAndPeriod\nSetting Default values."},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " \"" + c.text + "\"");
        // The sequencer stays inactive here. Its setters are called directly and write into the
        // step that was just added.
        TweenSequencer& sequencer = Sequencer();
        Sequence& step = sequencer.AddStep("step", nullptr);
        // Seven is neither a default nor a parsed value in the table, so any write to these two
        // fields would show.
        step.m_Overshoot = 7;
        step.m_Period = 7;
        warnings.clear();
        if (std::string(c.action) == "2")
            sequencer.SetSpeedAndEase(c.text);
        else
            sequencer.SetSpeedEaseOvershootAndPeriod(c.text);
        EXPECT_FLOAT_EQ(step.m_Speed, c.speed);
        EXPECT_EQ(step.m_EaseType, c.ease);
        EXPECT_FLOAT_EQ(step.m_Overshoot, c.overshoot);
        EXPECT_FLOAT_EQ(step.m_Period, c.period);
        // A row with a warning expects exactly that one message, line break included.
        if (*c.warning)
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(warnings.empty());
    }

    // The single setters: a small overshoot means the plain curve (1), a small period 0.1, and
    // an ease value outside the table is linear.
    TweenSequencer& sequencer = Sequencer();
    Sequence& step = sequencer.AddStep("step", nullptr);
    // Zero gives 1 here, unlike the four-piece text above, where an overshoot of zero became 0.1.
    sequencer.SetOvershoot(0.0f);
    sequencer.SetPeriod(0.0f);
    EXPECT_FLOAT_EQ(step.m_Overshoot, 1.0f);
    EXPECT_FLOAT_EQ(step.m_Period, 0.1f);
    sequencer.SetEaseType(27);
    EXPECT_EQ(step.m_EaseType, EaseType::easeOutBack);
    sequencer.SetEaseType(99);
    EXPECT_EQ(step.m_EaseType, EaseType::linear);
}

TEST_F(TweenSequencerTest, ItemsOfAStepFollowEachOtherWhileStepsRunSideBySide)
{
    RectTransform& a = Box("A");
    RectTransform& c = Box("C");
    // B is no step's target. It is merely switched on by the first script, so its active flag
    // shows when that item is reached.
    GameObject& b = Element(*canvasObject, "B", {0, 0}, {10, 10});
    b.SetActive(false);

    TweenSequencer& sequencer = Sequencer();
    Sequence& first = sequencer.AddStep("A moves, then B shows", &a);
    // The move fills 0 to 0.25 s and the delay runs to 0.75 s, where B is switched on. The speed
    // set by the first item is the duration of the move.
    first.m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.25, linear"); },
        [](TweenSequencer& t) { t.MoveLocalXY("0, 100"); },
        [](TweenSequencer& t) { t.SetDelay(0.5f); },
        [&](TweenSequencer& t) { t.EnableObject(&b); },
    };
    Sequence& second = sequencer.AddStep("C grows", &c);
    // This step lasts 0.5 s from the same start, so it finishes while the first one is still in
    // its delay.
    second.m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.5 linear"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("2, 3"); },
    };
    int completed = 0;
    Subscription done = sequencer.onComplete.Subscribe([&] { ++completed; });

    Play(sequencer);
    Advance(0.125f);
    // After 0.125 s the move is half done, 50 of 100. The scale is a quarter through its 0.5 s, so
    // x is 1 + (2 - 1) * 0.25 = 1.25.
    EXPECT_NEAR(a.anchoredPosition().y, 50.0f, 0.01f);
    EXPECT_NEAR(c.transform().localScale.x, 1.25f, 0.01f) << "the second step plays alongside the first";
    Advance(0.125f);
    EXPECT_FLOAT_EQ(a.anchoredPosition().y, 100.0f);
    Advance(0.4375f); // 0.6875 s
    EXPECT_FALSE(b.activeSelf()) << "the switch waits for the move and the delay";
    // The script gives x and y alone; z stays at 1.
    EXPECT_EQ(c.transform().localScale, glm::vec3(2, 3, 1));
    EXPECT_EQ(completed, 0) << "the play ends with its longest step";
    Advance(0.0625f); // 0.75 s
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequencer.isPlaying());
}

TEST_F(TweenSequencerTest, PlaysOnRealTimeAndMovesOntoAnotherRectanglesCentre)
{
    RectTransform& a = Box("A", {-300, -200});
    GameObject& holder = Element(*canvasObject, "Holder", {200, 400}, {400, 400});
    GameObject& slot = holder.CreateChild("Slot");
    // The slot has a different parent, anchor and size from A, so copying its anchored position
    // would land A in the wrong place. The check below therefore compares centres in world space.
    RectOf(slot).Place({0, 0}, {0.5f, 0.5f}, {50, 60}, {80, 80}); // lower-left area of the holder

    TweenSequencer& sequencer = Sequencer();
    sequencer.AddStep("A flies into the slot", &a).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.5, easeInOutCubic"); },
        [&](TweenSequencer& t) { t.MoveToAnchor(&RectOf(slot)); },
    };
    // With the time scale at zero, a tween on scaled time would never advance, so arriving at the
    // slot proves the sequencer runs on real time.
    Time::timeScale = 0.0f; // a paused game
    Play(sequencer);
    Advance(0.5f);
    Refresh();
    const Rect target = RectOf(slot).WorldRect();
    const Rect moved = a.WorldRect();
    EXPECT_NEAR(moved.x + moved.width / 2, target.x + target.width / 2, 0.01f);
    EXPECT_NEAR(moved.y + moved.height / 2, target.y + target.height / 2, 0.01f);
}

TEST_F(TweenSequencerTest, StoppingHaltsOnlyItsOwnTweensAndPlayingAgainStartsFromThere)
{
    RectTransform& a = Box("A");
    TweenSequencer& sequencer = Sequencer();
    sequencer.AddStep("A rises", &a).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("1, linear"); },
        [](TweenSequencer& t) { t.MoveLocalXY("0, 100"); },
    };
    int completed = 0;
    Subscription done = sequencer.onComplete.Subscribe([&] { ++completed; });

    // The pulse starts after the frame that Play steps, so it and the sequencer's move both count
    // from the next frame.
    Play(sequencer);
    // A pulse that someone else runs on the same object.
    TweenHandle pulse = Tween::Scale(a.gameObject(), {2, 2, 1}, 1.0f).SetUseRealTime(true);
    Advance(0.5f);
    // Switching the object off is what stops the play. Half of the one-second rise is done, which
    // leaves A at 50.
    sequencer.gameObject().SetActive(false);
    const float stopped = a.anchoredPosition().y;
    EXPECT_NEAR(stopped, 50.0f, 0.01f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(a.anchoredPosition().y, stopped) << "stopped where it was";
    EXPECT_TRUE(pulse.active()) << "a tween the sequencer did not start goes on";
    // The pulse has run 0.5 + 0.25 s of its one second, so the scale is 1 + 0.75 = 1.75.
    EXPECT_NEAR(a.transform().localScale.x, 1.75f, 0.01f);

    // Playing again rebuilds the script from where the object is: 50 -> 100 over 1 s. Were the
    // first play still running, the object would arrive early.
    Play(sequencer);
    Advance(0.5f);
    // Half of the way from 50 to 100 is 75. A script still based on the old start at 0 would give
    // 50.
    EXPECT_NEAR(a.anchoredPosition().y, 75.0f, 0.01f);
    EXPECT_EQ(completed, 0) << "a stopped play never reports its end";
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a.anchoredPosition().y, 100.0f);
    // Of the two plays, the second alone reached its end, hence a single report.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequencerTest, CompleteJumpsEveryStepToItsEndOnce)
{
    RectTransform& a = Box("A");
    GameObject& panel = Element(*canvasObject, "Panel", {0, 0}, {200, 200});
    // SetAlpha needs a canvas group on its target, so the panel gets one, while the glow is an
    // image whose own colour is faded.
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Image& glow = Panel(*canvasObject, "Glow", {0, 0}, {50, 50});
    GameObject& b = Element(*canvasObject, "B", {0, 0}, {10, 10});

    TweenSequencer& sequencer = Sequencer();
    // Left to run, the move and the shrink take 0.5 s each and the delay 2 s, so B would be hidden
    // at 3 s.
    sequencer.AddStep("A rises and shrinks, then B hides", &a).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.5, easeOutBack"); },
        [](TweenSequencer& t) { t.MoveLocalXY("0, 100"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("0.5, 0.5"); },
        [](TweenSequencer& t) { t.SetDelay(2.0f); },
        [&](TweenSequencer& t) { t.DisableObject(&b); },
    };
    // The target changes halfway through this step. The fade to 0.25 applies to the panel's group,
    // and the image fade after it applies to the glow.
    sequencer.AddStep("panel fades", &RectOf(panel)).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeed(3.0f); },
        [](TweenSequencer& t) { t.SetAlpha(0.25f); },
        [&](TweenSequencer& t) { t.SetObjectToMove(&RectOf(glow.gameObject())); },
        [](TweenSequencer& t) { t.SetImageAlpha(0.0f); },
    };
    int completed = 0;
    Subscription done = sequencer.onComplete.Subscribe([&] { ++completed; });

    Play(sequencer);
    Advance(0.25f);
    // At 0.25 s the first move is still under way and the later items have not begun. Complete
    // must apply the end values of those as well, and hide B despite the delay.
    sequencer.Complete();
    EXPECT_EQ(a.anchoredPosition(), glm::vec2(0, 100));
    EXPECT_EQ(a.transform().localScale, glm::vec3(0.5f, 0.5f, 1));
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(glow.color.a, 0.0f);
    EXPECT_EQ(completed, 1);
    // This passes the 3 s at which the first step would have ended by itself, so a tween left
    // behind or a second report would show.
    Advance(3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a.anchoredPosition(), glm::vec2(0, 100));
}

TEST_F(TweenSequencerTest, ABrokenStepIsSkippedWithAWarningAndTheOthersPlay)
{
    RectTransform& a = Box("A");
    RectTransform& bare = Box("Bare"); // no canvas group to fade
    TweenSequencer& sequencer = Sequencer();
    // With no target this step gives one warning, and its move has nothing to act on.
    sequencer.AddStep("no object yet", nullptr).m_SequenceEvent = {
        [](TweenSequencer& t) { t.MoveLocalXY("5, 5"); },
    };
    // The fade that cannot run does not end the step: the move after it still plays, and its
    // one-number text sends the object to (0, 0).
    sequencer.AddStep("fade without a group, then move", &bare).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.25, linear"); },
        [](TweenSequencer& t) { t.SetAlpha(0.0f); },
        [](TweenSequencer& t) { t.MoveLocalXY("1.2"); },
    };
    sequencer.AddStep("A moves, then a scale with one number", &a).m_SequenceEvent = {
        [](TweenSequencer& t) { t.SetSpeedAndEase("0.25, linear"); },
        [](TweenSequencer& t) { t.MoveLocalXY("0, 40"); },
        [](TweenSequencer& t) { t.ScaleLocalXY("1.2"); },
    };
    // Both start values differ from the defaults (0, 0) and (1, 1, 1), so the fallbacks are
    // visible as changes.
    bare.SetAnchoredPosition({30, 30});
    a.transform().localScale = {2, 2, 1};
    Play(sequencer);
    Advance(0.5f);
    EXPECT_EQ(a.anchoredPosition(), glm::vec2(0, 40));
    EXPECT_EQ(a.transform().localScale, glm::vec3(1, 1, 1))
        << "a malformed scale goes to the default (1, 1, 1)";
    EXPECT_EQ(bare.anchoredPosition(), glm::vec2(0, 0)) << "a malformed move goes to the default (0, 0)";
    // One warning each for the missing target, the missing group and the two malformed texts, in
    // the order of the steps.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("no object to animate"), std::string::npos);
    EXPECT_NE(warnings[1].find("no canvas group"), std::string::npos);
    // Both malformed texts name MoveLocal, the scale's too.
    EXPECT_EQ(warnings[2], "Number of entries != 2 in MoveLocal\nSetting Default values.");
    EXPECT_EQ(warnings[3], warnings[2]);
}
} // namespace

// Step scripts hold numbers as text: plain decimals are read, anything else is zero (with a
// warning), whichever C++ library the build has.
TEST(TweenSequencerNumbers, PlainDecimalsAreReadAndAnythingElseIsZero)
{
    // Library parsers disagree on several of these: strtof takes leading spaces, hex, "inf" and
    // "nan", while from_chars refuses a leading plus. A number followed by other characters counts
    // as no number, and 1e999, too large for a float, gives zero instead of infinity.
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},  {"+2", 2.0f},    {"-0.25", -0.25f}, {".5", 0.5f}, {"5.", 5.0f},   {"1e3", 1000.0f},
        {"2E-1", 0.2f}, {"", 0.0f},      {" 1", 0.0f},      {"1 ", 0.0f}, {"0x10", 0.0f}, {"inf", 0.0f},
        {"nan", 0.0f},  {"1e999", 0.0f}, {"1.2.3", 0.0f},   {"-", 0.0f},  {"e5", 0.0f},   {"1e", 0.0f},
    };
    // ParseNumber is static, so this test needs neither a scene nor a sequencer.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(TweenSequencer::ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

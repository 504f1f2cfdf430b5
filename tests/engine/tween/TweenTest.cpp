// Tweens and sequences driven by the frame loop: timing, easing, loops, real time, callbacks,
// ordering inside sequences and cancelling by target.
#include <gtest/gtest.h>

#include "../render/EngineFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace
{

// Steps of 1/64 s are exact in binary, so sums of them hit item boundaries exactly.
constexpr float kDt = 1.0f / 64.0f;

class TweenTest : public enginetest::EngineTest
{
protected:
    void TearDown() override
    {
        Tween::CancelAll();
        EngineTest::TearDown();
    }
    GameObject& Obj(const char* name = "obj") { return scene().CreateObject(name); }
};

TEST_F(TweenTest, MoveLocalEasesToItsTargetOnceAndCompletes)
{
    auto& go = Obj();
    go.transform().localPosition = {0, 0, -1};
    int completed = 0;
    Tween::MoveLocal(go, {4, 0, -1}, 0.125f).SetEase(EaseType::easeInQuad).OnComplete([&] { ++completed; });
    Step(kDt * 4); // half way in time, a quarter of the way with easeInQuad
    EXPECT_NEAR(go.transform().localPosition.x, 1.0f, 1e-4);
    EXPECT_TRUE(Tween::IsTweening(go));
    Step(kDt * 4);
    EXPECT_EQ(go.transform().localPosition, glm::vec3(4, 0, -1));
    Step(kDt * 4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds)
{
    auto& go = Obj();
    Tween::Scale(go, {3, 3, 1}, 0.25f).SetDelay(0.25f);
    go.transform().localScale = {1, 1, 1};
    Step(kDt * 8);                         // 0.125: still waiting
    go.transform().localScale = {2, 2, 1}; // moved meanwhile: the tween starts from here
    Step(kDt * 8);                         // 0.25: starts now
    Step(kDt * 8);                         // half way
    EXPECT_NEAR(go.transform().localScale.x, 2.5f, 1e-4);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthCountedOrEndless)
{
    auto& a = Obj("a");
    auto& b = Obj("b");
    auto& c = Obj("c");
    int doneA = 0, doneB = 0;
    Tween::MoveLocal(a, {1, 0, 0}, 0.25f).SetLoops(3).OnComplete([&] { ++doneA; });
    Tween::MoveLocal(b, {1, 0, 0}, 0.25f).SetLoops(2, LoopType::PingPong).OnComplete([&] { ++doneB; });
    auto endless = Tween::MoveLocal(c, {1, 0, 0}, 0.25f).SetLoops(-1, LoopType::PingPong);
    Step(kDt * 24); // 0.375: a in its second play at half, b on its way back at half
    EXPECT_NEAR(a.transform().localPosition.x, 0.5f, 1e-4);
    EXPECT_NEAR(b.transform().localPosition.x, 0.5f, 1e-4);
    Step(kDt * 8); // 0.5: b is home and done; a restarts its third play
    EXPECT_EQ(b.transform().localPosition.x, 0.0f);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneA, 0);
    Step(kDt * 16); // 0.75: a done at its end
    EXPECT_EQ(a.transform().localPosition.x, 1.0f);
    EXPECT_EQ(doneA, 1);
    Step(1.0f, 10);
    EXPECT_TRUE(endless.active());
    EXPECT_EQ(endless.totalLength(), -1.0f);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale)
{
    auto& game = Obj("game");
    auto& real = Obj("real");
    Tween::MoveLocal(game, {1, 0, 0}, 0.5f);
    Tween::MoveLocal(real, {1, 0, 0}, 0.5f).SetUseRealTime();
    Time::timeScale = 0.0f;
    Step(kDt * 16);
    EXPECT_EQ(game.transform().localPosition.x, 0.0f);
    EXPECT_NEAR(real.transform().localPosition.x, 0.5f, 1e-4);
    Time::timeScale = 1.0f;
}

TEST_F(TweenTest, SequencePlaysItemsInOrderWithItsRunningDelay)
{
    // Move A during the first 0.2 s, wait 0.5 s, then switch B on: B comes on at 0.7 s.
    auto& a = Obj("A");
    auto& b = Obj("B");
    b.SetActive(false);
    auto seq = Tween::MakeSequence(&a);
    seq.SetUseRealTime();
    seq.Append(Tween::MoveLocal(a, {0, 100, 0}, 0.2f).SetEase(EaseType::linear));
    seq.AddDelay(0.5f);
    seq.AppendCallback([&] { b.SetActive(true); });
    EXPECT_FLOAT_EQ(seq.totalDelay(), 0.7f);

    Time::timeScale = 0.0f; // real time: unaffected
    Step(kDt, 6);           // 0.09375 s
    EXPECT_NEAR(a.transform().localPosition.y, 100 * 0.09375f / 0.2f, 1e-3);
    Step(kDt, 7); // 0.203 s: the move is over
    EXPECT_EQ(a.transform().localPosition.y, 100.0f);
    Step(kDt, 31); // 0.6875 s
    EXPECT_FALSE(b.activeSelf());
    Step(kDt); // 0.703 s
    EXPECT_TRUE(b.activeSelf());
    Time::timeScale = 1.0f;
    Step(kDt);
    EXPECT_FALSE(seq.active());
}

TEST_F(TweenTest, ItemsDueInTheSameFrameRunInTheOrderAppended)
{
    auto& a = Obj();
    std::vector<std::string> order;
    auto seq = Tween::MakeSequence();
    seq.Append(Tween::Value(&a, 0, 1, 0.1f, [](float) {}).OnComplete([&] { order.push_back("move done"); }));
    seq.AppendCallback([&] { order.push_back("first"); });
    seq.AppendCallback([&] { order.push_back("second"); });
    seq.Insert(0.0f, Tween::DelayedCall(&a, 0.05f, [&] { order.push_back("inserted"); }));
    Step(1.0f); // one long frame crosses every item
    EXPECT_EQ(order, (std::vector<std::string>{"move done", "first", "second", "inserted"}));
}

TEST_F(TweenTest, CompletingASequenceFinishesItsItemsInTimeOrderOnce)
{
    auto& a = Obj();
    std::vector<std::string> order;
    int completed = 0;
    auto seq = Tween::MakeSequence();
    seq.Append(Tween::MoveLocal(a, {0, 100, 0}, 0.5f));
    seq.Append(Tween::MoveLocal(a, {40, 100, 0}, 0.5f));
    seq.AppendCallback([&] { order.push_back("at 1 s"); });
    seq.InsertCallback(0.25f, [&] { order.push_back("at 0.25 s"); });
    seq.OnComplete([&] { ++completed; });
    Step(kDt, 4);
    seq.Complete();
    EXPECT_EQ(a.transform().localPosition, glm::vec3(40, 100, 0)) << "the later move has the last word";
    EXPECT_EQ(order, (std::vector<std::string>{"at 0.25 s", "at 1 s"}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.active());
    seq.Complete();
    Step(kDt, 80);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CancelByTargetStopsItsTweensWhereTheyAreAndLeavesOthers)
{
    auto& a = Obj("a");
    auto& other = Obj("other");
    bool callbackRan = false;
    Tween::MoveLocal(a, {1, 0, 0}, 0.5f);
    auto seq = Tween::MakeSequence();
    seq.Append(Tween::Scale(a, {2, 2, 2}, 0.5f)).AppendCallback([&] { callbackRan = true; });
    Tween::MoveLocal(other, {1, 0, 0}, 0.5f);
    Step(kDt * 16);
    EXPECT_EQ(Tween::Cancel(a), 2);
    const glm::vec3 where = a.transform().localPosition;
    Step(kDt * 32);
    EXPECT_EQ(a.transform().localPosition, where);
    EXPECT_NEAR(a.transform().localScale.x, 1.5f, 1e-4);
    EXPECT_EQ(other.transform().localPosition.x, 1.0f);
    EXPECT_TRUE(callbackRan); // the sequence itself was not a's; its later items go on
}

TEST_F(TweenTest, TweensOfDestroyedObjectsStopAndOpacityTweensReachTheirRenderer)
{
    auto& go = Obj();
    auto& sr = go.AddComponent<SpriteRenderer>();
    bool completed = false;
    Tween::Alpha(sr, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    Step(kDt * 16);
    EXPECT_NEAR(sr.color.a, 0.5f, 1e-4);
    Destroy(go);
    Step(kDt * 32);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::activeCount(), 0);
}

TEST_F(TweenTest, PunchAndShakeComeBackToWhereTheyBegan)
{
    for (EaseType type : {EaseType::punch, EaseType::easeShake})
    {
        auto& go = Obj();
        go.transform().localScale = {1, 1, 1};
        float furthest = 0;
        Tween::Scale(go, {1.3f, 1.3f, 1}, 0.5f)
            .SetEase(type)
            .OnUpdate([&](float)
                      { furthest = std::max(furthest, std::fabs(go.transform().localScale.x - 1)); });
        Step(kDt, 40);
        EXPECT_GT(furthest, 0.1f);
        EXPECT_NEAR(go.transform().localScale.x, 1.0f, 1e-5);
    }
}

} // namespace

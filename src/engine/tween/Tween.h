#pragma once
// Tweens: a value driven from where it is to a target over a duration with an easing curve.
//
//   Tween::MoveLocal(go, {1, 2, 0}, 0.15f).SetEase(EaseType::easeInQuad).OnComplete([] { ... });
//   Tween::To<float>(go, getter, setter, 1.0f, 0.4f)      // any float / vec2 / vec3 / vec4 property
//   auto seq = Tween::MakeSequence(&go);                  // items play one after another
//   seq.Append(Tween::MoveLocal(go, {0, 100, 0}, 0.2f)).AddDelay(0.5f).AppendCallback([] {...});
//   Tween::Cancel(go);                                    // every tween (and sequence) of go
//
// Timing: a tween starts counting in the frame it is made (tweens advance after Update, in
// the tween system's PostUpdate), waits its delay, then captures its start value ("from") and
// plays. Game time by default (Time::deltaTime, frozen at time scale 0); SetUseRealTime plays
// on unscaled real time. Loops: a count of plays (-1 endless), restarting or back and forth.
// At the end the exact end value is set and OnComplete runs once. A tween whose target object
// is destroyed stops silently.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Color.h"
#include "engine/tween/Ease.h"

namespace engine
{

class GameObject;
class Object;
class SpriteRenderer;
class TextRenderer;

enum class LoopType
{
    Restart,
    PingPong
};

namespace detail
{
struct TweenCore;
struct SequenceCore;
} // namespace detail

// Handle of one tween; cheap to copy. Setters return the handle for chaining; they take effect
// when set before the tween starts (the same frame it was made, usually).
class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : m_Core(std::move(core)) {}

    TweenHandle& SetEase(EaseType ease);
    TweenHandle& SetEase(const AnimationCurve& curve); // the `animationCurve` easing
    TweenHandle& SetOvershoot(float overshoot);
    TweenHandle& SetPeriod(float period);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int plays, LoopType type = LoopType::Restart); // -1: endless
    TweenHandle& SetUseRealTime(bool realTime = true);
    TweenHandle& SetFrom(const glm::vec4& from); // instead of the value at start
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void(float progress)> fn);
    TweenHandle& OnComplete(std::function<void()> fn);

    // Stops where it is; with `complete`, jumps to the end value and runs OnComplete first.
    void Cancel(bool complete = false);
    bool active() const; // not finished and not cancelled
    float duration() const;
    float delay() const;
    // Whole length: delay plus every play; -1 when endless.
    float totalLength() const;
    explicit operator bool() const { return m_Core != nullptr; }

    const std::shared_ptr<detail::TweenCore>& core() const { return m_Core; }

private:
    std::shared_ptr<detail::TweenCore> m_Core;
};

// Items that play one after another on one clock: tweens and callbacks are appended at the
// running total delay, which each tween extends by its length and AddDelay extends by hand.
class SequenceHandle
{
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<detail::SequenceCore> core) : m_Core(std::move(core)) {}

    SequenceHandle& Append(TweenHandle tween);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& AddDelay(float seconds);
    SequenceHandle& Insert(float atTime, TweenHandle tween); // leaves the running total alone
    SequenceHandle& InsertCallback(float atTime, std::function<void()> fn);
    SequenceHandle& SetUseRealTime(bool realTime = true);
    SequenceHandle& OnComplete(std::function<void()> fn);

    float totalDelay() const;
    void Cancel();
    // Jumps to the end: the items not yet finished are finished in their order in time (each
    // tween set to its end value, each callback run), then OnComplete runs. Endless tweens are
    // stopped where they are.
    void Complete();
    bool active() const;
    explicit operator bool() const { return m_Core != nullptr; }

private:
    std::shared_ptr<detail::SequenceCore> m_Core;
};

class Tween
{
public:
    // Transform tweens (world position, local position, local scale, local rotation in degrees).
    static TweenHandle Move(GameObject& target, glm::vec3 to, float duration);
    static TweenHandle MoveLocal(GameObject& target, glm::vec3 to, float duration);
    static TweenHandle Scale(GameObject& target, glm::vec3 to, float duration);
    static TweenHandle Rotate(GameObject& target, float degrees, float duration);
    // Opacity and colour of world sprites and texts.
    static TweenHandle Alpha(SpriteRenderer& target, float to, float duration);
    static TweenHandle Alpha(TextRenderer& target, float to, float duration);
    static TweenHandle ColorTo(SpriteRenderer& target, Color to, float duration);
    // A plain float from `from` to `to`, handed to `set` each frame.
    static TweenHandle Value(GameObject* target, float from, float to, float duration,
                             std::function<void(float)> set);
    // Any property. `target` (may be null) owns the property: the tween stops when it dies and
    // Cancel(target) finds it. T is float, glm::vec2, glm::vec3 or glm::vec4.
    template <class T>
    static TweenHandle To(GameObject* target, std::function<T()> get, std::function<void(T)> set, T to,
                          float duration);
    // Runs `fn` after `seconds` (a tween with nothing to drive).
    static TweenHandle DelayedCall(GameObject* target, float seconds, std::function<void()> fn);

    static SequenceHandle MakeSequence(GameObject* target = nullptr);

    // Cancels every tween of `target`, inside sequences too, and every sequence made for it.
    // Returns how many tweens and sequences were cancelled.
    static int Cancel(const GameObject& target, bool complete = false);
    static bool IsTweening(const GameObject& target);
    static void CancelAll();
    static int activeCount();

    // Advances everything by these deltas (the tween system calls this each frame).
    static void Update(float gameDelta, float realDelta);

private:
    static TweenHandle Make(GameObject* target, std::function<glm::vec4()> get,
                            std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration);
};

template <>
TweenHandle Tween::To<float>(GameObject*, std::function<float()>, std::function<void(float)>, float, float);
template <>
TweenHandle Tween::To<glm::vec2>(GameObject*, std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                 glm::vec2, float);
template <>
TweenHandle Tween::To<glm::vec3>(GameObject*, std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                 glm::vec3, float);
template <>
TweenHandle Tween::To<glm::vec4>(GameObject*, std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                 glm::vec4, float);

} // namespace engine

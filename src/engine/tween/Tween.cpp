/*
 * Animates values over time. Factories wrap a property's getter and setter in a shared core, and
 * handles edit that same core, so settings can be chained after creation. Values travel as
 * four-component vectors, which lets one code path serve floats, vectors and colours. A registry
 * holds the running tweens and sequences; a system registered on first use calls Tween::Update,
 * which advances each clock and moves the tween to an absolute time. A tween put in a sequence
 * leaves the registry and follows the sequence's clock. Ended entries are only flagged while
 * callbacks run and are swept out afterwards.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"

namespace engine
{
namespace detail
{

// State of one tween, shared by the registry or a sequence item and by any handles. It ends either
// as done, which runs onComplete, or as cancelled, which does not.
struct TweenCore
{
    // Only compared by address to find an object's tweens, never dereferenced; targetAlive tells
    // whether the object still exists.
    const GameObject* target = nullptr;
    std::weak_ptr<void> targetAlive;
    // Needed because an empty weak_ptr also counts as expired: without this flag a tween with no
    // target would look like one whose target is gone.
    bool hasTarget = false;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    glm::vec4 from{0.0f}, to{0.0f};
    bool fromSet = false;
    float duration = 0.0f;
    float delay = 0.0f;
    EaseType ease = EaseType::linear;
    EaseParams params;
    // The tween's own copy of the curve. Apply puts its address into a copy of params, so
    // params.curve itself is not used.
    std::shared_ptr<AnimationCurve> curve;
    // Negative means endless.
    int plays = 1;
    LoopType loop = LoopType::Restart;
    bool realTime = false;
    std::function<void()> onStart, onComplete;
    std::function<void(float)> onUpdate;

    float elapsed = 0.0f; // own clock when not in a sequence
    bool inSequence = false;
    bool started = false;
    bool done = false;
    bool cancelled = false;

    bool TargetGone() const { return hasTarget && targetAlive.expired(); }
    bool finished() const { return done || cancelled; }

    // The delay counts once, not per play: delay 0.5, duration 2 and 3 plays give 6.5. Endless
    // tweens return -1, which callers must not add up as a time.
    float length() const
    {
        if (plays < 0)
            return -1.0f;
        return delay + duration * static_cast<float>(std::max(1, plays));
    }

    // Takes linear progress and eases it here. The factor may go below 0 or above 1, in which case
    // the value runs past from or to.
    void Apply(float progress)
    {
        if (!set)
            return;
        EaseParams p = params;
        p.curve = curve.get();
        const float k = Ease(ease, progress, p);
        set(from + (to - from) * k);
    }

    void Finish()
    {
        // Set before the callback, so code in onComplete already sees the tween as inactive and
        // cancelling it there does nothing.
        done = true;
        if (onComplete)
            onComplete();
    }

    // Moves to time t, counted from the tween's creation (or its place in a sequence).
    void Goto(float t)
    {
        // Expects an absolute time, so a long frame needs no splitting into steps.
        if (finished())
            return;
        if (TargetGone())
        {
            cancelled = true;
            return;
        }
        if (t < delay)
            return;
        // The start value is read once the delay is over, not at creation, so the tween begins
        // from wherever the property is by then.
        if (!started)
        {
            started = true;
            if (!fromSet && get)
                from = get();
            if (onStart)
                onStart();
            // onStart may have cancelled or completed this tween or destroyed its target; going on
            // would call the setter after the end.
            if (finished() || TargetGone())
                return;
        }
        const float local = t - delay;
        // Handled apart because the division below needs a positive duration. Loops are ignored
        // here: even an endless tween finishes at once. DelayedCall relies on this branch.
        if (duration <= 0.0f)
        {
            Apply(1.0f);
            if (onUpdate)
                onUpdate(1.0f);
            Finish();
            return;
        }
        // Tested against the total length before splitting into cycles, so a step past the end
        // lands on the end value instead of wrapping into another play.
        if (plays >= 0 && local >= duration * static_cast<float>(std::max(1, plays)))
        {
            const int n = std::max(1, plays);
            // Back and forth an even number of times ends at the start.
            const float endProgress = (loop == LoopType::PingPong && n % 2 == 0) ? 0.0f : 1.0f;
            Apply(endProgress);
            if (onUpdate)
                onUpdate(endProgress);
            Finish();
            return;
        }
        // With duration 2 and local 5, cycles is 2.5, so this is play 2 at progress 0.5.
        const float cycles = local / duration;
        const int index = static_cast<int>(std::floor(cycles));
        float progress = cycles - static_cast<float>(index);
        // Odd plays run backwards: cycles 1.75 gives 0.75, turned into 0.25. Flipping before
        // easing makes the way back retrace the same curve.
        if (loop == LoopType::PingPong && index % 2 == 1)
            progress = 1.0f - progress;
        Apply(progress);
        // Receives the progress before easing, unlike the setter.
        if (onUpdate)
            onUpdate(progress);
    }
};

// A timeline of tweens and callbacks, each with its own start time, driven by a single clock.
struct SequenceCore
{
    struct Item
    {
        float start = 0.0f;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    const GameObject* target = nullptr;
    std::weak_ptr<void> targetAlive;
    bool hasTarget = false;
    std::vector<Item> items;
    // Where the next appended item starts, and also the least length of the sequence.
    float running = 0.0f;
    float elapsed = 0.0f;
    bool realTime = false;
    bool done = false;
    bool cancelled = false;
    std::function<void()> onComplete;

    bool finished() const { return done || cancelled; }

    void Advance(float dt)
    {
        if (finished())
            return;
        if (hasTarget && targetAlive.expired())
        {
            cancelled = true;
            return;
        }
        elapsed += dt;
        bool allDone = true;
        // Items in the order they were added: at equal times the earlier one goes first.
        for (size_t i = 0; i < items.size(); ++i)
        {
            Item& item = items[i];
            if (elapsed < item.start)
            {
                allDone = false;
                continue;
            }
            if (item.tween)
            {
                // The tween gets its own local time: started at 1, it receives 0.3 when the
                // sequence is at 1.3. One that has ended returns at once, and one whose target
                // died counts as finished, so it does not hold up the sequence.
                item.tween->Goto(elapsed - item.start);
                if (!item.tween->finished())
                    allDone = false;
            }
            else if (!item.fired)
            {
                // Marked before the call, so a callback that completes the sequence does not run
                // itself again.
                item.fired = true;
                if (item.callback)
                    item.callback();
            }
            // A callback may have cancelled the sequence, and the items after it must then not
            // play.
            if (cancelled)
                return;
        }
        // Waiting for running keeps a trailing delay: a one-second tween followed by AddDelay(0.5)
        // completes at 1.5.
        if (allDone && elapsed >= running)
        {
            done = true;
            if (onComplete)
                onComplete();
        }
    }
};

} // namespace detail

namespace
{

using detail::SequenceCore;
using detail::TweenCore;

// Shared ownership keeps a tween running even when the caller drops its handle.
struct Registry
{
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<SequenceCore>> sequences;
};

Registry& R()
{
    static Registry r;
    return r;
}

class TweenSystem : public System
{
public:
    // Before physics (500) so triggers see where tweens moved things.
    int order() const override { return 100; }
    // Both deltas are passed on, as each tween or sequence picks its clock by its realTime flag.
    void PostUpdate() override { Tween::Update(Time::deltaTime, Time::unscaledDeltaTime); }
};

void EnsureSystem()
{
    // The initialiser of a local static runs once, so the system is added a single time however
    // many tweens are made.
    static TweenSystem* system = []
    {
        auto* s = new TweenSystem(); // lives for the process, like the Runtime
        Runtime::Get().AddSystem(s);
        return s;
    }();
    (void)system;
}

// Unused components are zero in both start and target, so they stay zero; a float setter reads
// back x alone.
glm::vec4 V(float v)
{
    return {v, 0, 0, 0};
}
glm::vec4 V(glm::vec2 v)
{
    return {v, 0, 0};
}
glm::vec4 V(glm::vec3 v)
{
    return {v, 0};
}

} // namespace

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(EaseType ease)
{
    // Like the other setters, does nothing on an empty handle and returns the handle for chaining.
    if (m_Core)
        m_Core->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve)
{
    if (m_Core)
    {
        m_Core->ease = EaseType::animationCurve;
        // Copied, so the caller's curve may change or go away while the tween runs.
        m_Core->curve = std::make_shared<AnimationCurve>(curve);
    }
    return *this;
}
TweenHandle& TweenHandle::SetOvershoot(float v)
{
    if (m_Core)
        m_Core->params.overshoot = v;
    return *this;
}
TweenHandle& TweenHandle::SetPeriod(float v)
{
    if (m_Core)
        m_Core->params.period = v;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s)
{
    if (m_Core)
        m_Core->delay = std::max(0.0f, s);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int plays, LoopType type)
{
    if (m_Core)
    {
        // Zero plays counts as one; negative values are kept and mean endless.
        m_Core->plays = plays == 0 ? 1 : plays;
        m_Core->loop = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUseRealTime(bool realTime)
{
    if (m_Core)
        m_Core->realTime = realTime;
    return *this;
}
TweenHandle& TweenHandle::SetFrom(const glm::vec4& from)
{
    if (m_Core)
    {
        m_Core->from = from;
        // Keeps Goto from overwriting this value with the getter's when the tween starts.
        m_Core->fromSet = true;
    }
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> fn)
{
    if (m_Core)
        m_Core->onStart = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn)
{
    if (m_Core)
        m_Core->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn)
{
    if (m_Core)
        m_Core->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Cancel(bool complete)
{
    if (!m_Core || m_Core->finished())
        return;
    // With a dead target the setter must not run, so the request falls through to a plain cancel
    // without onComplete.
    if (complete && !m_Core->TargetGone())
    {
        // A tween still waiting has not read its start value. It matters even for a jump to the
        // end, since punch, easeShake and pingPong finish on from rather than to.
        if (!m_Core->started && m_Core->get && !m_Core->fromSet)
            m_Core->from = m_Core->get();
        m_Core->started = true;
        m_Core->Apply(1.0f);
        m_Core->Finish();
        return;
    }
    m_Core->cancelled = true;
}

bool TweenHandle::active() const
{
    return m_Core && !m_Core->finished();
}
float TweenHandle::duration() const
{
    return m_Core ? m_Core->duration : 0.0f;
}
float TweenHandle::delay() const
{
    return m_Core ? m_Core->delay : 0.0f;
}
float TweenHandle::totalLength() const
{
    return m_Core ? m_Core->length() : 0.0f;
}

// ---------------------------------------------------------------- sequence

SequenceHandle& SequenceHandle::Insert(float atTime, TweenHandle tween)
{
    if (!m_Core || !tween.core())
        return *this;
    auto core = tween.core();
    if (core->inSequence)
    {
        Log::Warning("[Tween] a tween can belong to one sequence only");
        return *this;
    }
    core->inSequence = true; // the sequence's clock drives it from now on
    core->realTime = m_Core->realTime;
    auto& list = R().tweens;
    // Leaves the registry so that it is not advanced or counted twice. Update walks a snapshot
    // that may still contain it, which is why it also tests inSequence.
    list.erase(std::remove(list.begin(), list.end(), core), list.end());
    m_Core->items.push_back({std::max(0.0f, atTime), core, {}, false});
    return *this;
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween)
{
    if (!m_Core || !tween.core())
        return *this;
    const float at = m_Core->running;
    Insert(at, tween);
    const float len = tween.totalLength();
    // Endless (-1) and zero-length tweens do not move the append point, so the next item starts
    // together with them. From running = 1, a tween with delay 0.5 and duration 2 moves it to 3.5.
    if (len > 0.0f)
        m_Core->running = at + len;
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn)
{
    // Fires once everything appended so far has had its time, and takes no time itself.
    return InsertCallback(totalDelay(), std::move(fn));
}

SequenceHandle& SequenceHandle::InsertCallback(float atTime, std::function<void()> fn)
{
    if (m_Core)
        m_Core->items.push_back({std::max(0.0f, atTime), nullptr, std::move(fn), false});
    return *this;
}

SequenceHandle& SequenceHandle::AddDelay(float seconds)
{
    if (m_Core)
        m_Core->running += std::max(0.0f, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::SetUseRealTime(bool realTime)
{
    if (m_Core)
    {
        // Tweens added later copy the flag in Insert. Update looks only at the sequence's own flag
        // to choose the clock.
        m_Core->realTime = realTime;
        for (auto& item : m_Core->items)
            if (item.tween)
                item.tween->realTime = realTime;
    }
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> fn)
{
    if (m_Core)
        m_Core->onComplete = std::move(fn);
    return *this;
}

float SequenceHandle::totalDelay() const
{
    return m_Core ? m_Core->running : 0.0f;
}
bool SequenceHandle::active() const
{
    return m_Core && !m_Core->finished();
}
void SequenceHandle::Cancel()
{
    if (!m_Core)
        return;
    // Stops everything where it stands, without onComplete. The tweens are flagged too, so their
    // handles report inactive.
    m_Core->cancelled = true;
    for (auto& item : m_Core->items)
        if (item.tween)
            item.tween->cancelled = true;
}

void SequenceHandle::Complete()
{
    if (!m_Core || m_Core->finished())
        return;
    std::shared_ptr<SequenceCore> core = m_Core; // callbacks may drop the last other handle
    if (core->hasTarget && core->targetAlive.expired())
    {
        core->cancelled = true;
        return;
    }
    // In time order, ties in the order added, as playing through would have done.
    std::vector<std::size_t> order(core->items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted rather than the items, because Advance depends on the items staying in
    // the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     { return core->items[a].start < core->items[b].start; });
    for (std::size_t index : order)
    {
        if (core->cancelled)
            return;
        SequenceCore::Item& item = core->items[index];
        if (item.tween)
        {
            // An endless tween has no end to jump to, so it stops at its current value. The others
            // jump to theirs; those already ended are left alone by Cancel, so their onComplete
            // does not run again.
            if (item.tween->plays < 0)
                item.tween->cancelled = true;
            else
                TweenHandle(item.tween).Cancel(true);
        }
        else if (!item.fired)
        {
            item.fired = true;
            if (item.callback)
                item.callback();
        }
    }
    // A callback above may have ended the sequence already; this avoids a second onComplete.
    if (core->finished())
        return;
    core->elapsed = std::max(core->elapsed, core->running);
    core->done = true;
    if (core->onComplete)
        core->onComplete();
}

// ---------------------------------------------------------------- factories

TweenHandle Tween::Make(GameObject* target, std::function<glm::vec4()> get,
                        std::function<void(const glm::vec4&)> set, glm::vec4 to, float duration)
{
    // The other tween factories all come through here. A null target means nothing but the tween's
    // own end or a cancel stops it, and a null getter leaves the start at zero unless SetFrom is
    // used. The tween is first advanced by a later Update, so settings chained on the returned
    // handle apply from its start.
    EnsureSystem();
    auto core = std::make_shared<TweenCore>();
    if (target)
    {
        core->target = target;
        core->targetAlive = target->AliveToken();
        core->hasTarget = true;
    }
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    core->duration = std::max(0.0f, duration);
    R().tweens.push_back(core);
    return TweenHandle(core);
}

TweenHandle Tween::Move(GameObject& go, glm::vec3 to, float duration)
{
    // The lambdas hold a raw pointer. Passing the object as target guards them, as Goto and Cancel
    // test its token before calling them.
    Transform* t = &go.transform();
    return Make(
        &go, [t] { return V(t->position()); }, [t](const glm::vec4& v) { t->SetPosition(glm::vec3(v)); },
        V(to), duration);
}

TweenHandle Tween::MoveLocal(GameObject& go, glm::vec3 to, float duration)
{
    Transform* t = &go.transform();
    return Make(
        &go, [t] { return V(t->localPosition); },
        [t](const glm::vec4& v) { t->localPosition = glm::vec3(v); }, V(to), duration);
}

TweenHandle Tween::Scale(GameObject& go, glm::vec3 to, float duration)
{
    Transform* t = &go.transform();
    return Make(
        &go, [t] { return V(t->localScale); }, [t](const glm::vec4& v) { t->localScale = glm::vec3(v); },
        V(to), duration);
}

TweenHandle Tween::Rotate(GameObject& go, float degrees, float duration)
{
    Transform* t = &go.transform();
    // The angle is interpolated as a plain number without wrapping: from 350 to 10 it turns back
    // through 340 degrees.
    return Make(
        &go, [t] { return V(t->localRotation); }, [t](const glm::vec4& v) { t->localRotation = v.x; },
        V(degrees), duration);
}

TweenHandle Tween::Alpha(SpriteRenderer& sr, float to, float duration)
{
    SpriteRenderer* p = &sr;
    // Writes the alpha alone, so other code can change the rest of the colour meanwhile.
    return Make(
        &sr.gameObject(), [p] { return V(p->color.a); }, [p](const glm::vec4& v) { p->color.a = v.x; }, V(to),
        duration);
}

TweenHandle Tween::Alpha(TextRenderer& tr, float to, float duration)
{
    TextRenderer* p = &tr;
    return Make(
        &tr.gameObject(), [p] { return V(p->color.a); }, [p](const glm::vec4& v) { p->color.a = v.x; }, V(to),
        duration);
}

TweenHandle Tween::ColorTo(SpriteRenderer& sr, Color to, float duration)
{
    SpriteRenderer* p = &sr;
    // Writes the whole colour including alpha, so it overrides an Alpha tween on the same sprite
    // that ran earlier in the frame.
    return Make(
        &sr.gameObject(), [p] { return p->color.vec(); }, [p](const glm::vec4& v) { p->color = Color(v); },
        to.vec(), duration);
}

TweenHandle Tween::Value(GameObject* target, float from, float to, float duration,
                         std::function<void(float)> set)
{
    auto h = Make(
        target, nullptr,
        [set = std::move(set)](const glm::vec4& v)
        {
            if (set)
                set(v.x);
        },
        V(to), duration);
    // There is no getter, so without this the tween would start from zero.
    h.SetFrom(V(from));
    return h;
}

template <>
TweenHandle Tween::To<float>(GameObject* target, std::function<float()> get, std::function<void(float)> set,
                             float to, float duration)
{
    // The wrapper is never null even when get is, so the null test sits inside it and a missing
    // getter starts from zero.
    return Make(
        target, [get] { return V(get ? get() : 0.0f); },
        [set](const glm::vec4& v)
        {
            if (set)
                set(v.x);
        },
        V(to), duration);
}

template <>
TweenHandle Tween::To<glm::vec2>(GameObject* target, std::function<glm::vec2()> get,
                                 std::function<void(glm::vec2)> set, glm::vec2 to, float duration)
{
    return Make(
        target, [get] { return V(get ? get() : glm::vec2(0.0f)); },
        [set](const glm::vec4& v)
        {
            if (set)
                set(glm::vec2(v));
        },
        V(to), duration);
}

template <>
TweenHandle Tween::To<glm::vec3>(GameObject* target, std::function<glm::vec3()> get,
                                 std::function<void(glm::vec3)> set, glm::vec3 to, float duration)
{
    return Make(
        target, [get] { return V(get ? get() : glm::vec3(0.0f)); },
        [set](const glm::vec4& v)
        {
            if (set)
                set(glm::vec3(v));
        },
        V(to), duration);
}

template <>
TweenHandle Tween::To<glm::vec4>(GameObject* target, std::function<glm::vec4()> get,
                                 std::function<void(glm::vec4)> set, glm::vec4 to, float duration)
{
    return Make(
        target, [get] { return get ? get() : glm::vec4(0.0f); },
        [set](const glm::vec4& v)
        {
            if (set)
                set(v);
        },
        to, duration);
}

TweenHandle Tween::DelayedCall(GameObject* target, float seconds, std::function<void()> fn)
{
    // A zero-length tween with no setter: Goto finishes it on the first update that reaches the
    // delay. With 0 seconds, fn still waits for an Update and is not called from here.
    auto h = Make(target, nullptr, nullptr, glm::vec4(0.0f), 0.0f);
    h.SetDelay(seconds).OnComplete(std::move(fn));
    return h;
}

SequenceHandle Tween::MakeSequence(GameObject* target)
{
    // A sequence with no items and no delay completes on its first Update, so it should be filled
    // before then.
    EnsureSystem();
    auto core = std::make_shared<SequenceCore>();
    if (target)
    {
        core->target = target;
        core->targetAlive = target->AliveToken();
        core->hasTarget = true;
    }
    R().sequences.push_back(core);
    return SequenceHandle(core);
}

// ---------------------------------------------------------------- registry

int Tween::Cancel(const GameObject& target, bool complete)
{
    int count = 0;
    Registry& r = R();
    // Copied because completing a tween runs callbacks that may add to or clear the registry
    // during the loop.
    const auto tweens = r.tweens;
    for (const auto& t : tweens)
        if (t->target == &target && !t->finished())
        {
            TweenHandle(t).Cancel(complete);
            ++count;
        }
    const auto sequences = r.sequences;
    for (const auto& s : sequences)
    {
        if (s->finished())
            continue;
        // A sequence owned by the target is cancelled whole and counts as one, and its tweens do
        // not jump to their ends even when complete is set. In other sequences only this target's
        // tweens end, and the rest plays on.
        if (s->target == &target)
        {
            SequenceHandle(s).Cancel();
            ++count;
            continue;
        }
        for (auto& item : s->items)
            if (item.tween && item.tween->target == &target && !item.tween->finished())
            {
                TweenHandle(item.tween).Cancel(complete);
                ++count;
            }
    }
    return count;
}

bool Tween::IsTweening(const GameObject& target)
{
    // The liveness test matters because a new object can get the address of a destroyed one.
    for (const auto& t : R().tweens)
        if (t->target == &target && !t->finished() && !t->TargetGone())
            return true;
    for (const auto& s : R().sequences)
    {
        if (s->finished())
            continue;
        // True even while the sequence is only waiting out a delay.
        if (s->target == &target)
            return true;
        for (const auto& item : s->items)
            if (item.tween && item.tween->target == &target && !item.tween->finished())
                return true;
    }
    return false;
}

void Tween::CancelAll()
{
    // Flagged before the lists are cleared, since handles and a running Update may still hold
    // these cores. No onComplete is called.
    for (const auto& t : R().tweens)
        t->cancelled = true;
    for (const auto& s : R().sequences)
        SequenceHandle(s).Cancel();
    R().tweens.clear();
    R().sequences.clear();
}

int Tween::activeCount()
{
    int n = 0;
    for (const auto& t : R().tweens)
        n += !t->finished();
    // A sequence counts as one, whatever number of tweens it holds.
    for (const auto& s : R().sequences)
        n += !s->finished();
    return n;
}

void Tween::Update(float gameDelta, float realDelta)
{
    Registry& r = R();
    // Callbacks may start new tweens: those wait for the next frame.
    const auto tweens = r.tweens;
    for (const auto& t : tweens)
    {
        // A callback earlier in this loop may have ended this tween or moved it into a sequence.
        if (t->finished() || t->inSequence)
            continue;
        t->elapsed += t->realTime ? realDelta : gameDelta;
        t->Goto(t->elapsed);
    }
    // Copied only after the tweens have run, so a sequence made in a tween's callback already
    // advances in this update.
    const auto sequences = r.sequences;
    for (const auto& s : sequences)
        s->Advance(s->realTime ? realDelta : gameDelta);
    // Swept after both loops, so entries ended by any callback go too. Handles keep their core and
    // simply report inactive.
    r.tweens.erase(std::remove_if(r.tweens.begin(), r.tweens.end(),
                                  [](const auto& t) { return t->finished() || t->inSequence; }),
                   r.tweens.end());
    r.sequences.erase(
        std::remove_if(r.sequences.begin(), r.sequences.end(), [](const auto& s) { return s->finished(); }),
        r.sequences.end());
}

} // namespace engine

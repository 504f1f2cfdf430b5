/*
 * Builds clips and state graphs, then plays them on an object and its children. The builder
 * methods append to lists and return their own object, so calls chain. Each frame Update hands a
 * time step to Advance, which takes at most one trigger, moves m_Time, has the clip write its
 * tracks through Sample and Apply, fires the events just passed and finally looks for an exit
 * transition. Enter starts every state: it resets m_Sampled and raises m_Entries, the two fields
 * by which Advance recognises a fresh start or a change made during its own callbacks.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"

namespace engine
{

// ---------------------------------------------------------------- clips

AnimationClip& AnimationClip::Key(const std::string& path, AnimProperty property,
                                  const std::vector<std::pair<float, float>>& keys)
{
    // Apply switches an object on from 0.5 upwards, so a straight line from 0 at 0 s to 1 at 1 s
    // would turn it on at 0.5 s. Steps keep it off until the key at 1 s.
    return Curve(path, property,
                 property == AnimProperty::Active ? AnimationCurve::Steps(keys)
                                                  : AnimationCurve::Polyline(keys));
}

AnimationClip& AnimationClip::Curve(const std::string& path, AnimProperty property, AnimationCurve curve)
{
    // Sample writes tracks in the order they were added, so of two tracks for the same property of
    // one object the later wins. The setter stays empty here, and Apply writes nothing for a
    // Custom track without one.
    m_Tracks.push_back(AnimationTrack{path, property, std::move(curve), {}});
    return *this;
}

AnimationClip& AnimationClip::Custom(const std::string& path, AnimationCurve curve,
                                     std::function<void(GameObject&, float)> set)
{
    m_Tracks.push_back(AnimationTrack{path, AnimProperty::Custom, std::move(curve), std::move(set)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::function<void(GameObject&)> fn)
{
    // The list is not sorted: events that a single step passes together run in the order they were
    // added, whatever their times.
    m_Events.emplace_back(time, std::move(fn));
    return *this;
}

namespace
{

// Writes one colour channel (0 to 3: r, g, b, a; the index is not checked). A sprite takes
// precedence, so on an object with both renderers the text keeps its colour; with neither, nothing
// happens.
void Tint(GameObject& go, int channel, float v)
{
    if (auto* sr = go.GetComponent<SpriteRenderer>())
    {
        float* c[4] = {&sr->color.r, &sr->color.g, &sr->color.b, &sr->color.a};
        *c[channel] = v;
    }
    else if (auto* tr = go.GetComponent<TextRenderer>())
    {
        float* c[4] = {&tr->color.r, &tr->color.g, &tr->color.b, &tr->color.a};
        *c[channel] = v;
    }
}

void Apply(const AnimationTrack& track, GameObject& go, float v)
{
    Transform& t = go.transform();
    switch (track.property)
    {
    case AnimProperty::PositionX:
        t.localPosition.x = v;
        break;
    case AnimProperty::PositionY:
        t.localPosition.y = v;
        break;
    case AnimProperty::PositionZ:
        t.localPosition.z = v;
        break;
    case AnimProperty::ScaleX:
        t.localScale.x = v;
        break;
    case AnimProperty::ScaleY:
        t.localScale.y = v;
        break;
    case AnimProperty::ScaleZ:
        t.localScale.z = v;
        break;
    case AnimProperty::Scale:
        t.localScale.x = t.localScale.y = v;
        break;
    case AnimProperty::Rotation:
        t.localRotation = v;
        break;
    case AnimProperty::Opacity:
        Tint(go, 3, v);
        break;
    case AnimProperty::ColorR:
        Tint(go, 0, v);
        break;
    case AnimProperty::ColorG:
        Tint(go, 1, v);
        break;
    case AnimProperty::ColorB:
        Tint(go, 2, v);
        break;
    case AnimProperty::Active:
        go.SetActive(v >= 0.5f);
        break;
    case AnimProperty::Custom:
        if (track.set)
            track.set(go, v);
        break;
    }
}

} // namespace

void AnimationClip::Sample(GameObject& root, float time) const
{
    for (const AnimationTrack& track : m_Tracks)
    {
        GameObject* target = track.path.empty() ? &root : root.FindChild(track.path);
        if (!target)
            continue; // a missing child is skipped, like a missing binding
        Apply(track, *target, track.curve.Evaluate(time));
    }
}

void AnimationClip::FireEvents(GameObject& root, float from, float to) const
{
    // The span leaves out `from` and includes `to`, so adjoining steps such as (0.1, 0.2] and
    // (0.2, 0.3] run an event at 0.2 once. A step that does not move forward runs none.
    if (m_Events.empty() || to <= from)
        return;
    // An event may destroy `root`; the token is tested before each call so that later events are
    // not run on it.
    const std::weak_ptr<void> alive = root.AliveToken();
    if (!m_Loop || m_Length <= 0.0f)
    {
        for (const auto& [t, fn] : m_Events)
            if (t > from && t <= to && fn && !alive.expired())
                fn(root);
        return;
    }
    // Every loop passed contributes its events in order.
    const int first = static_cast<int>(std::floor(from / m_Length));
    // With length 0.6 and an event at 0.1, a step from 0.5 to 1.4 covers loops 0 to 2. The event
    // falls at 0.1, 0.7 and 1.3, and the last two run.
    const int last = static_cast<int>(std::floor(to / m_Length));
    for (int k = first; k <= last; ++k)
        for (const auto& [t, fn] : m_Events)
        {
            const float at = t + static_cast<float>(k) * m_Length;
            if (at > from && at <= to && fn && !alive.expired())
                fn(root);
        }
}

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                                                 float speed)
{
    // Adding a name again replaces its clip and speed, while the default state stays as it was.
    m_States[name] = State{std::move(clip), speed};
    if (m_Default.empty())
        m_Default = name;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& trigger,
                                                      const std::string& to)
{
    // Names are not checked here, so states can be added afterwards; a transition whose target
    // cannot be found is passed over during playback.
    m_Transitions.push_back(Transition{from, trigger, to});
    return *this;
}

AnimatorController& AnimatorController::AddExitTransition(const std::string& from, const std::string& to)
{
    return AddTransition(from, "", to);
}

const AnimatorController::State* AnimatorController::FindState(const std::string& name) const
{
    auto it = m_States.find(name);
    return it == m_States.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- animator

void Animator::Play(const std::string& state, float normalizedTime)
{
    const AnimatorController::State* s = controller ? controller->FindState(state) : nullptr;
    if (!s)
    {
        Log::Warning("[Animator] " + gameObject().name() + " has no state \"" + state + "\"");
        return;
    }
    const float len = s->clip ? s->clip->length() : 0.0f;
    // Fractions below 0 start at 0, but there is no upper cap. For a clip of 0.6 s, 0.5 starts at
    // 0.3 s. Playing the current state restarts it.
    Enter(state, std::max(0.0f, normalizedTime) * len);
}

void Animator::SetTrigger(const std::string& name)
{
    if (isActiveAndEnabled())
        m_Triggers.insert(name);
}
void Animator::ResetTrigger(const std::string& name)
{
    m_Triggers.erase(name);
}

float Animator::normalizedTime() const
{
    // With no clip or no length there is nothing to divide by, and 1 reads as finished. A clip
    // that does not loop can also pass 1, because Advance limits the sampled time and not m_Time.
    const AnimatorController::State* s = controller ? controller->FindState(m_State) : nullptr;
    if (!s || !s->clip || s->clip->length() <= 0.0f)
        return 1.0f;
    return m_Time / s->clip->length();
}

void Animator::OnEnable()
{
    // A state chosen by Play before the first enabling is kept, as the default is entered only
    // when there is none.
    if (m_State.empty() && controller && !controller->defaultState().empty())
        Enter(controller->defaultState(), 0.0f);
}

void Animator::OnDisable()
{
    m_Triggers.clear();
}

void Animator::Update()
{
    Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Enter(const std::string& state, float time)
{
    m_State = state;
    m_Time = time;
    m_Sampled = false;
    // Counts re-entry of the same state too, which comparing state names in Advance would miss.
    ++m_Entries;
}

bool Animator::TakeTrigger()
{
    if (!controller)
        return false;
    // The order of the transitions decides, not the order in which triggers were set. Only the
    // trigger that is used gets erased.
    for (const auto& t : controller->transitions())
    {
        if (t.trigger.empty() || !m_Triggers.count(t.trigger))
            continue;
        if (!t.from.empty() && t.from != m_State)
            continue;
        if (!controller->FindState(t.to))
            continue;
        m_Triggers.erase(t.trigger);
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Advance(float dt)
{
    if (!controller || m_State.empty())
        return;
    // Done before the state is looked up, so the new state is already shown in this frame.
    TakeTrigger();
    const AnimatorController::State* s = controller->FindState(m_State);
    if (!s || !s->clip)
        return;
    const AnimationClip& clip = *s->clip;
    const float len = clip.length();
    // A state is shown at its start time in the frame it begins, then advances.
    const float before = m_Time;
    const bool first = !m_Sampled;
    if (!first)
        m_Time += dt * s->speed;
    // m_Time stays unwrapped because FireEvents and normalizedTime count whole loops. At 1.3 s in
    // a looping clip of 0.6 s the sample is taken at 0.1; without looping it stays at 0.6.
    float sampleAt = m_Time;
    if (clip.loop() && len > 0.0f)
        sampleAt = std::fmod(m_Time, len);
    else
        sampleAt = std::min(m_Time, len);
    const std::weak_ptr<void> alive = AliveToken();
    const int entries = m_Entries;
    clip.Sample(gameObject(), sampleAt);
    if (alive.expired())
        return;
    m_Sampled = true;
    // The first step starts slightly early because FireEvents leaves out `from`; otherwise an
    // event at time 0 would not run on entry.
    clip.FireEvents(gameObject(), first ? before - 1e-6f : before, m_Time);
    // An event may have destroyed the object or started another state: nothing more now.
    if (alive.expired() || entries != m_Entries)
        return;
    if (!clip.loop() && m_Time >= len && controller)
    {
        for (const auto& t : controller->transitions())
            if (t.trigger.empty() && t.from == m_State && controller->FindState(t.to))
            {
                // Time beyond the end is not carried over. Stopping here matters because m_State
                // has changed, and a later transition could match it and leave the new state
                // before it was shown.
                Enter(t.to, 0.0f);
                break;
            }
    }
}

} // namespace engine

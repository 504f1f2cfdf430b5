#pragma once
// Animators: named states, each a short clip of keyed property changes (position, scale,
// rotation, opacity, colour, switching objects on and off, or any custom property), played on
// the animator's object and its children, and named triggers that move between states.
//
//   auto clip = std::make_shared<AnimationClip>("Pulse", 0.6f, /*loop*/ true);
//   clip->Key("", AnimProperty::Opacity, {{0, 0}, {0.3f, 1}, {0.6f, 0}});
//   auto ctrl = std::make_shared<AnimatorController>();
//   ctrl->AddState("Idle", idleClip); ctrl->AddState("Pulse", clip);
//   ctrl->AddTransition("", "EndPulse", "Idle");       // from any state on the trigger
//   go.AddComponent<Animator>(ctrl).Play("Pulse");
//
// Each frame (Update, game time, or real time with unscaledTime) an enabled animator first takes a pending
// trigger that has a transition from its current state (a transition from "" applies to every state), then
// advances the state's time and writes every track's value at that time. A trigger without a
// matching transition stays pending until one matches or ResetTrigger clears it. A state that
// does not loop holds its last frame; an exit transition (no trigger) leaves it when it ends.
// Disabling the animator (or its object) freezes the objects as they are and drops pending
// triggers; enabling resumes the same state. A trigger set while the animator is not running
// is ignored, so a guide that was hidden does not end its next pulse at once.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine
{

class GameObject;

enum class AnimProperty
{
    PositionX,
    PositionY,
    PositionZ, // local position
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,    // local scale; Scale sets x and y together
    Rotation, // local rotation, degrees
    Opacity,  // alpha of the object's sprite or text
    ColorR,
    ColorG,
    ColorB, // tint of the object's sprite or text
    Active, // object on when the value is 0.5 or more
    Custom, // the track's own setter
};

struct AnimationTrack
{
    std::string path; // child path from the animator's object ("" = the object itself)
    AnimProperty property = AnimProperty::Custom;
    AnimationCurve curve;
    std::function<void(GameObject&, float)> set; // Custom only
};

class AnimationClip
{
public:
    AnimationClip(std::string name, float length, bool loop = false)
        : m_Name(std::move(name)), m_Length(length), m_Loop(loop)
    {
    }

    // Keys joined by straight lines (Active: held until the next key).
    AnimationClip& Key(const std::string& path, AnimProperty property,
                       const std::vector<std::pair<float, float>>& keys);
    AnimationClip& Curve(const std::string& path, AnimProperty property, AnimationCurve curve);
    AnimationClip& Custom(const std::string& path, AnimationCurve curve,
                          std::function<void(GameObject&, float)> set);
    // Called once each time playback passes `time` (each loop too) with the animator's object.
    AnimationClip& Event(float time, std::function<void(GameObject&)> fn);

    const std::string& name() const { return m_Name; }
    float length() const { return m_Length; }
    bool loop() const { return m_Loop; }
    const std::vector<AnimationTrack>& tracks() const { return m_Tracks; }

    // Writes every track's value at `time` onto `root` and its children.
    void Sample(GameObject& root, float time) const;
    // Runs the events in (from, to], unwrapped times (to may pass the length when looping).
    void FireEvents(GameObject& root, float from, float to) const;

private:
    std::string m_Name;
    float m_Length;
    bool m_Loop;
    std::vector<AnimationTrack> m_Tracks;
    std::vector<std::pair<float, std::function<void(GameObject&)>>> m_Events;
};

class AnimatorController
{
public:
    struct State
    {
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
    };
    struct Transition
    {
        std::string from;    // "" = any state
        std::string trigger; // "" = when `from` (not looping) reaches its end
        std::string to;
    };

    // The first state added is the default one (played when the animator is first enabled).
    AnimatorController& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                                 float speed = 1.0f);
    AnimatorController& AddTransition(const std::string& from, const std::string& trigger,
                                      const std::string& to);
    AnimatorController& AddExitTransition(const std::string& from, const std::string& to);
    void SetDefaultState(const std::string& name) { m_Default = name; }

    const State* FindState(const std::string& name) const;
    const std::string& defaultState() const { return m_Default; }
    const std::vector<Transition>& transitions() const { return m_Transitions; }

private:
    std::map<std::string, State> m_States;
    std::vector<Transition> m_Transitions;
    std::string m_Default;
};

class Animator : public Behaviour
{
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> c) : controller(std::move(c)) {}

    std::shared_ptr<AnimatorController> controller;
    // Plays on real time, so that interface shown over a paused game still moves.
    bool unscaledTime = false;

    // Starts a state from a point of its length (0..1); an unknown name is logged and ignored.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return m_Triggers.count(name) != 0; }

    const std::string& currentState() const { return m_State; }
    bool IsInState(const std::string& name) const { return m_State == name; }
    // Time in the state as a fraction of its clip's length (above 1 once a clip has looped).
    float normalizedTime() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances by dt seconds now (Update does this with the frame's game time).
    void Advance(float dt);

private:
    void Enter(const std::string& state, float time);
    bool TakeTrigger();

    std::string m_State;
    float m_Time = 0.0f;
    bool m_Sampled = false;
    int m_Entries = 0; // states entered so far
    std::set<std::string> m_Triggers;
};

} // namespace engine

#pragma once
// Screen and popup transitions described as data: a list of steps, each one object with a short
// script of actions (speed and easing, move, scale, fade, wait, switch an object on or off).
//
//   TweenSequencer& intro = introObject.AddComponent<TweenSequencer>();
//   intro.m_Canvas = &RectOf(canvasObject);
//   auto& step = intro.AddStep("panel drops in", &RectOf(panel));
//   step.m_SequenceEvent = {
//       [](TweenSequencer& t) { t.SetSpeedAndEase("0.4, easeOutBack"); },
//       [](TweenSequencer& t) { t.MoveLocalXY("0, 0"); },
//       [&](TweenSequencer& t) { t.EnableObject(closeButton); },
//   };
//
// Enabling the component plays it: at the end of that frame every step's script runs once, in
// step order, and appends to a fresh tween sequence of its own, so the steps play side by side
// while the items of one step play one after another. Everything runs on real time, so a paused
// game clock does not hold a transition up. Disabling stops the sequences this component
// started, and only those: a slide or pulse that some other code runs on the same objects goes
// on. The objects keep whatever they had reached.
//
// Text arguments are cut at commas and spaces ("0.3, easeOutBack", "0 100", "1.2,1.2"); a piece
// that is not a number counts as 0 and an unknown easing name as `linear`, each with a logged
// warning, and a wrong number of pieces falls back to the defaults that each action names. A
// malformed script never stops the others.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
} // namespace engine

class TweenSequencer;

// One step: an object and the script that animates it.
struct Sequence
{
    using Action = std::function<void(TweenSequencer&)>;

    // A label for whoever builds the screen; not used when playing.
    std::string m_Description;
    engine::RectTransform* m_ObjectToAnimate = nullptr;
    // The script: run in order each time the sequencer starts.
    std::vector<Action> m_SequenceEvent;
    // Made afresh for the step at each start.
    engine::SequenceHandle m_TweenSequence;
    engine::RectTransform* m_ObjectDestination = nullptr; // kept for the screen author; unused
    // Duration (seconds), easing and curve shape given to each tween appended next.
    float m_Speed = 0.0f;
    engine::EaseType m_EaseType = engine::EaseType::easeOutQuad;
    float m_Overshoot = 0.0f;
    float m_Period = 0.0f;
    // Kept for the screen author; unused by the actions.
    float m_LocalRotation = 0.0f;
    float m_Scale = 0.0f;
    engine::Color m_Colour = engine::Color::White();
    float m_Alpha = 1.0f;
};

class TweenSequencer : public engine::Behaviour
{
public:
    // The canvas whose local space positions of different rectangles are compared in
    // (MoveToAnchor); world space when unset.
    engine::RectTransform* m_Canvas = nullptr;
    std::vector<Sequence> m_Sequence;
    // The step that the actions act on while the scripts run.
    int m_SequenceNumber = 0;

    // Raised once when every step of a play has run to its end (not when stopped early).
    engine::Event<> onComplete;

    Sequence& AddStep(std::string description, engine::RectTransform* object);

    // True from the enable until every step has finished or the sequencer is stopped.
    bool isPlaying() const;
    // Stops the running play where it is (what disabling does).
    void Kill();
    // Jumps the running play to its end: every tween at its target, every switch made.
    void Complete();

    // --- script actions (on the current step) --------------------------------------------
    void SetObjectToMove(engine::RectTransform* object);
    void SetSpeed(float speed);
    void SetEaseType(int ease);
    void SetEaseType(std::string_view name);
    // Below 0.1 the overshoot becomes 1, the curves' plain shape.
    void SetOvershoot(float overshoot);
    // Below 0.1 the period becomes 0.1.
    void SetPeriod(float period);
    // "speed, easing"; anything else: speed 0, linear.
    void SetSpeedAndEase(std::string_view text);
    // "speed, easing, overshoot, period"; overshoot and period at least 0.1; anything else:
    // speed 0, linear, overshoot 1, period 0.3.
    void SetSpeedEaseOvershootAndPeriod(std::string_view text);
    // Moves the object onto the centre of `destination`, measured now.
    void MoveToAnchor(engine::RectTransform* destination);
    // "x, y": the anchored position (x, y, 0); anything else: (0, 0, 0).
    void MoveLocalXY(std::string_view text);
    // "x, y": the local scale (x, y, 1); anything else: (1, 1, 1).
    void ScaleLocalXY(std::string_view text);
    // Fades the object's canvas group / image.
    void SetAlpha(float alpha);
    void SetImageAlpha(float alpha);
    // Pushes what is appended after it later by `delay` seconds.
    void SetDelay(float delay);
    // Switches `object` on / off at the current end of the step.
    void EnableObject(engine::GameObject* object);
    void DisableObject(engine::GameObject* object);
    // Puts step `i` of `seq` back to plain values (speed 0, easeOutQuad, white, alpha 1...).
    static void ResetVariables(std::vector<Sequence>& seq, int i);

    // --- text parsing shared by the actions ------------------------------------------------
    // Pieces of `text` cut at commas and spaces, empty ones dropped.
    static std::vector<std::string> Split(std::string_view text);
    // A piece as a number; 0 (with a warning) when it is not one.
    static float ParseNumber(std::string_view piece);
    // An easing by its exact name; linear (with a warning) otherwise.
    static engine::EaseType ParseEase(std::string_view piece);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Play();
    // The current step, or null (with a warning) outside a play or past the list.
    Sequence* Current(const char* action);
    // The current step when it has an object to animate, else null (with a warning).
    Sequence* Animated(const char* action);
    void AppendTween(Sequence& step, engine::TweenHandle tween, bool shaped);

    bool m_Pending = false;
    bool m_Building = false;
    // The sequences of the running play; nothing else is ever stopped by this component.
    std::vector<engine::SequenceHandle> m_Started;
    int m_Running = 0; // steps of the running play not yet at their end
};

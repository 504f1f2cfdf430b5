#pragma once
// The one engine instance: owns the scenes and runs the frame.

#include <memory>

namespace engine
{
class Scheduler;

// Engine services (input, tweens, physics, UI events, audio, render) hook into the frame here.
// Called in ascending order(); equal orders in the order of AddSystem. A System removes itself
// from the Runtime when destroyed.
class System
{
public:
    virtual ~System();
    virtual int order() const { return 0; }
    virtual void PreUpdate() {}      // start of the frame: input is polled here
    virtual void FixedStep() {}      // after the components' FixedUpdate, each fixed step
    virtual void PostUpdate() {}     // after Update, delayed calls and routines; before LateUpdate
    virtual void PostLateUpdate() {} // after LateUpdate (physics triggers, UI layout)
    virtual void Render() {}
    virtual void EndOfFrame() {} // before the destroy pass and any scene load
};

class Runtime
{
public:
    static Runtime& Get();

    // One frame of dt real seconds (negative or non-finite counts as 0):
    //   Time advances; systems' PreUpdate; Start of new components; fixed steps (FixedUpdate,
    //   systems' FixedStep); Start of components added meanwhile; Update; delayed calls and
    //   routines; systems' PostUpdate; LateUpdate; systems' PostLateUpdate, Render, EndOfFrame;
    //   then the destroy pass and a requested scene load.
    void Step(float dt);
    // Real seconds that went by between frames while nothing ran (an idle loop asleep): the
    // clocks move on by them (game time scaled), so timed calls and routines fall due on time,
    // but no frame sees them as its delta. Ignored inside a frame.
    void PassIdleTime(double seconds);

    // Broadcast OnApplicationPause / OnApplicationFocus; a call that does not change the state
    // is ignored.
    void Pause(bool paused);
    void Focus(bool focused);
    bool paused() const;
    bool focused() const;

    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Destroys every scene object, the kept ones too (OnDisable/OnDestroy), drops pending calls
    // and routines and leaves an empty active scene.
    void Shutdown();
    // Shutdown, and back to the state of a fresh start: clocks at zero, frame 0, time scale 1,
    // fixed step 0.02 s, not paused, focused, no quit request. Scene builders stay registered.
    void Reset();

    bool quitRequested = false;
    void Quit() { quitRequested = true; }

    // True inside Step and the other passes that defer Destroy and LoadScene.
    bool inFrame() const;
    Scheduler& scheduler();

    static constexpr int kMaxFixedStepsPerFrame = 5;

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    Runtime();
    ~Runtime();
    std::unique_ptr<Impl> m_impl;
};
} // namespace engine

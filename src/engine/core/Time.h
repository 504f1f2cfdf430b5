#pragma once
// Frame timing, written by Runtime::Step and read by everyone.

namespace engine
{
struct Time
{
    // Game seconds covered by this frame (unscaled delta × timeScale); inside FixedUpdate it
    // equals fixedDeltaTime.
    static inline float deltaTime = 0;
    // Real seconds covered by this frame, unaffected by timeScale.
    static inline float unscaledDeltaTime = 0;
    // Length of one fixed step in game seconds.
    static inline float fixedDeltaTime = 0.02f;
    // 0 freezes game time (and fixed steps); real-time waits keep running.
    static inline float timeScale = 1;
    // Game seconds since start, including this frame.
    static inline float time = 0;
    // Real seconds since start, including this frame (the sum of the loop's real deltas).
    static inline float unscaledTime = 0;
    static inline float realtimeSinceStartup = 0;
    // Number of the current frame; the first Step is frame 1.
    static inline int frameCount = 0;
    // Frame rate the windowed loop paces itself to; <= 0 means the default of 60.
    static inline int targetFrameRate = -1;
    // True while FixedUpdate callbacks and fixed-step systems run.
    static inline bool inFixedTimeStep = false;
};
} // namespace engine

#pragma once
// Whether the windowed loop has to draw the next frame, or may sleep until an event or the next
// timed call: the "needs a frame" decision of the idle mode, kept apart from the loop that
// waits, so that a host that drives frames itself (a browser) can ask the same question.
//
// A frame is needed while input is under way (a finger or button held, events waiting), a tween
// runs, a routine waits for frames or a condition, something asked for frames (RequestFrames:
// a timer display, a hand-made animation), the last frame drew stand-in rasters, or the last
// frame looked different from the one before (an animation or anything else moving). Otherwise
// the loop may sleep until the scheduler's next timed call or routine falls due.
#include <cstdint>

namespace engine
{
class Renderer;

class FrameDemand
{
public:
    struct Decision
    {
        bool frameNeeded = true;
        double sleepSeconds = 0; // when not needed: how long nothing is due (may be infinity)
    };

    // Asked after a frame was stepped and drawn with `renderer` (null: no renderer, only the
    // other reasons count).
    static Decision Evaluate(const Renderer* renderer);

    // Keep drawing every frame for the next `realSeconds` (a display that changes on its own).
    static void RequestFrames(double realSeconds);
    // Forget the last frame's look and any request (a new loop, a test).
    static void Reset();

private:
    static inline uint64_t s_LastSignature = 0;
    static inline bool s_HaveSignature = false;
    static inline double s_RequestedUntil = -1; // real clock
};
} // namespace engine

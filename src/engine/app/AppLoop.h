#pragma once
// The program's frame loop around Runtime::Step.

#include <functional>

namespace engine
{
struct LoopOptions
{
    // No window: fixed steps, as fast as possible when a limit is set.
    bool headless = false;
    // Stop after this much simulated time / this many frames (after the start frame); below
    // zero means no limit. Either limit makes the run reproducible: every frame is exactly
    // `fixedStep` long, whatever the real time taken.
    double seconds = -1;
    long long frames = -1;
    double fixedStep = 1.0 / 60.0;
    // Windowed runs without a limit sleep while nothing needs a frame (FrameDemand) until input
    // arrives or the next timed call falls due; the time slept moves the clocks on in full
    // (Runtime::PassIdleTime), so timed calls and routines stay exact. Headless and limited runs step
    // every frame whatever this says.
    bool idle = true;
};

class AppLoop
{
public:
    // Runs a start frame of length zero (Start of the first scene at time 0), then frames until
    // a limit is reached, Runtime::Quit is called or the process gets SIGINT/SIGTERM. Runs
    // without a limit are paced by real time; windowed ones also step by the real time elapsed
    // (at most a quarter second per frame). Returns the exit code.
    static int Run(const LoopOptions& options);

    // Number of frames a limit allows (the smaller of the two when both are set); -1: none.
    static long long FrameLimit(const LoopOptions& options);

    // The window layer's pacing: called once per frame with the frame's target length in
    // seconds instead of the loop's own sleep (e.g. to present with vsync). Empty: sleep.
    static void SetPacer(std::function<void(double targetSeconds)> pacer);

    // Frames per second the paced loop aims at: Application::targetFrameRate, else
    // Time::targetFrameRate, else 60.
    static int TargetFrameRate();

    // The idle wait: blocks for at most `maxSeconds` and returns true as soon as an event is
    // waiting (SDL's event wait with a window, a plain sleep without). Tests replace it and the
    // clock the loop measures frames with (seconds, any origin); empty functions restore both.
    static void SetIdleWait(std::function<bool(double maxSeconds)> wait);
    static void SetClock(std::function<double()> clock);
};
} // namespace engine

#pragma once
// The output the audio sources play into. Normally SDL2_mixer on the system's sound device;
// headless runs and CI use SDL's "dummy" driver, which mixes into nothing at the same pace.
// When not even that opens, a silent device keeps the whole audio layer working.

#include <memory>
#include <string>

namespace engine
{
class AudioClip;

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    // Starts `clip` on a free voice; -1 when it cannot be played.
    virtual int Play(const AudioClip& clip, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    // Linear gain 0..1.
    virtual void SetGain(int voice, float gain) = 0;
    // Voices sounding now (paused ones included).
    virtual int activeVoices() const = 0;
    virtual std::string description() const = 0;
};

// The SDL2_mixer device. Null (and a logged warning) when the audio subsystem cannot open;
// `driver` picks an SDL audio driver by name ("dummy"), empty for the default.
std::unique_ptr<AudioDevice> OpenMixerDevice(const std::string& driver);
// A device that plays nothing and remembers what it was asked.
std::unique_ptr<AudioDevice> CreateSilentDevice();
} // namespace engine

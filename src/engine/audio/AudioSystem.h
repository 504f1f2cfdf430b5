#pragma once
// Owns the audio output and moves every playing source forward once per frame.
//
// The device is opened on first use: the system's sound device, or SDL's "dummy" driver when
// there is none (or when asked to, as headless runs do), or a silent stand-in as a last resort,
// so a machine without sound never stops the game.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine
{
class AudioDevice;
class AudioSource;

class AudioSystem : public System
{
public:
    static AudioSystem& Get();

    // Use SDL's dummy driver from the start (headless runs). Takes effect at the next open.
    static void UseDummyDriver(bool dummy);
    // Starts loading the mixer library on a worker thread, so that it is there by the time the
    // device opens (see MixerLibrary.h).
    static void LoadMixerAside();

    // The open device (opening it first).
    AudioDevice& device();
    bool deviceOpen() const { return m_device != nullptr; }
    // Closes the device; the next use opens it again.
    void Close();
    // Replaces the device (tests watch what the sources ask of it).
    void SetDevice(std::unique_ptr<AudioDevice> device);

    int order() const override { return 900; }
    void PostLateUpdate() override;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

private:
    AudioSystem();
    ~AudioSystem() override;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioSource*> m_sources;
    bool m_iterating = false;
};
} // namespace engine

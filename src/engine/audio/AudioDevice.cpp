/*
 * Provides two outputs behind one interface: one plays through SDL_mixer, the other only hands out
 * voice numbers. In the mixer device Play picks the path, a mixer channel for a decoded clip or a
 * streamed voice for a long one, and the returned number alone tells the later calls which path it
 * belongs to. OpenMixerDevice starts SDL audio, then the mixer, then builds the device, whose
 * destructor undoes all three.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/StreamedVoices.h"
#include "engine/core/Log.h"

namespace engine
{
namespace
{
constexpr int kFrequency = 44100;
constexpr int kInitialChannels = 32;

// Streamed voices are added into each buffer after the mixer's channels.
void MixStreamedVoices(void* voices, Uint8* stream, int bytes)
{
    static_cast<StreamedVoices*>(voices)->Mix(stream, bytes);
}

// Decoded clips play on SDL_mixer's channels; streamed ones (AudioClip::stream()) are mixed in
// by the device itself. Their handles never collide: see StreamedVoices::kFirstHandle.
class MixerDevice final : public AudioDevice
{
public:
    MixerDevice(const MixerLibrary& mix, std::string driver, int frequency, Uint16 format, int channels)
        : m_mix(mix), m_driver(std::move(driver)), m_streamed(frequency, format, channels)
    {
        m_mix.AllocateChannels(kInitialChannels);
        m_channels = kInitialChannels;
        // The mixer keeps this raw pointer and calls back from the audio thread, so m_streamed
        // must be fully built first and stay at this address.
        m_mix.SetPostMix(&MixStreamedVoices, &m_streamed);
    }
    ~MixerDevice() override
    {
        // The hook goes first, so that no buffer is mixed from m_streamed while it is being
        // destroyed.
        m_mix.SetPostMix(nullptr, nullptr);
        m_mix.HaltChannel(-1);
        m_mix.CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int Play(const AudioClip& clip, bool loop) override
    {
        // Must come before the chunk test, because a streamed clip has no chunk and would be taken
        // for unplayable.
        if (const StreamSource* source = clip.stream())
            return m_streamed.Start(*source, loop);
        if (!clip.chunk())
            return -1;
        // The first -1 asks for any free channel, the last sets no time limit; a loop count of -1
        // repeats forever and 0 plays once.
        int channel = m_mix.PlayChannelTimed(-1, clip.chunk(), loop ? -1 : 0, -1);
        if (channel < 0)
        {
            // Every voice is busy: make room rather than drop the sound.
            m_channels *= 2;
            // Channels already playing carry on while the pool grows: with all 32 busy it becomes
            // 64, and the retry finds room.
            m_mix.AllocateChannels(m_channels);
            channel = m_mix.PlayChannelTimed(-1, clip.chunk(), loop ? -1 : 0, -1);
        }
        if (channel < 0)
            Log::Warning(std::string("audio: cannot play '") + clip.name() + "': " + Mix_GetError());
        return channel;
    }
    void Stop(int voice) override
    {
        // A negative voice, such as the -1 of a failed Play, must not reach the mixer, where -1
        // means every channel. Pause, Resume and SetGain keep the same rule.
        if (StreamedVoices::Owns(voice))
            m_streamed.Stop(voice);
        else if (voice >= 0)
            m_mix.HaltChannel(voice);
    }
    void Pause(int voice) override
    {
        if (StreamedVoices::Owns(voice))
            m_streamed.Pause(voice);
        else if (voice >= 0)
            m_mix.Pause(voice);
    }
    void Resume(int voice) override
    {
        if (StreamedVoices::Owns(voice))
            m_streamed.Resume(voice);
        else if (voice >= 0)
            m_mix.Resume(voice);
    }
    void SetGain(int voice, float gain) override
    {
        // The mixer takes whole steps from 0 to 128, so a gain of 0.5 becomes 64.
        if (StreamedVoices::Owns(voice))
            m_streamed.SetGain(voice, gain);
        else if (voice >= 0)
            m_mix.Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
    int activeVoices() const override { return m_mix.Playing(-1) + m_streamed.active(); }
    std::string description() const override
    {
        const char* name = SDL_GetCurrentAudioDriver();
        return std::string("SDL_mixer on ") + (name ? name : m_driver.c_str());
    }

private:
    const MixerLibrary& m_mix;
    std::string m_driver;
    int m_channels = 0;
    StreamedVoices m_streamed;
};

// Voice numbers count up from 0 and are not reused. Nothing ends by itself here, so a voice counts
// as active until Stop, looping or not.
class SilentDevice final : public AudioDevice
{
public:
    int Play(const AudioClip&, bool) override
    {
        const int voice = m_next++;
        m_active.insert(voice);
        return voice;
    }
    void Stop(int voice) override { m_active.erase(voice); }
    void Pause(int) override {}
    void Resume(int) override {}
    void SetGain(int, float) override {}
    int activeVoices() const override { return static_cast<int>(m_active.size()); }
    std::string description() const override { return "silent"; }

private:
    int m_next = 0;
    std::set<int> m_active;
};
} // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice(const std::string& driver)
{
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix)
        return nullptr;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
    {
        // The hint is read when the subsystem starts, so `driver` selects nothing if audio is
        // already running.
        if (!driver.empty())
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            Log::Warning(std::string("audio: no audio driver") + (driver.empty() ? "" : " '" + driver + "'") +
                         ": " + SDL_GetError());
            return nullptr;
        }
    }
    mix->Init(MIX_INIT_OGG);
    // SDL's device thread sleeps a buffer's time between buffers and two more when it is closed,
    // so a program that plays into the silent driver pays up to three buffers at exit: its
    // buffers are kept short (there is no sound card to keep fed).
    const int samples = driver == "dummy" ? 64 : 1024;
    // At 44100 Hz, 64 samples last about 1.5 ms and 1024 about 23 ms, so three buffers cost
    // roughly 4 ms instead of 70.
    if (mix->OpenAudio(kFrequency, AUDIO_S16SYS, 2, samples) != 0)
    {
        Log::Warning(std::string("audio: cannot open the output: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // The output may open with other values than those asked for, and streamed voices must be
    // mixed in the actual format.
    mix->QuerySpec(&frequency, &format, &channels);
    return std::make_unique<MixerDevice>(*mix, driver, frequency, format, channels);
}

std::unique_ptr<AudioDevice> CreateSilentDevice()
{
    return std::make_unique<SilentDevice>();
}
} // namespace engine

/*
 * Each sound being played is a voice in m_voices, pairing a device handle with a position that
 * this code counts itself. Play and PlayOneShot add voices through StartVoice, which also
 * registers the source with AudioSystem. The system's frame update then calls Advance, which moves
 * positions on, drops finished voices and sends the gains again. The source unregisters when its
 * last voice goes, in StopVoices or Advance. m_paused covers the whole source, so a voice started
 * while it is set is held as well.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine
{
AudioSource::~AudioSource()
{
    StopVoices(false);
}

void AudioSource::SetMute(bool mute)
{
    m_mute = mute;
    ApplyGains();
}

float AudioSource::CurrentGain() const
{
    if (m_mute)
        return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup)
        gain *= outputAudioMixerGroup->EffectiveGain();
    return gain;
}

void AudioSource::StartVoice(std::shared_ptr<AudioClip> c, bool loopIt, float scale, bool main)
{
    // Refusing empty clips here gives fmod in Advance a positive length to divide by.
    if (!c || c->length() <= 0.0f)
        return;
    AudioDevice& device = AudioSystem::Get().device();
    Voice voice;
    voice.handle = device.Play(*c, loopIt);
    voice.clip = std::move(c);
    voice.scale = scale;
    voice.loop = loopIt;
    voice.main = main;
    device.SetGain(voice.handle, CurrentGain() * scale);
    if (m_paused)
        device.Pause(voice.handle);
    m_voices.push_back(std::move(voice));
    AudioSystem::Get().Register(this);
}

void AudioSource::StopVoices(bool mainOnly)
{
    if (m_voices.empty())
        return;
    AudioSystem& system = AudioSystem::Get();
    // Voices to keep move to the front; with mainOnly false none qualifies, so all of them are
    // stopped.
    auto keep = std::stable_partition(m_voices.begin(), m_voices.end(),
                                      [&](const Voice& v) { return mainOnly && !v.main; });
    // Asking deviceOpen first keeps a stop from opening an output, which device() would do.
    for (auto it = keep; it != m_voices.end(); ++it)
        if (system.deviceOpen())
            system.device().Stop(it->handle);
    m_voices.erase(keep, m_voices.end());
    if (m_voices.empty())
        system.Unregister(this);
}

void AudioSource::Play()
{
    StopVoices(true);
    // Cleared before StartVoice, which would otherwise pause the new main voice; one-shots held by
    // an earlier Pause continue too.
    m_paused = false;
    for (auto& v : m_voices)
        AudioSystem::Get().device().Resume(v.handle);
    StartVoice(clip, loop, 1.0f, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale)
{
    StartVoice(std::move(oneShot), false, std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Pause()
{
    if (m_paused)
        return;
    m_paused = true;
    for (auto& v : m_voices)
        AudioSystem::Get().device().Pause(v.handle);
}

void AudioSource::UnPause()
{
    if (!m_paused)
        return;
    m_paused = false;
    for (auto& v : m_voices)
        AudioSystem::Get().device().Resume(v.handle);
}

void AudioSource::Stop()
{
    // Left set, the flag would hold the next one-shot as soon as it started.
    m_paused = false;
    StopVoices(false);
}

bool AudioSource::isPlaying() const
{
    return !m_paused && !m_voices.empty();
}

float AudioSource::time() const
{
    for (const auto& v : m_voices)
        if (v.main)
            return v.position;
    return 0.0f;
}

void AudioSource::ApplyGains()
{
    if (m_voices.empty())
        return;
    AudioDevice& device = AudioSystem::Get().device();
    const float gain = CurrentGain();
    for (const auto& v : m_voices)
        device.SetGain(v.handle, gain * v.scale);
}

void AudioSource::Advance(float seconds)
{
    if (!m_paused && seconds > 0.0f)
    {
        AudioDevice& device = AudioSystem::Get().device();
        for (auto& v : m_voices)
        {
            v.position += seconds;
            // A 2 s loop at 1.9 s advanced by 0.3 s wraps to 0.2 s, keeping the overshoot.
            if (v.loop)
                v.position = std::fmod(v.position, v.clip->length());
            else if (v.position >= v.clip->length())
            {
                device.Stop(v.handle);
                // Marked now and erased after the loop, because erasing here would invalidate the
                // iteration.
                v.handle = -2; // finished
            }
        }
        m_voices.erase(
            std::remove_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.handle == -2; }),
            m_voices.end());
        if (m_voices.empty())
            AudioSystem::Get().Unregister(this);
    }
    ApplyGains();
}

void AudioSource::Start()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}
} // namespace engine

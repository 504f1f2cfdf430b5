#pragma once
// A component that plays clips, routed through a mixer group.
//
//  - Play() starts `clip` from the beginning; whatever an earlier Play started is cut off.
//  - PlayOneShot(clip) plays a clip over whatever the source is playing; one-shots overlap
//    each other and the main clip and always play once (no loop).
//  - Pause() holds everything the source plays, UnPause() continues it, Stop() ends it all.
//  - mute silences the source without stopping it; volume scales it (0..1).
//  - The level heard is volume x the gains of the output group and the groups above it, read
//    again every frame, so changing a mixer parameter reaches sounds already playing.
// Playback is timed by the engine's real-time clock (not slowed by the game's time scale), so
// isPlaying and time behave the same with or without a sound card.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine
{
class AudioClip;
class AudioMixerGroup;

class AudioSource : public Behaviour
{
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;

    bool mute() const { return m_mute; }
    void SetMute(bool mute);

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    // The main clip or a one-shot is playing and the source is not paused.
    bool isPlaying() const;
    bool paused() const { return m_paused; }
    // Seconds into the main clip (0 when none plays).
    float time() const;
    // Clips sounding now, the main one and one-shots (paused ones included).
    int voiceCount() const { return static_cast<int>(m_voices.size()); }

    // Advances playback by `seconds` of real time and refreshes the levels (the audio system
    // calls it once per frame).
    void Advance(float seconds);
    // The gain the source's clips are played at now.
    float CurrentGain() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice
    {
        std::shared_ptr<AudioClip> clip;
        int handle = -1;
        float position = 0.0f;
        float scale = 1.0f;
        bool loop = false;
        bool main = false;
    };
    void StartVoice(std::shared_ptr<AudioClip> c, bool loopIt, float scale, bool main);
    void StopVoices(bool mainOnly);
    void ApplyGains();

    std::vector<Voice> m_voices;
    bool m_mute = false;
    bool m_paused = false;
};
} // namespace engine

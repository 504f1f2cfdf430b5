#pragma once
// Music and sound effects by clip name, and the two sound switches.
//
// The switches live in one stored integer, "soundlevel": bit 0 set = music off, bit 1 set =
// effects off (0 both on, 1 music off, 2 effects off, 3 both off). Loudness is set on the
// mixer's "MasterVolume", "BGMVolume" and "SFXVolume" parameters, in decibels, from the level
// table `soundLevel` (index 0 = full, index 1 = silent). Every switch is saved at once.
//
// Music plays on its own source, one clip at a time; whether a clip loops is the clip's own
// setting (the menu and game music loop, the win jingle plays once). Effects play on the
// effect source: PlaySFXByName cuts off the effect it started before, PlaySFXByNameOneShot
// plays over everything. A name without a clip plays nothing and is logged, once per name.

#include "common/Globals.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "shell/Singleton.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class AudioClip;
class AudioMixer;
class AudioSource;
} // namespace engine

enum class AudioType
{
    BGM = 0,
    SFX = 1,
};

struct AudioClipProfile
{
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    // Plays again from the start when it ends (music only; effects always play once).
    bool loop = false;
};

class AudioController : public Singleton<AudioController>
{
public:
    static inline const char* const kSoundLevelKey = "soundlevel";
    static constexpr int MUSIC_OFF = 1;
    static constexpr int EFFECTS_OFF = 2;

    // Scene settings.
    std::shared_ptr<engine::AudioMixer> _mixer;
    engine::Ref<engine::AudioSource> _bgmSource;
    engine::Ref<engine::AudioSource> _sfxSourcePrimary;
    std::vector<AudioClipProfile> _bgmClipProfiles;
    std::vector<AudioClipProfile> _sfxClipProfiles;
    // Decibels by level index: 0 = full, 1 = silent.
    std::vector<float> soundLevel{0.0f, -80.0f};

    // The stored switches as last read or written.
    int currentMasterLevel = 0;
    int currentMusicLevel = 0;  // 0 music on, 1 off
    int currentEffectLevel = 0; // 0 effects on, 1 off
    // The step of the single master control (ChangeSoundLevel); full level at every start.
    int currentMasterStep = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Puts the music clip on the music source and starts it from the beginning.
    void PlayBGMByName(const std::string& name);
    // Starts the effect on the effect source, cutting off the one it started before.
    void PlaySFXByName(const std::string& name);
    // Plays the effect over whatever is playing.
    void PlaySFXByNameOneShot(const std::string& name);
    // The clip of that name and kind, or null.
    std::shared_ptr<engine::AudioClip> GetClipByName(const std::string& name, AudioType type) const;

    // Makes sure the menu music "main" plays, without restarting it when it already does.
    void BackHome();
    // The end of a level: back to the menu music.
    void StopGame(Difficult diff, int stage, int level, int moves);

    // Music on/off, effects on/off, and the single master control.
    void ChangeBGMLevel();
    void ChangeSFXLevel();
    void ChangeSoundLevel();
    // The level index after `savedVar`, wrapping to 0 after the last.
    int GetSoundLevel(int savedVar) const;

    bool IsMuted() const { return _isMuted; }
    // Mutes or unmutes the music and the effect source together (adverts play over silence).
    void SetIsMuted(bool muted);

    // The clips the game plays, loaded from the packaged "Audio/<name>" files: the music (with
    // whether it loops) and the effects.
    static std::vector<AudioClipProfile> LoadProfiles(const std::vector<std::pair<std::string, bool>>& clips);

private:
    float LevelDb(int index) const;
    // Writes the switches, sets the mixer from them and saves.
    void StoreSwitches(int bits);
    void SubscribeToGame();
    const AudioClipProfile* FindProfile(const std::string& name, AudioType type) const;

    bool _isMuted = false;
    engine::Subscription m_levelComplete;
    // Names already reported missing, per kind.
    mutable std::set<std::pair<int, std::string>> m_reportedMissing;
};

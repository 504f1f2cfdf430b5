/*
 * Turns clip names into playing music and effects, and keeps the two sound switches the same in
 * fields, mixer and preferences. Awake reads the stored switches, Start sends them to the mixer
 * and starts the menu music, and later changes go through StoreSwitches. The play calls look names
 * up with FindProfile and hand the clip to the music or the effect source. The end of a level
 * arrives through a subscription and leads to BackHome.
 */
#include "audio/AudioController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "play/GameController.h"

#include <algorithm>
#include <cstdio>

using engine::Log;

namespace
{
constexpr const char* kTag = "[AudioController] ";
constexpr const char* kMenuMusic = "main";

std::string Decibels(float db)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(db));
    return text;
}
} // namespace

void AudioController::Awake()
{
    SubscribeToGame();
    // With nothing stored, 0 leaves both on. A stored 2 gives music 0 (on) and effects 1 (off).
    currentMasterLevel = engine::PlayerPrefs::GetInt(kSoundLevelKey, 0);
    currentMusicLevel = currentMasterLevel & 1;
    currentEffectLevel = (currentMasterLevel >> 1) & 1;
    currentMasterStep = 0;
}

void AudioController::SubscribeToGame()
{
    // Awake and Start both call this, so an active subscription must be kept, not doubled.
    if (m_levelComplete.active())
        return;
    if (GameController* game = GameController::instance())
        m_levelComplete =
            game->LevelComplete.Subscribe([this](Difficult d, int s, int l, int m) { StopGame(d, s, l, m); });
}

void AudioController::Start()
{
    // The game controller may have been made after this one.
    SubscribeToGame();
    if (_mixer)
    {
        // The master step is not stored, so the master starts at full; a saved silence comes back
        // through the two switches below.
        _mixer->SetFloat("MasterVolume", LevelDb(0));
        _mixer->SetFloat("BGMVolume", LevelDb(currentMusicLevel));
        _mixer->SetFloat("SFXVolume", LevelDb(currentEffectLevel));
    }
    BackHome();
}

void AudioController::OnDestroy()
{
    // The handler captures this object, so it must be gone before the object is.
    m_levelComplete.Reset();
}

void AudioController::OnApplicationPause(bool paused)
{
    // Only the pausing half is handled here; the music resumes in OnApplicationFocus.
    if (paused && _bgmSource)
        _bgmSource->Pause();
}

void AudioController::OnApplicationFocus(bool focused)
{
    if (focused && _bgmSource)
        _bgmSource->UnPause();
}

const AudioClipProfile* AudioController::FindProfile(const std::string& name, AudioType type) const
{
    const std::vector<AudioClipProfile>* profiles = nullptr;
    if (type == AudioType::BGM)
        profiles = &_bgmClipProfiles;
    else if (type == AudioType::SFX)
        profiles = &_sfxClipProfiles;
    // An entry with a null clip is passed over, so a later entry of the same name can still match.
    // The result points into the profile vector and holds only while that vector is unchanged.
    if (profiles)
        for (const AudioClipProfile& p : *profiles)
            if (p.name == name && p.clip)
                return &p;
    // emplace reports true only for a new pair, which limits the warning to once per kind and
    // name.
    if (m_reportedMissing.emplace(int(type), name).second)
        Log::Warning(std::string(kTag) + "No " + (type == AudioType::BGM ? "music" : "effect") +
                     " clip named \"" + name + "\"; nothing is played");
    return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioController::GetClipByName(const std::string& name,
                                                                  AudioType type) const
{
    const AudioClipProfile* profile = FindProfile(name, type);
    return profile ? profile->clip : nullptr;
}

void AudioController::PlayBGMByName(const std::string& name)
{
    if (!_bgmSource)
        return;
    const AudioClipProfile* profile = FindProfile(name, AudioType::BGM);
    // A missing name still replaces the clip with null, so the previous track does not stay on the
    // source.
    _bgmSource->clip = profile ? profile->clip : nullptr;
    _bgmSource->loop = profile && profile->loop;
    _bgmSource->Play();
    if (profile)
        Log::Info(std::string(kTag) + "Music: " + name + (profile->loop ? " (loop)" : ""));
}

void AudioController::PlaySFXByName(const std::string& name)
{
    if (!_sfxSourcePrimary)
        return;
    _sfxSourcePrimary->clip = GetClipByName(name, AudioType::SFX);
    _sfxSourcePrimary->loop = false;
    _sfxSourcePrimary->Play();
}

void AudioController::PlaySFXByNameOneShot(const std::string& name)
{
    if (!_sfxSourcePrimary)
        return;
    // A missing name leaves the source untouched here, whereas PlaySFXByName would clear its clip.
    if (std::shared_ptr<engine::AudioClip> clip = GetClipByName(name, AudioType::SFX))
        _sfxSourcePrimary->PlayOneShot(std::move(clip));
}

void AudioController::BackHome()
{
    if (!_bgmSource)
        return;
    const std::shared_ptr<engine::AudioClip> main = GetClipByName(kMenuMusic, AudioType::BGM);
    if (!main || _bgmSource->clip != main)
        PlayBGMByName(kMenuMusic);
}

void AudioController::StopGame(Difficult, int, int, int)
{
    BackHome();
}

float AudioController::LevelDb(int index) const
{
    // An empty table must leave early, because clamp needs an upper bound not below 0. With the
    // default two levels, index 5 gives -80 and index -1 gives 0.
    if (soundLevel.empty())
        return 0.0f;
    return soundLevel[std::size_t(std::clamp(index, 0, int(soundLevel.size()) - 1))];
}

void AudioController::StoreSwitches(int bits)
{
    currentMasterLevel = bits & 3;
    currentMusicLevel = currentMasterLevel & 1;
    currentEffectLevel = (currentMasterLevel >> 1) & 1;
    if (_mixer)
    {
        _mixer->SetFloat("BGMVolume", LevelDb(currentMusicLevel));
        _mixer->SetFloat("SFXVolume", LevelDb(currentEffectLevel));
    }
    engine::PlayerPrefs::SetInt(kSoundLevelKey, currentMasterLevel);
    // A switch is a choice the player expects to find again after a crash or a killed app.
    engine::PlayerPrefs::Save();
}

void AudioController::ChangeBGMLevel()
{
    // XOR flips the music bit and keeps the effects bit: 2 becomes 3, and 3 becomes 2 again.
    const int bits = currentMasterLevel ^ MUSIC_OFF;
    Log::Info("Sound Level: " + std::to_string(bits));
    StoreSwitches(bits);
}

void AudioController::ChangeSFXLevel()
{
    const int bits = currentMasterLevel ^ EFFECTS_OFF;
    Log::Info("Sound Level: " + std::to_string(bits));
    StoreSwitches(bits);
}

void AudioController::ChangeSoundLevel()
{
    // With the default table the step goes 0, 1, 0. Each step overwrites both switches, so music
    // turned off on its own comes back on at an audible step.
    currentMasterStep = GetSoundLevel(currentMasterStep);
    const float db = LevelDb(currentMasterStep);
    Log::Info("Sound Level: " + Decibels(db));
    if (_mixer)
        _mixer->SetFloat("MasterVolume", db);
    // The step itself is no switch: stored as an index it would read back as "music off".
    // What is kept is what the player hears: a silent master is music and effects off, any
    // other step both on.
    StoreSwitches(db <= engine::kSilenceDb ? (MUSIC_OFF | EFFECTS_OFF) : 0);
}

int AudioController::GetSoundLevel(int savedVar) const
{
    return savedVar + 1 < int(soundLevel.size()) ? savedVar + 1 : 0;
}

void AudioController::SetIsMuted(bool muted)
{
    _isMuted = muted;
    if (_bgmSource)
        _bgmSource->SetMute(muted);
    if (_sfxSourcePrimary)
        _sfxSourcePrimary->SetMute(muted);
}

std::vector<AudioClipProfile>
AudioController::LoadProfiles(const std::vector<std::pair<std::string, bool>>& clips)
{
    std::vector<AudioClipProfile> profiles;
    for (const auto& [name, loop] : clips)
        profiles.push_back({name, engine::AudioClip::Load("Audio/" + name), loop});
    return profiles;
}

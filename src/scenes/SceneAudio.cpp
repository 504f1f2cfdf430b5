/*
 * Sets up a scene's sound: one object carrying a music source, an effect source and the controller
 * that plays clips by name. AddAudioController makes the sources first, routes each to its mixer
 * group, then hands them to the controller with the clip lists loaded as profiles. The object
 * stays switched off until all of that is done.
 */
#include "scenes/SceneAudio.h"

#include "audio/AudioController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace SceneAudio
{
const std::vector<std::pair<std::string, bool>>& MusicClips()
{
    static const std::vector<std::pair<std::string, bool>> clips{
        {"main", true}, {kGameMusic, true}, {kWinMusic, false}};
    return clips;
}

const std::vector<std::string>& EffectClips()
{
    // Names only, since effects do not loop; AddAudioController adds the loop flag when it loads
    // them.
    static const std::vector<std::string> clips{"move_car", "start_game", "swoosh", "toggle_on", "toggle_off",
                                                "confirm",  "win",        "exit",   "coins",     "star"};
    return clips;
}

AudioController& AddAudioController(engine::GameObject& parent)
{
    engine::GameObject& object = parent.CreateChild("AudioController");
    // Wired while switched off, so the controller wakes with its sources and clips in place.
    object.SetActive(false);
    auto mixer = engine::AudioMixer::CreateDefault();
    auto& music = object.AddComponent<engine::AudioSource>();
    music.outputAudioMixerGroup = mixer->FindGroup("BGM");
    auto& effects = object.AddComponent<engine::AudioSource>();
    effects.outputAudioMixerGroup = mixer->FindGroup("SFX");

    auto& audio = object.AddComponent<AudioController>();
    audio._mixer = mixer;
    audio._bgmSource = &music;
    audio._sfxSourcePrimary = &effects;
    audio._bgmClipProfiles = AudioController::LoadProfiles(MusicClips());
    // LoadProfiles takes names paired with a loop flag, so each effect gets `false`: "coins"
    // becomes {"coins", false}.
    std::vector<std::pair<std::string, bool>> effectList;
    for (const std::string& name : EffectClips())
        effectList.emplace_back(name, false);
    audio._sfxClipProfiles = AudioController::LoadProfiles(effectList);
    object.SetActive(true);
    return audio;
}
} // namespace SceneAudio

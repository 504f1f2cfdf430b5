#pragma once
// The settings screen: the music and effects switches, which mirror the stored "soundlevel"
// bits (bit 0 music off, bit 1 effects off), the label with the current language, the links to
// the privacy policy and the terms, and the place of the consent withdrawal.
//
// Each time the screen is shown the switches are set from the stored bits without raising their
// change events (showing the screen changes nothing stored) and the language label is set
// again, so the first opening shows the language too. A switch the player flips changes the
// stored bit through the audio controller (BindSwitches), then plays its turning animation and
// click (the click obeys the effects switch as it now stands).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine
{
class Animator;
class Text;
class Toggle;
} // namespace engine
class AudioController;

class SettingsMenu : public engine::Behaviour
{
public:
    // Animator states of a switch.
    static inline const char* const kToggleOn = "Toggle On";
    static inline const char* const kToggleOff = "Toggle Off";
    static inline const char* const kTurningOn = "Toggle Turning On";
    static inline const char* const kTurningOff = "Toggle Turning Off";

    // Scene settings.
    engine::Ref<engine::Toggle> m_MusicToggle, m_SoundToggle;
    engine::Ref<engine::Animator> m_MusicToggleAnimator, m_SoundToggleAnimator;
    engine::Ref<engine::Text> m_LanguageLabel;
    engine::Ref<AudioController> m_AudioController;
    std::string m_ToggleOnSFX = "toggle_on";
    std::string m_ToggleOffSFX = "toggle_off";

    // As read when the screen was last shown.
    int m_SoundLevel = 0;
    int m_BGMLevel = 0; // 1: music off
    int m_SFXLevel = 0; // 2: effects off
    std::string m_Language;

    // Raised by the consent-withdrawal control; the consent flow subscribes to it.
    engine::UiEvent<> onWithdrawConsent;

    // Connects the switches' changes to the audio controller and to SetMusicLevel / SetSFXLevel.
    void BindSwitches();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Sets the switches from the stored bits (no change events) and rests their animators.
    void ShowSoundLevel();
    void SetMusicLevel();
    void SetSFXLevel();
    // m_Language = the stored language; the label shows its name in the current table.
    void UpdateLanguageLabel();
    void OnWithdrawConsentClick() { onWithdrawConsent.Invoke(); }

    // The key of a language's own name in the tables: "language_" + the name in lower case.
    static std::string LanguageNameKey(const std::string& language);

private:
    void PlaySwitch(engine::Toggle* toggle, engine::Animator* animator);
    void Subscribe();
    engine::Subscription m_LanguageUpdated;
    bool m_Subscribed = false;
};

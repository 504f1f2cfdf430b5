/*
 * Keeps the settings screen in step with the stored preferences. Showing the screen reads the
 * sound bits and the language into the switches and the label. A flip runs the other way: the
 * listener has the audio controller change its level, then plays the animation and click. The
 * label also follows the localisation controller's update event for as long as the screen is
 * enabled.
 */
#include "ui/SettingsMenu.h"

#include <cctype>

#include "audio/AudioController.h"
#include "engine/anim/Animator.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalizationController.h"
#include "ui/LevelLists.h"

namespace
{
// Sets the toggle silently, because a raised change event would run the BindSwitches listeners and
// alter the audio level just by opening the screen.
void Rest(engine::Toggle* toggle, engine::Animator* animator, bool on)
{
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
    if (animator)
        animator->Play(on ? SettingsMenu::kToggleOn : SettingsMenu::kToggleOff);
}
} // namespace

// Meant to run once per screen: each call adds further listeners, and nothing here removes them.
void SettingsMenu::BindSwitches()
{
    if (engine::Toggle* music = m_MusicToggle.get())
        music->onValueChanged.AddListener(
            [this](bool)
            {
                if (AudioController* audio = m_AudioController.get())
                    audio->ChangeBGMLevel();
                SetMusicLevel();
            });
    if (engine::Toggle* sound = m_SoundToggle.get())
        sound->onValueChanged.AddListener(
            [this](bool)
            {
                if (AudioController* audio = m_AudioController.get())
                    audio->ChangeSFXLevel();
                SetSFXLevel();
            });
}

void SettingsMenu::OnEnable()
{
    ShowSoundLevel();
    UpdateLanguageLabel();
    Subscribe();
}

void SettingsMenu::Start()
{
    // A screen shown before the localisation controller woke hears of its first load here.
    if (!m_Subscribed)
    {
        Subscribe();
        UpdateLanguageLabel();
    }
}

// The flag lets OnEnable and Start both call this without subscribing twice. It stays false while
// there is no controller, which is how Start knows to try again.
void SettingsMenu::Subscribe()
{
    if (m_Subscribed)
        return;
    if (LocalizationController* localization = LocalizationController::instance())
    {
        m_LanguageUpdated = localization->UpdatedEvent().Subscribe([this] { UpdateLanguageLabel(); });
        m_Subscribed = true;
    }
}

void SettingsMenu::OnDisable()
{
    // The callback captures this screen, so the subscription is replaced by an empty one;
    // resetting the flag lets the next OnEnable subscribe again.
    m_LanguageUpdated = {};
    m_Subscribed = false;
}

void SettingsMenu::ShowSoundLevel()
{
    m_SoundLevel = engine::PlayerPrefs::GetInt(AudioController::kSoundLevelKey, 0);
    // A set bit means off: a stored 2 gives m_BGMLevel 0 and m_SFXLevel 2, so the music switch
    // rests on and the effects switch off.
    m_BGMLevel = m_SoundLevel & AudioController::MUSIC_OFF;
    m_SFXLevel = m_SoundLevel & AudioController::EFFECTS_OFF;
    Rest(m_MusicToggle.get(), m_MusicToggleAnimator.get(), m_BGMLevel == 0);
    Rest(m_SoundToggle.get(), m_SoundToggleAnimator.get(), m_SFXLevel == 0);
}

// Reads the state from the toggle itself, so it must run after the toggle has changed. A missing
// toggle counts as off.
void SettingsMenu::PlaySwitch(engine::Toggle* toggle, engine::Animator* animator)
{
    const bool on = toggle && toggle->isOn();
    if (animator)
        animator->Play(on ? kTurningOn : kTurningOff);
    if (AudioController* audio = m_AudioController.get())
        audio->PlaySFXByName(on ? m_ToggleOnSFX : m_ToggleOffSFX);
}

void SettingsMenu::SetMusicLevel()
{
    PlaySwitch(m_MusicToggle.get(), m_MusicToggleAnimator.get());
}

void SettingsMenu::SetSFXLevel()
{
    PlaySwitch(m_SoundToggle.get(), m_SoundToggleAnimator.get());
}

std::string SettingsMenu::LanguageNameKey(const std::string& language)
{
    std::string key = "language_";
    // The unsigned cast matters because tolower is undefined for negative values, which bytes
    // above 127 can be. "German" gives "language_german".
    for (char c : language)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void SettingsMenu::UpdateLanguageLabel()
{
    // With no language stored the label is blanked, and the bare key "language_" is never looked
    // up.
    m_Language = engine::PlayerPrefs::GetString(LocalizationController::kLanguageKey, "");
    engine::Text* label = m_LanguageLabel.get();
    if (!label)
        return;
    // The language's own name from the table ("Deutsch"); the stored name itself when the table
    // has none.
    label->SetText(m_Language.empty() ? m_Language
                                      : LocalisedText(LanguageNameKey(m_Language), {}, m_Language));
    if (const LocalizationController* localization = LocalizationController::instance())
        if (auto font = localization->GetCurrentLocalizationFontAsset())
            label->SetFont(font);
}

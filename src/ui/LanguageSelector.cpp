/*
 * Ties the language toggles to one pending name, m_SelectedLanguage. BindToggles routes the
 * player's clicks to SetLanguage, each enable resets toggles and name from the preferences, and
 * ConfirmLanguage passes the name on.
 */
#include "ui/LanguageSelector.h"

#include "audio/AudioController.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "localisation/LocalizationController.h"

void LanguageSelector::BindToggles()
{
    // To be called once: each call adds another listener, and a second one would play the toggle
    // sound twice.
    for (std::size_t i = 0; i < m_LanguageToggles.size(); ++i)
        if (engine::Toggle* toggle = m_LanguageToggles[i].m_Toggle.get())
            toggle->onValueChanged.AddListener(
                [this, i](bool on)
                {
                    // Only switching on counts; reacting to a toggle going off would make the
                    // language just left the pending choice again.
                    if (on && !m_Showing)
                        SetLanguage(static_cast<int>(i));
                });
}

void LanguageSelector::OnEnable()
{
    ShowStoredLanguage();
}

void LanguageSelector::ShowStoredLanguage()
{
    m_Showing = true;
    for (LanguageToggle& entry : m_LanguageToggles)
        if (engine::Toggle* toggle = entry.m_Toggle.get())
            toggle->SetIsOnWithoutNotify(false);
    m_SelectedLanguage = engine::PlayerPrefs::HasKey(LocalizationController::kLanguageKey)
                             ? engine::PlayerPrefs::GetString(LocalizationController::kLanguageKey)
                             : m_DefaultLanguage;
    LanguageToggle* chosen = nullptr;
    for (LanguageToggle& entry : m_LanguageToggles)
        if (entry.m_LanguageName == m_SelectedLanguage)
        {
            chosen = &entry;
            break;
        }
    if (!chosen && !m_LanguageToggles.empty())
    {
        // The pending name has to follow the mark, or confirming would pass on a language that no
        // toggle shows.
        chosen = &m_LanguageToggles.front();
        m_SelectedLanguage = chosen->m_LanguageName;
    }
    if (chosen && chosen->m_Toggle)
        chosen->m_Toggle->SetIsOnWithoutNotify(true);
    m_Showing = false;
}

void LanguageSelector::SetLanguage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_LanguageToggles.size()))
        return;
    m_SelectedLanguage = m_LanguageToggles[static_cast<std::size_t>(index)].m_LanguageName;
    if (AudioController* audio = m_AudioController.get())
        audio->PlaySFXByName(m_ToggleOnSFX);
}

void LanguageSelector::ConfirmLanguage()
{
    LocalizationController* localization = m_LocalizationController.get();
    if (!localization)
        localization = LocalizationController::instance();
    // The name is empty until the panel is first enabled, and then nothing is passed on.
    if (localization && !m_SelectedLanguage.empty())
        localization->UpdateCurrentLocalization(m_SelectedLanguage);
}

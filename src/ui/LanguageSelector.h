#pragma once
// The language choice: one toggle per language and a confirm control. Showing the panel marks
// the stored language (English when none is stored; the first toggle when no toggle offers the
// stored one). A toggle only makes its language the pending choice; confirming hands it to the
// localisation controller, which stores it, saves and reloads every text. Leaving the panel
// without confirming drops the pending choice.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class Toggle;
}
class AudioController;
class LocalizationController;
class TweenSequencer;

class LanguageSelector : public engine::Behaviour
{
public:
    struct LanguageToggle
    {
        std::string m_LanguageName;
        engine::Ref<engine::Toggle> m_Toggle;
    };

    // Scene settings.
    engine::Ref<LocalizationController> m_LocalizationController;
    std::vector<LanguageToggle> m_LanguageToggles;
    engine::Ref<AudioController> m_AudioController;
    std::string m_ToggleOnSFX = "toggle_on";
    engine::Ref<TweenSequencer> m_TweenIntro, m_TweenOutro;

    std::string m_SelectedLanguage;
    std::string m_DefaultLanguage = "English";

    // Each toggle switched on by the player calls SetLanguage with its index.
    void BindToggles();

    void OnEnable() override;
    // Marks the stored language; called each time the panel is shown.
    void ShowStoredLanguage();
    void SetLanguage(int index);
    void ConfirmLanguage();

private:
    bool m_Showing = false; // toggles are being set by the panel, not by the player
};

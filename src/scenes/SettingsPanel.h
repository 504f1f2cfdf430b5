#pragma once
// The settings screen and the language panel, built under a canvas (or any full-screen parent)
// so that the screen controller can place and open them. Both start hidden; activating their
// root shows them (the settings read the stored switches and language each time).
//
//   SettingsPanels panels = BuildSettingsPanels(canvas, audio, fields);
//   panels.settings->SetActive(true);
//
// The texts are "loc_" objects; `fields` receives them so that the caller hands them to the
// localisation controller (which is added after them) and their font follows the language.

#include <vector>

#include "localisation/LocalizationController.h"

namespace engine
{
class Button;
class GameObject;
} // namespace engine
class AudioController;
class DebugPanel;
class LanguageSelector;
class SettingsMenu;

struct SettingsPanels
{
    engine::GameObject* settings = nullptr; // root of the settings screen
    engine::GameObject* language = nullptr; // root of the language panel
    SettingsMenu* menu = nullptr;
    LanguageSelector* selector = nullptr;
    engine::Button* close = nullptr;               // closes the settings screen
    engine::Button* openLanguage = nullptr;        // opens the language panel
    engine::Button* confirm = nullptr;             // confirms the language and closes the panel
    engine::Button* cancel = nullptr;              // closes the panel, dropping the choice
    engine::GameObject* withdrawConsent = nullptr; // the consent withdrawal's place (hidden)
    DebugPanel* debug = nullptr;                   // only where DebugPanel::Allowed()
};

SettingsPanels BuildSettingsPanels(engine::GameObject& parent, AudioController* audio,
                                   std::vector<LocalizationField>& fields);

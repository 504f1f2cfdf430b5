#pragma once
// A scene that shows the settings screen or the language panel on their own, over the menu's
// backdrop, with the scene's audio and localisation (gridlock --preview settings|language), so
// that they can be looked at and captured headless at any window size and in any language.

#include <string>

namespace engine
{
class Scene;
}

inline constexpr const char* kSettingsPreviewScene = "SettingsPreview";

// The screens the preview can show.
bool IsPreviewScreen(const std::string& screen);
void BuildSettingsPreviewScene(engine::Scene& scene, const std::string& screen);

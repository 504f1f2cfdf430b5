#pragma once
// The application's scenes, by name.

namespace scenes
{
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kGame = "Game";
} // namespace scenes

// Registers the builder of every scene with the SceneManager. Safe to call again.
void RegisterScenes();

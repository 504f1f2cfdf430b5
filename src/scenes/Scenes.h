#pragma once
// The application's scenes, by name.

namespace scenes
{
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kGame = "Game";
} // namespace scenes

struct GameSceneDef;

// Registers the builder of every scene with the SceneManager; the Game scene is built (and
// rebuilt on every reload) with `game`. Safe to call again.
void RegisterScenes();
void RegisterScenes(const GameSceneDef& game);

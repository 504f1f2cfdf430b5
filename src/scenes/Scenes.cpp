/*
 * Gives the SceneManager a builder for each scene name, using a default game definition when the
 * caller passes none.
 */
#include "scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"

void RegisterScenes()
{
    RegisterScenes(GameSceneDef{});
}

void RegisterScenes(const GameSceneDef& game)
{
    engine::SceneManager::Register(scenes::kSplash, BuildSplashScene);
    // Captures a copy, because the builder is kept after the caller's definition may be gone.
    engine::SceneManager::Register(scenes::kGame,
                                   [game](engine::Scene& scene) { BuildGameScene(scene, game); });
}

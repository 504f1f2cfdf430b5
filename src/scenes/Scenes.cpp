#include "scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"

void RegisterScenes()
{
    engine::SceneManager::Register(scenes::kSplash, BuildSplashScene);
    engine::SceneManager::Register(scenes::kGame, BuildGameScene);
}

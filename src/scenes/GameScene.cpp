#include "scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "shell/InstanceController.h"

void BuildGameScene(engine::Scene& scene)
{
    // Controllers are created beneath this object so that the registry finds them.
    engine::GameObject& registry = scene.CreateObject("InstanceController");
    registry.AddComponent<InstanceController>();
}

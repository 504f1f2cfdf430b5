#include "scenes/SplashScene.h"

#include "engine/core/Scene.h"
#include "shell/PageSplash.h"

void BuildSplashScene(engine::Scene& scene)
{
    engine::GameObject& page = scene.CreateObject("PageSplash");
    page.AddComponent<PageSplash>().timeChangeScene = 3;
}

#pragma once

namespace engine
{
class Scene;
}

// The splash scene: the splash page, which opens "Game" after its wait.
void BuildSplashScene(engine::Scene& scene);

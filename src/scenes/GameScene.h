#pragma once

namespace engine
{
class Scene;
}

// The main scene: the registry object with every controller beneath it, the board and screens.
void BuildGameScene(engine::Scene& scene);

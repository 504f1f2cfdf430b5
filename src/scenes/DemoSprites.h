#pragma once
// The platform's sample scene (gridlock --demo-sprites): sprites on a small board, texts in the
// three interface faces and a Chinese line, a pulsing tween, a blinking animator and a crate
// that can be dragged onto a trigger zone.
#include "engine/core/Scene.h"

inline constexpr const char* kDemoSpritesScene = "DemoSprites";

void BuildDemoSpritesScene(engine::Scene& scene);

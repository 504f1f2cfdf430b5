#pragma once
// The interface toolkit's sample scene (gridlock --demo-ui): a canvas with an effects toggle, a
// difficulty drop-down and a music switch above a scrolled grid of 100 level buttons, with the
// menu music playing and effects on taps.
#include "engine/core/Scene.h"

inline constexpr const char* kDemoUiScene = "DemoUi";

void BuildDemoUiScene(engine::Scene& scene);

#pragma once
// The splash screen's behaviour: waits, then opens the main scene.

#include "engine/core/Component.h"

class PageSplash : public engine::Behaviour
{
public:
    // Seconds of game time before the main scene opens.
    float timeChangeScene = 3;

    void Start() override;
    // Opens "Game" in place of the splash scene.
    void NextScene();
};

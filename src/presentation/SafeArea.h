#pragma once
// Fits its object's rectangle into the part of the screen that notches and rounded corners leave
// free: the anchors become the safe area as fractions of the screen. Runs when it starts and
// again whenever the screen's size or safe area changes.

#include "engine/core/Component.h"
#include "presentation/ScreenWatch.h"

class SafeArea : public engine::Behaviour
{
public:
    void Start() override;
    void Update() override;

    // Sets the anchors from the current screen.
    void Apply();

private:
    ScreenWatch m_Watch;
};

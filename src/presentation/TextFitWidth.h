#pragma once
// Keeps a one-line label inside its rectangle: whenever its text or its rectangle's width
// changes (another language, a resized window), the label goes back to its own size and, when the
// line is wider than the rectangle, is made smaller until it fits. Longer words of some
// languages then shrink instead of running over the plate they sit on.

#include <string>

#include "engine/core/Component.h"

class TextFitWidth : public engine::Behaviour
{
public:
    // The label's own size; taken from the text when 0.
    float baseSize = 0.0f;
    // Never smaller than this fraction of baseSize.
    float minimumScale = 0.5f;

    void LateUpdate() override;
    // Fits now.
    void Fit();

private:
    std::string m_Fitted;
    float m_FittedWidth = -1.0f;
};

#pragma once
// Crops a full-screen background texture to the screen's shape, so that it is not squeezed: one
// frame after it is enabled the shown part of the texture keeps its x, y and height and takes
// the width (image height / image width) × shown height / q, q being the screen's height over
// its width in whole numbers. A screen wider than tall has q = 0; it is taken as 1 there, as on
// any screen less than twice as tall as wide. Runs again after a window resize.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "presentation/ScreenWatch.h"

namespace engine
{
class RawImage;
}

class UIBackgroundAspectCorrect : public engine::Behaviour
{
public:
    // Scene settings.
    engine::Ref<engine::RawImage> m_RawImage;
    glm::vec2 m_ImageSize{1080.0f, 2340.0f}; // the texture's width and height

    void OnEnable() override;
    void Update() override;

    void Apply();
    // The corrected texture rectangle for a screen of `width` × `height` pixels.
    static engine::Rect Corrected(engine::Rect uv, glm::vec2 imageSize, int width, int height);

private:
    engine::Routine AfterLayout();
    ScreenWatch m_Watch;
    bool m_Pending = false;
};

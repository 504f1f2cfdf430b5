#pragma once
// Draws every registered Renderable once per frame with the current renderer and the main
// camera, then presents (windows) and writes a requested screenshot. Register it with the
// Runtime; the app does this for the window and for --headless alike.
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Color.h"

namespace engine
{

class Renderer;

class RenderSystem : public System
{
public:
    // Draws with `renderer` (which becomes the current one).
    explicit RenderSystem(Renderer& renderer);
    ~RenderSystem() override;

    int order() const override { return 1000; }
    void Render() override;

    // Draws one frame now (what Render does each frame).
    void DrawFrame();

    // Writes the next drawn frame to `path` as PNG; `done` (optional) gets the outcome.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = {});

    // Colour behind everything when there is no camera.
    Color fallbackBackground = Color::Black();
    Renderer& renderer() const { return *m_Renderer; }
    int lastFrameDrawn() const { return m_LastDrawn; } // renderables drawn last frame

private:
    Renderer* m_Renderer;
    std::string m_ScreenshotPath;
    std::function<void(bool)> m_ScreenshotDone;
    int m_LastDrawn = 0;
};

} // namespace engine

#pragma once
// What the program shows on: a window (or, headless, an offscreen surface of the same size),
// with the render and input systems registered with the Runtime, and an optional screenshot of
// a chosen frame. The app opens one at start-up and closes it at the end.
#include <functional>
#include <memory>
#include <string>

namespace engine
{

class InputSystem;
class Renderer;
class RenderSystem;

struct DisplayOptions
{
    bool headless = false;
    int width = 540; // portrait phone proportions by default
    int height = 960;
    std::string title = "Gridlock";
    // Written as PNG at the frame numbered `screenshotFrame` (Time::frameCount), when set.
    std::string screenshot;
    long long screenshotFrame = -1;
};

class Display
{
public:
    // Null, with a logged error, when no window can be opened.
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    ~Display();

    Renderer& renderer() const { return *m_Renderer; }
    RenderSystem& renderSystem() const { return *m_Render; }
    bool screenshotWanted() const { return !m_Options.screenshot.empty(); }
    // The display open now, or null.
    static Display* Current();
    // Writes the next drawn frame as PNG; `done` learns whether it was written.
    void Screenshot(std::string path, std::function<void(bool)> done = {});
    bool screenshotWritten() const { return m_ScreenshotWritten; }

private:
    class ScreenshotTrigger;
    Display() = default;
    DisplayOptions m_Options;
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<RenderSystem> m_Render;
    std::unique_ptr<InputSystem> m_Input;
    std::unique_ptr<ScreenshotTrigger> m_Trigger;
    bool m_ScreenshotWritten = false;
};

} // namespace engine

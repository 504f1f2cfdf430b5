/*
 * Builds the output chain in dependency order: the renderer, then the render and input systems,
 * then a trigger if a screenshot path was given. The Runtime is handed raw pointers while the
 * Display keeps ownership, so closing the Display also takes its systems down. The newest opened
 * Display is the current one.
 */
#include "engine/render/Display.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine
{

class Display::ScreenshotTrigger : public System
{
public:
    explicit ScreenshotTrigger(Display& d) : m_Display(&d) {}
    int order() const override { return -2000; }
    void PreUpdate() override
    {
        // Testing for equality ties the request to one frame number. The request is only stored
        // here; the next DrawFrame writes the file and reports back.
        if (Time::frameCount != m_Display->m_Options.screenshotFrame)
            return;
        Display* d = m_Display;
        // The callback may hold a raw Display pointer because it is stored in the render system,
        // which that Display owns and destroys first.
        d->m_Render->RequestScreenshot(d->m_Options.screenshot,
                                       [d](bool ok) { d->m_ScreenshotWritten = ok; });
    }

private:
    Display* m_Display;
};

namespace
{
Display* s_Current = nullptr;
}

Display* Display::Current()
{
    return s_Current;
}

void Display::Screenshot(std::string path, std::function<void(bool)> done)
{
    m_Render->RequestScreenshot(std::move(path), std::move(done));
}

std::unique_ptr<Display> Display::Open(const DisplayOptions& options)
{
    std::unique_ptr<Display> d(new Display());
    d->m_Options = options;
    // A window shows its frames on time; headless frames are the same on every run.
    Sprite::waitForPreparedArt = options.headless;
    if (options.headless)
    {
        d->m_Renderer = Renderer::CreateOffscreen(options.width, options.height);
    }
    else
    {
        WindowSettings w;
        w.title = options.title;
        w.width = options.width;
        w.height = options.height;
        // The frame loop paces itself; a blocking present on top would halve the rate.
        w.vsync = false;
        d->m_Renderer = Renderer::CreateWindowed(w);
    }
    if (!d->m_Renderer)
    {
        Log::Error(options.headless ? "[Display] cannot make the offscreen surface"
                                    : "[Display] cannot open a window (is there a display? try --headless)");
        // Nothing has been registered and s_Current is untouched, so a failed Open leaves an
        // earlier display current.
        return nullptr;
    }
    d->m_Render = std::make_unique<RenderSystem>(*d->m_Renderer);
    d->m_Input = std::make_unique<InputSystem>();
    Runtime::Get().AddSystem(d->m_Input.get());
    Runtime::Get().AddSystem(d->m_Render.get());
    if (!options.screenshot.empty())
    {
        d->m_Trigger = std::make_unique<ScreenshotTrigger>(*d);
        Runtime::Get().AddSystem(d->m_Trigger.get());
    }
    s_Current = d.get();
    return d;
}

Display::~Display()
{
    // A later Open may have replaced this display as current; clearing unconditionally would lose
    // the newer one.
    if (s_Current == this)
        s_Current = nullptr;
    // Systems leave the Runtime as they are destroyed; the renderer goes last.
    m_Trigger.reset();
    m_Input.reset();
    m_Render.reset();
    m_Renderer.reset();
}

} // namespace engine

/*
 * Keeps the registry of renderables and draws it as a frame. Objects enter and leave the registry
 * through their own register calls, and DrawFrame works on a sorted snapshot of it. The removal
 * counter links the two: it tells a running pass that pointers in its snapshot may have died.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/text/GlyphAtlas.h"

namespace engine
{
namespace
{

std::vector<Renderable*>& Registry()
{
    static auto* registry = new std::vector<Renderable*>(); // outlives every renderable
    return *registry;
}
// Starts at 1 because a sequence of 0 marks a renderable as unregistered.
uint64_t g_NextSequence = 1;
uint64_t g_Removals = 0; // counts unregistrations, so a draw pass notices one cheaply

} // namespace

Renderable::~Renderable()
{
    UnregisterRenderable();
}

void Renderable::RegisterRenderable()
{
    if (m_Sequence != 0)
        return;
    // Registering again after a removal takes a fresh number, so the item then draws after others
    // equal in queue, order and depth.
    m_Sequence = g_NextSequence++;
    m_RegistryIndex = Registry().size();
    Registry().push_back(this);
}

void Renderable::UnregisterRenderable()
{
    if (m_Sequence == 0)
        return;
    // The last one takes this one's place: removal costs the same however many are registered.
    // The order in the registry means nothing; drawing sorts by sequence.
    auto& r = Registry();
    // Removing B from [A, B, C] moves C to index 1 and gives [A, C]. C's stored index must follow,
    // or its own removal would hit the wrong slot. If this is the last item, it just overwrites
    // itself.
    Renderable* last = r.back();
    r[m_RegistryIndex] = last;
    last->m_RegistryIndex = m_RegistryIndex;
    r.pop_back();
    m_Sequence = 0;
    ++g_Removals;
}

RenderSystem::RenderSystem(Renderer& renderer) : m_Renderer(&renderer)
{
    renderer.MakeCurrent();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Render()
{
    DrawFrame();
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done)
{
    // One request is held at a time: a second one before the next frame replaces both path and
    // callback.
    m_ScreenshotPath = std::move(path);
    m_ScreenshotDone = std::move(done);
}

void RenderSystem::DrawFrame()
{
    Renderer& r = *m_Renderer;
    if (Renderer::Current() != &r)
        r.MakeCurrent();
    const Camera* camera = Camera::main();
    GlyphAtlas::NextFrame();
    r.BeginFrame(camera ? camera->backgroundColor : fallbackBackground);

    // Sorted on a copy: drawing may enable or disable renderables.
    std::vector<Renderable*> items = Registry();
    std::sort(items.begin(), items.end(),
              [](const Renderable* a, const Renderable* b)
              {
                  if (a->renderQueue() != b->renderQueue())
                      return a->renderQueue() < b->renderQueue();
                  if (a->renderOrder() != b->renderOrder())
                      return a->renderOrder() < b->renderOrder();
                  if (a->depth() != b->depth())
                      return a->depth() > b->depth();
                  return a->registrationSequence() < b->registrationSequence();
              });
    RenderContext context{r, camera, camera ? camera->worldToScreenMatrix() : glm::mat4(1.0f),
                          camera ? camera->projection().pixelsPerUnit() : 1.0f};
    int drawn = 0;
    // A reference, not a copy, so lookups see removals made during the pass. Items registered
    // meanwhile wait for the next frame.
    const auto& live = Registry();
    const uint64_t removals = g_Removals;
    if (r.gatheringWanted())
    {
        // While gathering, the renderer's draw calls return without recording, so this extra pass
        // runs each Render with no output and is not counted as drawn.
        r.SetGathering(true);
        for (Renderable* item : items)
            if (g_Removals == removals || std::find(live.begin(), live.end(), item) != live.end())
                item->Render(context);
        r.SetGathering(false);
    }
    for (Renderable* item : items)
    {
        // Only when something went away during the pass is the item looked up again.
        if (g_Removals != removals && std::find(live.begin(), live.end(), item) == live.end())
            continue;
        item->Render(context);
        ++drawn;
    }
    m_LastDrawn = drawn;

    if (!m_ScreenshotPath.empty())
    {
        // Pixels are read before EndFrame presents them and resets the frame.
        const bool ok = r.SavePng(m_ScreenshotPath);
        if (ok)
            Log::Info("[Render] screenshot written to " + m_ScreenshotPath);
        // The request is cleared before the callback runs, so the callback can ask for another
        // screenshot without having it wiped.
        auto done = std::move(m_ScreenshotDone);
        m_ScreenshotPath.clear();
        m_ScreenshotDone = {};
        if (done)
            done(ok);
    }
    r.EndFrame();
}

} // namespace engine

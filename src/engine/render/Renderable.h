#pragma once
// Anything the render system draws each frame: world sprites and texts, and the user interface's
// canvases. A renderable registers itself while it should be drawn (usually from OnEnable to
// OnDisable). Each frame the render system sorts the registered ones by
//   renderQueue (world 0, screen overlays from kOverlayQueue up), then renderOrder,
//   then depth (larger z, farther from the camera, first), then registration order
// and calls Render on each.
#include <cstddef>
#include <cstdint>

#include <glm/mat4x4.hpp>

namespace engine
{

class Camera;
class Renderer;

struct RenderContext
{
    Renderer& renderer;
    const Camera* camera;    // may be null (overlays do not need one)
    glm::mat4 worldToScreen; // identity without a camera
    float pixelsPerUnit;     // screen points per world unit
};

class Renderable
{
public:
    static constexpr int kWorldQueue = 0;
    static constexpr int kOverlayQueue = 1000;

    virtual ~Renderable();
    virtual int renderQueue() const { return kWorldQueue; }
    virtual int renderOrder() const { return 0; }
    virtual float depth() const { return 0.0f; }
    virtual void Render(RenderContext& context) = 0;

    void RegisterRenderable();
    void UnregisterRenderable();
    bool registered() const { return m_Sequence != 0; }
    uint64_t registrationSequence() const { return m_Sequence; }

private:
    uint64_t m_Sequence = 0;
    size_t m_RegistryIndex = 0; // place in the registry while registered
};

} // namespace engine

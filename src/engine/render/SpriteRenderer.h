#pragma once
// Shows a sprite at its object's world transform (position, rotation, scale, parent chain),
// tinted by `color` (alpha is the opacity), ordered by `sortingOrder` (higher draws on top).
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Renderable.h"

namespace engine
{

class Sprite;

enum class SpriteDrawMode
{
    Simple, // the sprite's own size (pixels / pixelsPerUnit) times the object's scale
    Sliced, // nine-slice stretched to `size` (world units)
};

class SpriteRenderer : public Behaviour, public Renderable
{
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1.0f, 1.0f}; // Sliced only

    void SetAlpha(float a) { color.a = a; }
    float alpha() const { return color.a; }

    // Local rectangle covered at scale 1 (pivot at the origin), world units.
    glm::vec2 localSize() const;

    void OnEnable() override { RegisterRenderable(); }
    void OnDisable() override { UnregisterRenderable(); }

    int renderOrder() const override { return sortingOrder; }
    float depth() const override;
    void Render(RenderContext& context) override;
};

} // namespace engine

/*
 * Turns a sprite component's fields into one DrawSprite call: the draw mode decides the size, the
 * pivot places the rectangle, and the object's matrix carries it to the screen.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"

namespace engine
{

glm::vec2 SpriteRenderer::localSize() const
{
    if (drawMode == SpriteDrawMode::Sliced)
        return size;
    return sprite ? sprite->worldSize() : glm::vec2(0.0f);
}

float SpriteRenderer::depth() const
{
    return transform().position().z;
}

void SpriteRenderer::Render(RenderContext& context)
{
    if (!sprite)
        return;
    const glm::vec2 s = localSize();
    const glm::vec2 pivot = sprite->pivot;
    // Puts the pivot at the local origin: size 2 by 4 with pivot (0.5, 0.5) gives the rectangle
    // -1, -2, 2, 4.
    const Rect rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    SpriteDrawOptions options;
    options.color = color;
    options.flipX = flipX;
    options.flipY = flipY;
    options.sliced = drawMode == SpriteDrawMode::Sliced;
    options.borderScale = 1.0f / sprite->pixelsPerUnit;
    DrawSprite(context.renderer, sprite.get(), context.worldToScreen * transform().LocalToWorld(), rect,
               options);
}

} // namespace engine

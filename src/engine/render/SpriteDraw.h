#pragma once
// Drawing a sprite into a rectangle under any transform: the shared piece behind world sprite
// renderers and user-interface images.
#include <glm/mat4x4.hpp>

#include "engine/render/Color.h"
#include "engine/render/Screen.h"

namespace engine
{

class Renderer;
class Sprite;

struct SpriteDrawOptions
{
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Nine-slice: corners keep their size, edges and centre stretch. Border sizes are the
    // sprite's border (natural pixels) times `borderScale` local units per pixel.
    bool sliced = false;
    float borderScale = 1.0f;
    // Part of the sprite shown, in normalised image space from the bottom-left (fills, crops);
    // pass the matching part of the rectangle as localRect.
    Rect uvRect{0, 0, 1, 1};
};

// Draws `sprite` over `localRect` (local space of `localToScreen`, y up). A null sprite draws a
// plain coloured rectangle.
void DrawSprite(Renderer& renderer, Sprite* sprite, const glm::mat4& localToScreen, const Rect& localRect,
                const SpriteDrawOptions& options = {});

} // namespace engine

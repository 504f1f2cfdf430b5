#pragma once
// Tweens of interface properties: anchored positions (screen slides, sequenced moves), the
// opacity of canvas groups and graphics (fades), graphic colours and image fills. Each belongs
// to the element's object, so Tween::Cancel(object) stops it, and it stops by itself when the
// component goes away.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"
#include "engine/tween/Tween.h"

namespace engine
{
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

struct UiTween
{
    static TweenHandle AnchoredPosition(RectTransform& target, glm::vec2 to, float duration);
    // x, y and the transform's z, as a 3-D anchored position.
    static TweenHandle AnchoredPosition3D(RectTransform& target, glm::vec3 to, float duration);
    static TweenHandle AnchoredX(RectTransform& target, float to, float duration);
    static TweenHandle Alpha(CanvasGroup& target, float to, float duration);
    // The alpha of the graphic's colour.
    static TweenHandle Alpha(Graphic& target, float to, float duration);
    static TweenHandle ColorTo(Graphic& target, Color to, float duration);
    static TweenHandle FillAmount(Image& target, float to, float duration);
};
} // namespace engine

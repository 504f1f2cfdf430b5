#pragma once
// CanvasGroup: opacity and input for a whole part of the interface. Mask: clips the drawing and
// the hit-testing of everything below it to its rectangle.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Screen.h"

namespace engine
{
class GameObject;

class CanvasGroup : public Behaviour
{
public:
    // Multiplies the opacity of everything below (and of the groups below).
    float alpha = 1.0f;
    // False: controls below do not react (they still catch the pointer, see blocksRaycasts).
    bool interactable = true;
    // False: the pointer passes through everything below to what lies behind.
    bool blocksRaycasts = true;
    // Stops the groups above from having a say.
    bool ignoreParentGroups = false;

    // What the groups from `go` up to the top say: opacity, interactable, blocks raycasts.
    static float AlphaAt(const GameObject& go);
    static bool InteractableAt(const GameObject& go);
    static bool BlocksRaycastsAt(const GameObject& go);
};

// Clips to the mask's rectangle (axis-aligned on screen). With showMaskGraphic off the mask's
// own image is not drawn, only used as the clip shape.
class Mask : public Behaviour
{
public:
    bool showMaskGraphic = true;

    Rect ScreenRect() const;
    // Whether every enabled mask above `go` (itself included) lets the point through.
    static bool PassesMasks(const GameObject& go, glm::vec2 screenPoint);
};
} // namespace engine

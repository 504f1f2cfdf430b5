#pragma once
// Keyboard focus among the controls of one screen or popup. Tab / Shift+Tab step through them
// in reading order (top to bottom, then left to right), an arrow goes to the nearest control
// that way, Enter or Space presses the focused one (a text field starts its edit), and Escape raises
// Cancelled. A frame drawn around the focused control shows where the focus is.
//
// The component reads keys only while its object is active and it is enabled: a screen keeps
// one on its root, and a popup's own takes over by being shown (the screen's is disabled while
// the popup is up). Keys come from engine/input, so tests press them as they inject touches.
// While a text field is being edited (Input::textInput()) the keys are the field's.

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
class Image;
class Selectable;
class Sprite;

class KeyboardFocus : public Behaviour
{
public:
    // Escape was pressed: the screen goes back, the popup closes.
    Event<> Cancelled;
    // How far the focus frame stands out around the control, in canvas units.
    float outlineMargin = 6.0f;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The focused control, or null (none yet, or it went away or became inactive).
    Selectable* focused() const;
    void Focus(Selectable* control);
    // The next (step > 0) or previous control in reading order, wrapping round; the first or
    // last when nothing is focused.
    void Step(int step);
    // The nearest control lying in that direction from the focused one (screen axes, y up).
    void Toward(glm::vec2 direction);
    // Presses the focused control as a click would; false when nothing was pressed.
    bool Submit();
    // The controls that can take the focus: active and interactable, in reading order.
    std::vector<Selectable*> Controls() const;

private:
    Image& Outline();

    Ref<Selectable> m_focus;
    Ref<GameObject> m_outline;
    std::shared_ptr<Sprite> m_frame;
};

} // namespace engine

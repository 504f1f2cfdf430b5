#pragma once
// Pointer events for the user interface.
//
// Every frame the event system takes the touches of engine/input (the mouse is finger 0) and,
// per pointer, finds what lies under it: the raycast. Elements that can be hit are graphics with
// raycastTarget on, active and enabled, inside every mask above them, under no canvas group that
// lets the pointer through (blocksRaycasts off), on an enabled canvas. The topmost is the one
// drawn last: highest canvas sortingOrder first, then later in the hierarchy.
//
// The topmost hit's object and its parents are searched for a handler, nearest first:
//  - press: IPointerDownHandler (else the IPointerClickHandler) becomes the pressed object; the
//    nearest IDragHandler is the drag target and hears OnInitializePotentialDrag;
//  - move: past pixelDragThreshold the drag target hears OnBeginDrag, then OnDrag on every move;
//    a drag that starts releases the press (OnPointerUp, no click), so a button inside a scroll
//    view does not fire when the view is dragged;
//  - release: OnPointerUp on the pressed object, OnPointerClick when the release lands on the
//    same handler, OnEndDrag on the drag target;
//  - enter/exit as the pointer crosses objects while pressed, and as the mouse moves with no
//    button down (hover).
// Controls decide for themselves whether they react (a non-interactable button ignores the
// press, but still catches it: nothing behind it gets the event).

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine
{
class GameObject;
class Graphic;

struct RaycastResult
{
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int layer = 0;        // the object's layer
    int sortingOrder = 0; // of its canvas
    int depth = 0;        // drawing position within the canvas (later = higher)
    glm::vec2 screenPosition{0.0f};
    bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData
{
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<GameObject*> hovered;
};

struct IPointerDownHandler
{
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler
{
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler
{
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler
{
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler
{
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler
{
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler
{
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler
{
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler
{
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler
{
    virtual ~IScrollHandler() = default;
    // e.delta holds the wheel movement.
    virtual void OnScroll(PointerEventData& e) = 0;
};

// The first active and enabled component of `go` implementing T; and the nearest such object
// from `go` upwards.
template <class T> T* FindHandler(GameObject& go)
{
    for (std::size_t i = 0; i < go.componentCount(); ++i)
    {
        Component& c = go.componentAt(i);
        if (auto* t = dynamic_cast<T*>(&c); t && c.isActiveAndEnabled() && !c.destroyPending())
            return t;
    }
    return nullptr;
}
template <class T> GameObject* FindHandlerObject(GameObject* go)
{
    for (; go; go = go->parent())
        if (FindHandler<T>(*go))
            return go;
    return nullptr;
}

class EventSystem : public System
{
public:
    static EventSystem& Get();

    // Distance in screen pixels a pressed pointer must travel before it drags.
    float pixelDragThreshold = 10.0f;
    // When false, touches of engine/input are not read (tests feed pointers themselves).
    bool readInput = true;

    // Every element under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    // True when some element under the point is on a layer other than `ignoredLayer`.
    bool IsPointerOverUi(glm::vec2 screenPoint, int ignoredLayer = -1) const;

    // Pointer input (what the input reading calls; tests call it directly).
    void PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerMove(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);
    // The wheel over a point.
    void Scroll(glm::vec2 screenPoint, glm::vec2 wheel);
    // A pointer hovering with no button down (the mouse): enter and exit only.
    void Hover(glm::vec2 screenPoint);
    static constexpr int kHoverPointer = -1;
    // Drops every pointer without events (scene changes).
    void Reset();

    const PointerEventData* pointer(int pointerId) const;
    bool IsPointerDragging(int pointerId) const;

    int order() const override { return 50; }
    void PreUpdate() override;

private:
    EventSystem();

    struct Slot
    {
        int id;
        std::unique_ptr<PointerEventData> data;
        // The objects the data points at, watched so a destroyed one reads as null.
        Ref<GameObject> enter, press, rawPress, drag;
        std::vector<Ref<GameObject>> hovered;
    };
    Slot* Find(int pointerId);
    Slot& Data(int pointerId);
    // The slot's watched objects are the truth; Load copies them (null when destroyed) into the
    // event data that handlers see.
    static void Load(Slot& s);
    void UpdateHover(Slot& s, GameObject* now);
    void Release(Slot& s);
    std::vector<Slot> m_pointers;
    glm::vec2 m_lastMouse{0.0f};
};
} // namespace engine

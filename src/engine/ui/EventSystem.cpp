/*
 * Turns touches, mouse movement and the wheel into calls on interface handlers. PreUpdate feeds
 * the pointer methods, which raycast the point by walking the canvases with Visit and pass the
 * topmost hit to the press, drag, hover or scroll logic. Each pointer has a Slot that lasts until
 * Reset and holds watched references, because a handler may destroy the objects involved. Load
 * copies these into the event data, so it has to run again after a slot changes or a handler
 * returns.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine
{
namespace
{
// Shared by the whole walk of one canvas; depth numbers the graphics in drawing order and starts
// again at 0 for the next canvas.
struct Walk
{
    glm::vec2 point;
    std::vector<RaycastResult>* out;
    int depth = 0;
};

bool Inside(const Rect& r, glm::vec2 p)
{
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// Walks down the drawing order, carrying what the objects above decided: a subtree under a
// group that lets the pointer through, or outside a mask, is skipped whole.
void Visit(GameObject& go, int sortingOrder, Walk& w, bool isStart, bool blocks,
           const glm::mat4& parentToWorld, const Rect& parentRect)
{
    if (!go.activeInHierarchy())
        return;
    // Positions and rectangles are carried down, so each element costs one step, not a walk up.
    RectTransform* rt = go.GetComponent<RectTransform>();
    Rect rect{};
    if (rt)
    {
        if (!isStart)
            rt->SyncIn(parentRect);
        rect = rt->RectIn(parentRect);
    }
    const glm::mat4 toWorld =
        isStart ? go.transform().LocalToWorld() : parentToWorld * go.transform().LocalMatrix();
    glm::vec2 local{0.0f};
    bool localKnown = false;
    // Graphics are only collected in the loop and tested after it, so a group or mask on the same
    // object counts whatever the order of the components.
    std::vector<Graphic*> graphics;
    for (std::size_t i = 0; i < go.componentCount(); ++i)
    {
        Component& c = go.componentAt(i);
        if (auto* canvas = dynamic_cast<Canvas*>(&c);
            canvas && !isStart && canvas->enabled() && canvas->overrideSorting)
            return; // hit-tested with its own canvas
        // A group that ignores its parents starts afresh from true; otherwise one refusal above is
        // enough. The walk goes on even when blocks is false, since a group further down may
        // ignore this one.
        if (auto* g = dynamic_cast<CanvasGroup*>(&c); g && g->enabled())
            blocks = (g->ignoreParentGroups ? true : blocks) && g->blocksRaycasts;
        if (auto* m = dynamic_cast<Mask*>(&c); m && m->enabled() && !Inside(m->ScreenRect(), w.point))
            return;
        if (auto* g = dynamic_cast<Graphic*>(&c))
            graphics.push_back(g);
    }
    for (Graphic* g : graphics)
    {
        const int depth = w.depth++;
        if (!blocks || !g->enabled() || !g->raycastTarget || g->destroyPending() || !rt)
            continue;
        if (!localKnown)
        {
            // The screen point is taken as a world position at z 0. The matrix is inverted at most
            // once per object, and only when a graphic there is a candidate.
            const glm::vec4 p = glm::inverse(toWorld) * glm::vec4(w.point, 0.0f, 1.0f);
            local = {p.x, p.y};
            localKnown = true;
        }
        if (!g->RaycastLocal(local, rect))
            continue;
        RaycastResult r;
        r.gameObject = &go;
        r.graphic = g;
        r.layer = go.layer();
        r.sortingOrder = sortingOrder;
        r.depth = depth;
        r.screenPosition = w.point;
        w.out->push_back(r);
    }
    for (GameObject* child : go.children())
        Visit(*child, sortingOrder, w, false, blocks, toWorld, rect);
}

// Calls the nearest object from the target upwards that has a handler and returns it, or null if
// there is none. ExecuteOn tries the given object alone.
template <class T, class F> GameObject* Execute(GameObject* target, F&& call)
{
    GameObject* handlerObject = FindHandlerObject<T>(target);
    if (handlerObject)
        if (T* h = FindHandler<T>(*handlerObject))
            call(*h);
    return handlerObject;
}

template <class T, class F> void ExecuteOn(GameObject* go, F&& call)
{
    if (go)
        if (T* h = FindHandler<T>(*go))
            call(*h);
}
} // namespace

// The first call builds the instance, and its constructor registers it with Runtime; no input is
// read before that.
EventSystem& EventSystem::Get()
{
    static EventSystem instance;
    return instance;
}

EventSystem::EventSystem()
{
    Runtime::Get().AddSystem(this);
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 point) const
{
    std::vector<RaycastResult> out;
    for (Canvas* c : Canvas::all())
    {
        // Other nested canvases are covered by the walk of the canvas above them; starting from
        // them here as well would list their graphics twice.
        if (!c->isActiveAndEnabled() || !(c->isRootCanvas() || c->overrideSorting))
            continue;
        GameObject& start = c->gameObject();
        // A separately sorted canvas still obeys the groups and masks above it.
        if (GameObject* parent = start.parent())
            if (!CanvasGroup::BlocksRaycastsAt(*parent) || !Mask::PassesMasks(*parent, point))
                continue;
        Walk w{point, &out};
        RectTransform& startRect = c->rectTransform();
        startRect.SyncChain();
        Visit(start, c->effectiveSortingOrder(), w, true, true, glm::mat4(1.0f),
              startRect.parentRect() ? startRect.parentRect()->rect() : Rect{});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastResult& a, const RaycastResult& b)
                     {
                         // Order 10 depth 0 comes before order 5 depth 7, which comes before order
                         // 5 depth 2. Full ties keep the order of Canvas::all(), as the sort is
                         // stable.
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder > b.sortingOrder;
                         return a.depth > b.depth;
                     });
    return out;
}

// Looks at every hit, not just the topmost, so an element on the ignored layer does not hide one
// on another layer beneath it.
bool EventSystem::IsPointerOverUi(glm::vec2 point, int ignoredLayer) const
{
    for (const RaycastResult& r : RaycastAll(point))
        if (r.layer != ignoredLayer)
            return true;
    return false;
}

EventSystem::Slot* EventSystem::Find(int pointerId)
{
    for (auto& s : m_pointers)
        if (s.id == pointerId)
            return &s;
    return nullptr;
}

// The reference holds only until another pointer is added, as the vector may then move its slots;
// the event data is allocated apart and stays where it is.
EventSystem::Slot& EventSystem::Data(int pointerId)
{
    if (Slot* s = Find(pointerId))
    {
        Load(*s);
        return *s;
    }
    m_pointers.push_back(Slot{pointerId, std::make_unique<PointerEventData>(), {}, {}, {}, {}, {}});
    m_pointers.back().data->pointerId = pointerId;
    return m_pointers.back();
}

void EventSystem::Load(Slot& s)
{
    PointerEventData& e = *s.data;
    e.pointerEnter = s.enter.get();
    e.pointerPress = s.press.get();
    e.rawPointerPress = s.rawPress.get();
    e.pointerDrag = s.drag.get();
    e.hovered.clear();
    for (auto& h : s.hovered)
        if (h)
            e.hovered.push_back(h.get());
}

const PointerEventData* EventSystem::pointer(int pointerId) const
{
    for (const auto& s : m_pointers)
        if (s.id == pointerId)
            return s.data.get();
    return nullptr;
}

bool EventSystem::IsPointerDragging(int pointerId) const
{
    const PointerEventData* e = pointer(pointerId);
    return e && e->dragging;
}

// Moving from a label inside a button inside a panel to an icon in the same panel, the label and
// then the button hear exit, the icon hears enter and the panel hears nothing. Exits run from the
// inside out, enters from the outside in. With null, every object still hovered hears exit.
void EventSystem::UpdateHover(Slot& s, GameObject* now)
{
    PointerEventData& e = *s.data;
    // The chain from the new object up; objects that left it hear exit, new ones enter.
    std::vector<GameObject*> chain;
    for (GameObject* o = now; o; o = o->parent())
        chain.push_back(o);
    std::vector<Ref<GameObject>> old = s.hovered;
    for (const auto& ref : old)
        if (GameObject* o = ref.get(); o && std::find(chain.begin(), chain.end(), o) == chain.end())
            ExecuteOn<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    std::vector<Ref<GameObject>> chainRefs(chain.begin(), chain.end());
    for (auto it = chainRefs.rbegin(); it != chainRefs.rend(); ++it)
    {
        GameObject* o = it->get();
        if (!o)
            continue;
        const bool known =
            std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.get() == o; });
        if (!known)
            ExecuteOn<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
    s.hovered.clear();
    for (const auto& r : chainRefs)
        if (r)
            s.hovered.push_back(r);
    s.enter = now;
    Load(s);
}

void EventSystem::PointerDown(int pointerId, glm::vec2 point)
{
    Slot& s = Data(pointerId);
    PointerEventData& e = *s.data;
    // Has to come before the event data is overwritten, so the old press ends with its last known
    // position and hit.
    if (s.press || s.drag)
        Release(s); // a press we never saw end
    const auto hits = RaycastAll(point);
    const RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
    // Watched, since hover and press handlers may destroy it before the later steps use it.
    Ref<GameObject> target(top.gameObject);
    e.position = point;
    e.delta = {0.0f, 0.0f};
    e.pressPosition = point;
    e.pointerCurrentRaycast = top;
    e.pointerPressRaycast = top;
    e.dragging = false;
    // Set before OnInitializePotentialDrag goes out, so the drag target can switch it off there
    // and start dragging on the first move.
    e.useDragThreshold = true;
    e.eligibleForClick = true;
    UpdateHover(s, target.get());

    GameObject* pressed =
        Execute<IPointerDownHandler>(target.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (!pressed)
        pressed = FindHandlerObject<IPointerClickHandler>(target.get());
    const float now = Time::unscaledTime;
    if (pressed && pressed == s.press.get() && now - e.clickTime < 0.3f)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    s.press = pressed;
    s.rawPress = target.get();
    s.drag = FindHandlerObject<IDragHandler>(target.get());
    Load(s);
    ExecuteOn<IInitializePotentialDragHandler>(s.drag.get(), [&](IInitializePotentialDragHandler& h)
                                               { h.OnInitializePotentialDrag(e); });
    Load(s);
}

void EventSystem::PointerMove(int pointerId, glm::vec2 point)
{
    Slot& s = Data(pointerId);
    PointerEventData& e = *s.data;
    e.delta = point - e.position;
    e.position = point;
    if (e.delta == glm::vec2(0.0f))
        return;
    const auto hits = RaycastAll(point);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(s, e.pointerCurrentRaycast.gameObject);

    // Measured from the press, not from the last move: (100, 100) to (106, 108) is exactly 10 and
    // starts a drag at the default threshold. OnBeginDrag and the first OnDrag come in the same
    // move.
    if (s.drag && !e.dragging &&
        (!e.useDragThreshold || glm::length(point - e.pressPosition) >= pixelDragThreshold))
    {
        ExecuteOn<IBeginDragHandler>(s.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        Load(s);
    }
    if (e.dragging && s.drag)
    {
        // When one object holds both press and drag, the press is kept, so letting go over it can
        // still click after a drag.
        if (s.press && s.press.get() != s.drag.get())
        {
            ExecuteOn<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            s.press.reset();
            s.rawPress.reset();
            Load(s);
        }
        ExecuteOn<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
        Load(s);
    }
}

void EventSystem::PointerUp(int pointerId, glm::vec2 point)
{
    Slot* found = Find(pointerId);
    if (!found)
        return;
    Load(*found);
    // A release at a new place counts as a move first, so a drag gets its last stretch before it
    // ends.
    if (point != found->data->position)
        PointerMove(pointerId, point);
    Load(*found);
    const auto hits = RaycastAll(point);
    found->data->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Release(*found);
}

void EventSystem::Release(Slot& s)
{
    PointerEventData& e = *s.data;
    Ref<GameObject> under(e.pointerCurrentRaycast.gameObject);
    ExecuteOn<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    Load(s);
    GameObject* clickTarget = FindHandlerObject<IPointerClickHandler>(under.get());
    // Both must be the same object: a child that took the press with only a down handler gives no
    // click to a parent that handles clicks.
    if (s.press && s.press.get() == clickTarget && e.eligibleForClick)
        ExecuteOn<IPointerClickHandler>(s.press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    Load(s);
    if (s.drag && e.dragging)
        ExecuteOn<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    s.press.reset();
    s.rawPress.reset();
    s.drag.reset();
    // A finger that lifts leaves whatever it was over.
    UpdateHover(s, nullptr);
}

// Uses event data of its own, so no pointer's press or hover changes. Only the topmost hit and its
// parents are tried, not elements behind it.
void EventSystem::Scroll(glm::vec2 point, glm::vec2 wheel)
{
    const auto hits = RaycastAll(point);
    if (hits.empty())
        return;
    PointerEventData e;
    e.position = point;
    e.delta = wheel;
    e.pointerCurrentRaycast = hits.front();
    Execute<IScrollHandler>(hits.front().gameObject, [&](IScrollHandler& h) { h.OnScroll(e); });
}

// Hover is forgotten too, so an object still under the pointer hears enter again at the next move
// or press.
void EventSystem::Reset()
{
    m_pointers.clear();
}

void EventSystem::PreUpdate()
{
    if (!readInput)
        return;
    for (const Touch& t : Input::touches())
        switch (t.phase)
        {
        case TouchPhase::Began:
            PointerDown(t.fingerId, t.position);
            break;
        case TouchPhase::Moved:
            PointerMove(t.fingerId, t.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            PointerUp(t.fingerId, t.position);
            break;
        }
    // The wheel scrolls what is under the mouse pointer.
    const glm::vec2 mouse = Input::mousePosition();
    if (Input::mouseScrollDelta() != glm::vec2(0.0f))
        Scroll(mouse, Input::mouseScrollDelta());
    // A mouse moving with no button down hovers (highlights) what it is over.
    if (mouse != m_lastMouse)
    {
        m_lastMouse = mouse;
        // While the button is held, finger 0 follows the mouse; the hover pointer keeps its old
        // chain until the mouse next moves with the button up.
        if (!Input::GetMouseButton(0))
            Hover(mouse);
    }
}

void EventSystem::Hover(glm::vec2 point)
{
    Slot& s = Data(kHoverPointer);
    s.data->position = point;
    const auto hits = RaycastAll(point);
    s.data->pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    UpdateHover(s, s.data->pointerCurrentRaycast.gameObject);
}
} // namespace engine

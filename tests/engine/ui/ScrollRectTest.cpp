/*
 * Drives a scroll view with simulated presses, drags and wheel notches and checks where its
 * content ends up. MakeScroll builds the view, lays it out and leaves the content's rect in
 * `content`, so a test calls it before anything else; Drag then sends pointer events through the
 * EventSystem and steps a frame after each move. The content is 1200 tall in a view of 400, which
 * gives a scroll range of 800: anchoredPosition().y is 0 at the top and 800 at the bottom, while
 * the normalised position runs from 1 to 0.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace
{
// Takes sideways drags for itself and hands the rest to ordinary scrolling, the way a paged
// list over vertical panels does.
class SwipeTaker : public ScrollRect
{
public:
    int swipes = 0;
    glm::vec2 travel{0.0f};
    void OnBeginDrag(PointerEventData& e) override
    {
        travel = {0, 0};
        // The base class is begun for each drag, because its direction is not known yet and later
        // moves may still be passed on.
        ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(PointerEventData& e) override
    {
        // The whole drag so far decides, not the latest move. Steps of (30, 2) give 30 > 6 and are
        // taken; steps of (3, 20) give 3 against 60 and go to the base class.
        travel += e.delta;
        if (std::abs(travel.x) > 3 * std::abs(travel.y))
        {
            ++swipes;
            return;
        }
        ScrollRect::OnDrag(e);
    }
};
} // namespace

class ScrollRectTest : public UiFixture
{
protected:
    // A 400 x 400 viewport over a 400 x 1200 content anchored to its top.
    template <class T = ScrollRect> T& MakeScroll()
    {
        GameObject& view = Panel(*canvasObject, "View", {0, 0}, {400, 400}).gameObject();
        view.AddComponent<Mask>();
        GameObject& contentObject = view.CreateChild("Content");
        RectTransform& c = RectOf(contentObject);
        c.StretchAcrossTop(1200);
        contentObject.AddComponent<Image>();
        T& scroll = view.AddComponent<T>();
        scroll.content = &c;
        scroll.horizontal = false;
        content = &c;
        // Lays the new rects out now, so that a test can press or read positions before the first
        // frame.
        Refresh();
        return scroll;
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10)
    {
        EventSystem::Get().PointerDown(0, ScreenAt(from));
        for (int i = 1; i <= steps; ++i)
        {
            // The cast keeps i / steps from being an integer division, which would give 0 until
            // the last step. The last move lands on `to`, so the release adds no travel.
            EventSystem::Get().PointerMove(0, ScreenAt(from + (to - from) * (static_cast<float>(i) / steps)));
            Frame();
        }
        EventSystem::Get().PointerUp(0, ScreenAt(to));
    }
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndButtonsInsideDoNotClick)
{
    ScrollRect& scroll = MakeScroll();
    scroll.inertia = false;
    int clicks = 0;
    GameObject& buttonObject = Panel(content->gameObject(), "Button", {0, 0}, {300, 300}).gameObject();
    // The top edge is 50 below the content's top, so the button spans canvas heights 150 to -150
    // and lies under the press at (0, 0).
    RectOf(buttonObject).Place({0.5f, 1}, {0.5f, 1}, {0, -50}, {300, 300});
    buttonObject.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Refresh();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";

    Drag({0, 0}, {0, 300});
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.5f);
    EXPECT_EQ(clicks, 0) << "a drag that started on the button is not a click";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 300.0f / 800.0f, 1e-3f);

    // A tap without travel still clicks the button.
    RectOf(buttonObject).SetAnchoredPosition({0, -350});
    // The content's top is now at 200 + 300 = 500, so a button 350 below it again spans 150 to
    // -150, under the tap. No frame runs before the click, hence the refresh by hand.
    Refresh();
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 1);

    // Normalised positions move the content directly.
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f);
    scroll.SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollRectTest, ElasticEdgesGiveWayAndSpringBack)
{
    ScrollRect& scroll = MakeScroll();
    scroll.inertia = false;
    // Dragging down at the top pulls the content past its end, less than the pointer moved.
    EventSystem::Get().PointerDown(0, ScreenAt({0, 0}));
    EventSystem::Get().PointerMove(0, ScreenAt({0, -100}));
    EventSystem::Get().PointerMove(0, ScreenAt({0, -200}));
    const float pulled = content->anchoredPosition().y;
    // The pointer went 200 down and no frame has run since the press; a pull of the full 200 would
    // mean the edge gave no resistance.
    EXPECT_LT(pulled, -20.0f);
    EXPECT_GT(pulled, -200.0f);
    EventSystem::Get().PointerUp(0, ScreenAt({0, -200}));
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f) << "back at the top a second later";

    // Clamped views never leave their limits.
    scroll.movementType = ScrollRect::MovementType::Clamped;
    Drag({0, 0}, {0, -200});
    // Read straight after the release, with no frame in between, so a spring back cannot have
    // hidden an overshoot.
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnAndSlowsDown)
{
    ScrollRect& scroll = MakeScroll();
    Drag({0, -150}, {0, 150}, 5); // 60 units a frame
    const float released = content->anchoredPosition().y;
    // 60 units in a frame of 1/60 s is about 3600 units a second, far above this bound.
    EXPECT_GT(scroll.velocity().y, 100.0f);
    Frame();
    const float after1 = content->anchoredPosition().y;
    Frame();
    const float after2 = content->anchoredPosition().y;
    EXPECT_GT(after1, released);
    EXPECT_LT(after2 - after1, after1 - released) << "slowing down";
    // Ten seconds of frames. The velocity has to reach exactly zero, so a decay that merely gets
    // smaller is not enough.
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
    EXPECT_LE(content->anchoredPosition().y, 800.5f) << "comes to rest within the content";
}

TEST_F(ScrollRectTest, ASubclassHookCanTakeTheDragInstead)
{
    SwipeTaker& scroll = MakeScroll<SwipeTaker>();
    scroll.inertia = false;
    Drag({-150, 0}, {150, 20});
    EXPECT_GT(scroll.swipes, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f) << "the sideways drag did not scroll";

    scroll.swipes = 0;
    Drag({0, 0}, {30, 200});
    EXPECT_EQ(scroll.swipes, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 0.5f) << "a mostly vertical drag scrolls as usual";
}

// The mouse wheel reaches the scroll view under the pointer, through a button inside it: a notch
// towards the user shows what lies further down, and a clamped view stops at the end.
TEST_F(ScrollRectTest, TheWheelScrollsTheViewUnderThePointer)
{
    ScrollRect& scroll = MakeScroll();
    scroll.movementType = ScrollRect::MovementType::Clamped;
    GameObject& buttonObject = Panel(content->gameObject(), "Button", {0, 0}, {300, 300}).gameObject();
    RectOf(buttonObject).Place({0.5f, 1}, {0.5f, 1}, {0, -150}, {300, 300});
    buttonObject.AddComponent<Button>();
    Refresh();
    // The fixture switches this off. The wheel arrives through Input, not through direct
    // EventSystem calls as in Drag.
    EventSystem::Get().readInput = true;
    auto wheel = [&](glm::vec2 at, float notches)
    {
        Input::MouseMoved(ScreenAt(at));
        Input::MouseWheel({0, notches});
        Input::Update();
        Frame();
        Input::Update(); // the next frame has no wheel of its own
        Frame();
    };

    wheel({0, 0}, -2);
    EXPECT_NEAR(content->anchoredPosition().y, 2 * scroll.scrollSensitivity, 0.01f);
    wheel({0, 0}, 1);
    EXPECT_NEAR(content->anchoredPosition().y, scroll.scrollSensitivity, 0.01f);
    wheel({0, 0}, -100);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f) << "stops at the bottom end";
    // x = 500 is outside the view's half width of 200. Five notches up would move the content away
    // from 800 if they reached it.
    wheel({500, 0}, 5);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f) << "a wheel beside the view leaves it alone";
    // Input is shared state that UiFixture does not reset, so the mouse is cleared here for later
    // tests.
    Input::Reset();
}

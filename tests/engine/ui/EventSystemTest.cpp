/*
 * Checks how pointer input finds its target and what the controls do with it. Panels are laid out
 * on the fixture's canvas, Refresh brings the geometry up to date, and pointer calls or raycasts
 * are then made at points given in canvas units from the centre and converted by ScreenAt. Results
 * are gathered in lists: button names in clicks, handler calls in Recorder's log, toggle changes
 * in a local vector. The order of those lists is part of what is tested. The last test takes the
 * longer path, from queued Input events through frames to the controls.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace
{
// Records what reaches it.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler
{
public:
    // Not owned. It must be set before the first event arrives, since the handlers use it without
    // a null check, and the vector must outlive the events.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject().name() + " down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(gameObject().name() + " up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(gameObject().name() + " click"); }
};
} // namespace

class EventSystemTest : public UiFixture
{
protected:
    // Builds an image with a button on it; the image is what the pointer hits. The listener keeps
    // the name pointer itself, so callers pass string literals.
    Button& MakeButton(GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size)
    {
        Image& image = Panel(parent, name, pos, size);
        Button& b = image.gameObject().AddComponent<Button>();
        b.onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, ClickReachesOnlyTheTopmostElement)
{
    // Back covers x -200 to 200 and Front x 0 to 200. The point (100, 0) lies in both, (-150, 0)
    // in Back alone.
    Button& back = MakeButton(*canvasObject, "Back", {0, 0}, {400, 400});
    MakeButton(*canvasObject, "Front", {100, 0}, {200, 200}); // later sibling: drawn over Back
    Refresh();

    Click(ScreenAt({100, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    Click(ScreenAt({-150, 0})); // only Back is there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));

    // A label on the button is hit first; the click still goes to the button above it.
    GameObject& label = Element(back.gameObject(), "Label", {-150, 0}, {50, 50});
    label.AddComponent<Image>();
    Refresh();
    Click(ScreenAt({-150, 0}));
    EXPECT_EQ(clicks.back(), "Back");
    EXPECT_EQ(clicks.size(), 3u);

    // Pressing on one button and releasing on another clicks neither.
    EventSystem::Get().PointerDown(0, ScreenAt({100, 0}));
    // The release at (-150, -150) is over Back, outside Front's y range of -100 to 100, so press
    // and release have different targets.
    EventSystem::Get().PointerUp(0, ScreenAt({-150, -150}));
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetThroughAndDisableControls)
{
    MakeButton(*canvasObject, "Button", {0, 0}, {300, 300});
    GameObject& overlay = Panel(*canvasObject, "Overlay", {0, 0}, {1000, 1000}).gameObject();
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();
    Refresh();

    Click(ScreenAt({0, 0}));
    EXPECT_TRUE(clicks.empty()) << "a panel over the button catches the pointer";

    // No Refresh follows: the flag is read at the time of the raycast, so the next click already
    // falls through to the button.
    group.blocksRaycasts = false;
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});

    // A group around the button that is not interactable: the button catches, but ignores.
    group.blocksRaycasts = true;
    // The overlay is taken out by deactivating it, so from here on the holder's group alone
    // decides what happens to the button.
    overlay.SetActive(false);
    GameObject& holder = Element(*canvasObject, "Holder", {0, 0}, {10, 10});
    holder.AddComponent<CanvasGroup>().interactable = false;
    canvasObject->FindChild("Button")->SetParent(&holder);
    Refresh();
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(clicks.size(), 1u);
    // The count staying at 1 could also mean that the button was missed. The raycast rules that
    // out: the button is still hit and swallows the click.
    EXPECT_EQ(EventSystem::Get().RaycastAll(ScreenAt({0, 0})).front().gameObject->name(), "Button");

    // A non-interactable button behind nothing: no click either; interactable again: click.
    holder.GetComponent<CanvasGroup>()->interactable = true;
    Button* b = canvasObject->FindChild("Holder/Button")->GetComponent<Button>();
    // The button has its own flag besides the group's, and both must allow interaction. The group
    // was switched back on just before, so the missing click comes from the button's flag.
    b->SetInteractable(false);
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(clicks.size(), 1u);
    b->SetInteractable(true);
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, RaycastAllListsEveryElementTopmostFirstWithLayers)
{
    Image& back = Panel(*canvasObject, "Back", {0, 0}, {600, 600});
    // Middle is a child of Back and is drawn over its parent, so it comes before Back in the hits
    // although both contain the centre.
    Image& middle = Panel(back.gameObject(), "Middle", {0, 0}, {300, 300});
    middle.gameObject().SetLayer(9);
    Image& hidden = Panel(*canvasObject, "Hidden", {0, 0}, {600, 600});
    hidden.raycastTarget = false;
    Image& off = Panel(*canvasObject, "Off", {0, 0}, {600, 600});
    off.gameObject().SetActive(false);

    // A second canvas sorted above the first wins even though it was made earlier in no order.
    GameObject& popupCanvas = SceneManager::ActiveScene().CreateObject("Popup");
    popupCanvas.AddComponent<Canvas>().sortingOrder = 10;
    popupCanvas.AddComponent<CanvasScaler>();
    Image& popup = Panel(popupCanvas, "PopupPanel", {0, 0}, {100, 100});
    popup.gameObject().SetLayer(5);
    Refresh();

    auto hits = EventSystem::Get().RaycastAll(ScreenAt({0, 0}));
    std::vector<std::string> names;
    std::vector<int> layers;
    for (const auto& h : hits)
    {
        names.push_back(h.gameObject->name());
        layers.push_back(h.layer);
    }
    // Hidden and Off are later siblings of Back and would precede it if they counted. One is no
    // raycast target and the other is inactive, so neither appears.
    EXPECT_EQ(names, (std::vector<std::string>{"PopupPanel", "Middle", "Back"}));
    EXPECT_EQ(layers, (std::vector<int>{5, 9, 0}));

    // Outside the popup, only layer-9 material: not "over the interface" when 9 is ignored.
    popup.gameObject().SetActive(false);
    back.raycastTarget = false;
    EXPECT_TRUE(EventSystem::Get().IsPointerOverUi(ScreenAt({0, 0})));
    // With the popup inactive and Back no longer a target, Middle on layer 9 is the one hit left,
    // and ignoring 9 leaves none. The point (500, 900) lies outside Middle's 150-unit half-width,
    // so nothing is there to begin with.
    EXPECT_FALSE(EventSystem::Get().IsPointerOverUi(ScreenAt({0, 0}), 9));
    EXPECT_FALSE(EventSystem::Get().IsPointerOverUi(ScreenAt({500, 900}), 9));
}

// Reordering siblings changes which of two overlapping elements is on top, at once.
TEST_F(EventSystemTest, SiblingOrderDecidesWhichOverlappingElementIsOnTop)
{
    Panel(*canvasObject, "First", {0, 0}, {300, 300});
    Image& second = Panel(*canvasObject, "Second", {0, 0}, {300, 300});
    Refresh();
    // Raycasts afresh on each call, with no Refresh between the reorderings, so a cached drawing
    // order would fail here. It takes front() unchecked and relies on both panels covering the
    // centre.
    auto topmost = [&] { return EventSystem::Get().RaycastAll(ScreenAt({0, 0})).front().gameObject->name(); };
    EXPECT_EQ(topmost(), "Second");
    second.gameObject().SetAsFirstSibling();
    EXPECT_EQ(topmost(), "First");
    second.gameObject().SetAsLastSibling();
    EXPECT_EQ(topmost(), "Second");
}

TEST_F(EventSystemTest, MasksClipHitTesting)
{
    GameObject& window = Panel(*canvasObject, "Window", {0, 0}, {200, 200}).gameObject();
    window.AddComponent<Mask>();
    // Wide reaches x = 400 either way, but its parent's mask ends at 100. At x = 50 it is hit; at
    // x = 300 its own rectangle contains the point and the mask still removes it.
    Panel(window, "Wide", {0, 0}, {800, 100});
    Refresh();
    auto inside = EventSystem::Get().RaycastAll(ScreenAt({50, 0}));
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(inside.front().gameObject->name(), "Wide");
    EXPECT_TRUE(EventSystem::Get().RaycastAll(ScreenAt({300, 0})).empty())
        << "the part outside the mask is not there";
}

TEST_F(EventSystemTest, PressUpAndClickOrderAndDestroyedTargets)
{
    std::vector<std::string> log;
    GameObject& a = Panel(*canvasObject, "A", {0, 0}, {200, 200}).gameObject();
    a.AddComponent<Recorder>().log = &log;
    Refresh();
    Click(ScreenAt({0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"A down", "A up", "A click"}));

    // The pressed object dies before the release: nothing is called on it.
    log.clear();
    EventSystem::Get().PointerDown(0, ScreenAt({0, 0}));
    // Destroyed between press and release with no frame in between, so the event system still has
    // a press on record for an object that is going away. Neither up nor click may reach the log.
    Destroy(a);
    EventSystem::Get().PointerUp(0, ScreenAt({0, 0}));
    EXPECT_EQ(log, std::vector<std::string>{"A down"});
}

TEST_F(EventSystemTest, ToggleGroupKeepsOneOn)
{
    ToggleGroup& group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
    {
        Image& box = Panel(*canvasObject, "T", {-300.0f + 300.0f * i, 0}, {100, 100});
        Toggle& t = box.gameObject().AddComponent<Toggle>();
        // The starting state is set before the toggle joins the group and before the listener is
        // added, so changes stays empty until the first click.
        t.SetIsOnWithoutNotify(i == 0);
        t.SetGroup(&group);
        t.onValueChanged.AddListener([&changes, i](bool on)
                                     { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(&t);
    }
    Refresh();
    Click(ScreenAt({300, 0}));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The group turns the old toggle off before the new one reports on, so a listener that reacts
    // to "2 on" already finds toggle 0 off.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "2 on"}));

    Click(ScreenAt({300, 0})); // the only one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // With allowSwitchOff the same click that was refused a moment ago turns the last toggle off
    // and reports it.
    group.allowSwitchOff = true;
    Click(ScreenAt({300, 0}));
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(changes.back(), "2 off");
}

TEST_F(EventSystemTest, TouchesFromInputReachTheControls)
{
    MakeButton(*canvasObject, "Button", {0, 0}, {300, 300});
    InputSystem input; // turns the queued finger events into the frame's touches
    Runtime::Get().AddSystem(&input);
    EventSystem::Get().readInput = true;
    Frame();
    Input::FingerDown(1, ScreenAt({10, 10}));
    // Down, move and up are each followed by a frame, so the press lasts over several frames. The
    // click must wait for the release, and the 2-unit move in between does not cancel it.
    Frame();
    EXPECT_TRUE(clicks.empty());
    Input::FingerMove(1, ScreenAt({12, 10}));
    Frame();
    Input::FingerUp(1, ScreenAt({12, 10}));
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Button"});

    // The mouse with no button down highlights what it is over, and a press and release on it
    // leaves it highlighted while the mouse stays.
    Button* button = canvasObject->FindChild("Button")->GetComponent<Button>();
    Input::MouseMoved(ScreenAt({0, 0}));
    Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    // A mouse press is fed in as two events, the button state and finger 0, and the release
    // likewise. The button state tells a hovering mouse from a pressing one.
    Input::MouseButton(0, true);
    Input::FingerDown(0, ScreenAt({0, 0}));
    Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    Input::MouseButton(0, false);
    Input::FingerUp(0, ScreenAt({0, 0}));
    Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    EXPECT_EQ(clicks.size(), 2u);
    // (500, 500) is outside the button's 150-unit half-width, so the highlight must go.
    Input::MouseMoved(ScreenAt({500, 500}));
    Frame();
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
    Input::Reset();
}

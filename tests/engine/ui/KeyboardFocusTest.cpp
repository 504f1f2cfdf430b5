// Keyboard focus on a small screen of controls: reading order, arrows, pressing, Escape, and
// the frame that shows the focus.
#include "UiFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Selectable.h"

#include <string>

using namespace engine;

namespace
{
// Holds a screen whose controls are created in a different order from the one they are read in:
// TopRight comes before TopLeft. Tab therefore cannot pass by following the hierarchy; it has to
// go by position. Tests send keys with Press and compare Focused() and clicked.
class KeyboardFocusTest : public UiFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the canvas object is used right below it.
        UiFixture::SetUp();
        Runtime::Get().AddSystem(&m_input);
        screen = &canvasObject->CreateChild("Screen");
        RectOf(*screen).Stretch();
        focus = &screen->AddComponent<KeyboardFocus>();
        // Two rows of two buttons, a toggle below, and two that cannot take the focus.
        for (const auto& [name, at] :
             {std::pair{"TopRight", glm::vec2(200, 300)}, std::pair{"TopLeft", glm::vec2(-200, 300)},
              std::pair{"MidLeft", glm::vec2(-200, 0)}, std::pair{"MidRight", glm::vec2(200, 0)}})
        {
            GameObject& object = Element(*screen, name, at, {300, 150});
            object.AddComponent<Image>();
            Button& button = object.AddComponent<Button>();
            // The lambda keeps its own copy of the name, as the loop variable is gone when the
            // button is pressed. Names are appended with a space, so clicked shows order and
            // number of presses.
            button.onClick.AddListener([this, name = std::string(name)] { clicked += name + " "; });
        }
        toggle = &Element(*screen, "Sound", {0, -300}, {300, 150}).AddComponent<Toggle>();
        Element(*screen, "Locked", {0, -500}, {300, 150}).AddComponent<Button>().SetInteractable(false);
        Element(*screen, "Hidden", {0, -700}, {300, 150})
            .AddComponent<Button>()
            .gameObject()
            .SetActive(false);
        Refresh();
    }
    void TearDown() override
    {
        // The runtime holds a pointer to a member of this fixture, so it is removed before the
        // fixture is destroyed.
        Runtime::Get().RemoveSystem(&m_input);
        Input::Reset();
        UiFixture::TearDown();
    }
    // Sends a key down and runs one frame so that the focus can read it. No key up follows, so
    // repeated presses of one key count as separate presses.
    void Press(KeyCode key, int modifiers = ModNone)
    {
        Input::KeyDown(key, modifiers);
        Frame();
    }
    std::string Focused() const { return focus->focused() ? focus->focused()->gameObject().name() : "none"; }

    GameObject* screen = nullptr;
    KeyboardFocus* focus = nullptr;
    Toggle* toggle = nullptr;
    std::string clicked;
    InputSystem m_input;
};
} // namespace

TEST_F(KeyboardFocusTest, TabGoesThroughTheControlsInReadingOrderAndWraps)
{
    EXPECT_EQ(Focused(), "none");
    std::string order;
    // Five controls can take the focus, so the sixth Tab wraps to the first. Shift+Tab from there
    // wraps back to the last, Sound.
    for (int i = 0; i < 6; ++i)
    {
        Press(KeyCode::Tab);
        order += Focused() + " ";
    }
    EXPECT_EQ(order, "TopLeft TopRight MidLeft MidRight Sound TopLeft ");
    Press(KeyCode::Tab, ModShift);
    EXPECT_EQ(Focused(), "Sound");
}

TEST_F(KeyboardFocusTest, ArrowsGoToTheNeighbourAndEnterOrSpacePresses)
{
    Press(KeyCode::Down); // nothing focused yet: the first control
    EXPECT_EQ(Focused(), "TopLeft");
    Press(KeyCode::Right);
    EXPECT_EQ(Focused(), "TopRight");
    Press(KeyCode::Down);
    EXPECT_EQ(Focused(), "MidRight");
    Press(KeyCode::Up);
    Press(KeyCode::Up); // nothing above the top row: it stays
    EXPECT_EQ(Focused(), "TopRight");
    Press(KeyCode::Enter);
    EXPECT_EQ(clicked, "TopRight ");

    Press(KeyCode::Down);
    // Sound is centred on x = 0, not straight below MidRight at x = 200, so Down must accept a
    // neighbour that is off to the side.
    Press(KeyCode::Down);
    ASSERT_EQ(Focused(), "Sound");
    const bool wasOn = toggle->isOn();
    Press(KeyCode::Space);
    EXPECT_NE(toggle->isOn(), wasOn);
    Press(KeyCode::Down); // the locked button below cannot take the focus
    EXPECT_EQ(Focused(), "Sound");

    int cancelled = 0;
    auto sub = focus->Cancelled.Subscribe([&] { ++cancelled; });
    Press(KeyCode::Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(clicked, "TopRight ");
}

TEST_F(KeyboardFocusTest, AFrameShowsTheFocusAndADisabledFocusReadsNoKeys)
{
    Press(KeyCode::Tab);
    Refresh();
    GameObject& topLeft = *SceneManager::ActiveScene().Find("TopLeft");
    ASSERT_FALSE(topLeft.children().empty());
    // The frame is the control's last child and so is drawn over it, which is why the click
    // further down has to be let through.
    GameObject* frame = topLeft.children().back();
    EXPECT_EQ(frame->name(), "FocusOutline");
    EXPECT_TRUE(frame->activeInHierarchy());
    const Rect control = RectOf(topLeft).WorldRect();
    const Rect outline = RectOf(*frame).WorldRect();
    EXPECT_LT(outline.x, control.x);
    EXPECT_GT(outline.x + outline.width, control.x + control.width);
    EXPECT_LT(outline.y, control.y);
    EXPECT_GT(outline.y + outline.height, control.y + control.height);
    // A click passes through the frame to the control.
    Click(ScreenAt({-200, 300}));
    EXPECT_EQ(clicked, "TopLeft ");

    Press(KeyCode::Tab);
    // The same pointer now has another parent: one frame object is moved from control to control.
    EXPECT_EQ(frame->parent()->name(), "TopRight") << "the frame follows the focus";

    focus->SetEnabled(false);
    Frame();
    EXPECT_FALSE(frame->activeInHierarchy());
    Press(KeyCode::Enter);
    Press(KeyCode::Tab);
    EXPECT_EQ(clicked, "TopLeft ");
    // Disabling hides the frame and stops the keys but does not forget the focused control.
    EXPECT_EQ(Focused(), "TopRight");
}

// Injected finger events become per-frame touches with the five phases, seen by components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace
{

// What the components see each frame: "id:phase@x,y" per touch.
class TouchLog : public Behaviour
{
public:
    // Keeps only a pointer, so the vector must outlive the component; here it belongs to the
    // fixture.
    explicit TouchLog(std::vector<std::string>& frames) : m_Frames(&frames) {}
    void Update() override
    {
        std::string line;
        for (const Touch& t : Input::touches())
        {
            if (!line.empty())
                line += " ";
            // The casts drop fractions, so the expected strings hold whole points only.
            line += std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase) + "@" +
                    std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y));
        }
        // Pushed even when empty, so there is one entry per Update and an empty string means a
        // frame without touches.
        m_Frames->push_back(line);
    }

private:
    std::vector<std::string>* m_Frames;
};

class InputTest : public enginetest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The runtime gets a raw pointer to a fixture member, so TearDown has to remove it before
        // the fixture is destroyed.
        Runtime::Get().AddSystem(&m_Input);
        scene().CreateObject("log").AddComponent<TouchLog>(frames);
    }
    void TearDown() override
    {
        Runtime::Get().RemoveSystem(&m_Input);
        EngineTest::TearDown();
    }
    std::vector<std::string> frames;
    InputSystem m_Input;
};

TEST_F(InputTest, AFingerGoesThroughBeganMovedStationaryEndedAndLeaves)
{
    // Injected events wait until the next Step, which is why the first entry in the log already
    // shows Began.
    Input::FingerDown(0, {10, 20});
    Step();
    Step();
    Input::FingerMove(0, {15, 20});
    Input::FingerMove(0, {30, 25}); // several moves in one frame: the last position counts
    Step();
    // Measured from the previous frame's position, not from the last move: 30 - 10 = 20 and 25 -
    // 20 = 5, whatever the stop at 15 was.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 5));
    Step();
    // The lift carries its own position, which Ended reports without a separate Moved; one frame
    // later the finger is gone.
    Input::FingerUp(0, {31, 26});
    Step();
    Step();
    EXPECT_EQ(frames, (std::vector<std::string>{"0:Began@10,20", "0:Stationary@10,20", "0:Moved@30,25",
                                                "0:Stationary@30,25", "0:Ended@31,26", ""}));
}

TEST_F(InputTest, ATapWithinOneFrameIsNotLostAndFingersKeepTheirOrder)
{
    Input::FingerDown(0, {5, 5});
    // Down and up arrive before the same Step, so Ended is held back a frame; otherwise a
    // component would never see Began.
    Input::FingerUp(0, {5, 5});
    Input::FingerDown(2, {50, 60});
    Step();
    Input::FingerDown(1, {70, 80});
    // Cancelled finger 2 keeps its place ahead of the new finger 1: the order follows when fingers
    // went down, not their ids.
    Input::FingerCancel(2);
    Step();
    Input::FingerUp(1, {71, 80});
    Step();
    Step();
    EXPECT_EQ(frames,
              (std::vector<std::string>{"0:Began@5,5 2:Began@50,60",
                                        "0:Ended@5,5 2:Canceled@50,60 1:Began@70,80", "1:Ended@71,80", ""}));
}

TEST_F(InputTest, StrayEventsOfUnknownFingersAreIgnoredAndAFingerCanComeBack)
{
    // Finger 7 never went down, so neither event may create a touch, and the first logged frame is
    // empty.
    Input::FingerMove(7, {1, 1});
    Input::FingerUp(7, {1, 1});
    Step();
    Input::FingerDown(3, {1, 1});
    Step();
    Input::FingerUp(3, {2, 2});
    // One id cannot be both Ended and Began in a frame, so the lift is reported first and the new
    // touch waits for the following Step.
    Input::FingerDown(3, {9, 9}); // put down again right after lifting: a new touch next frame
    Step();
    Step();
    EXPECT_EQ(frames, (std::vector<std::string>{"", "3:Began@1,1", "3:Ended@2,2", "3:Began@9,9"}));
}

TEST_F(InputTest, MouseButtonsReportTheirEdgesForOneFrame)
{
    Input::MouseButton(0, true);
    Input::MouseMoved({3, 4});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(3, 4));
    Step();
    // The press edge is gone after one Step, while the held state stays true until the release is
    // processed.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::MouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

} // namespace

namespace
{

// SDL events as the platform delivers them; window coordinates count from the top-left.
void PushButton(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    // SDL copies the event into its queue, so a local variable is enough in these helpers.
    SDL_PushEvent(&e);
}
void PushMotion(int x, int y, Uint32 buttons)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    // A mask of the buttons held during the motion, unlike the button index used by PushButton.
    e.motion.state = buttons;
    SDL_PushEvent(&e);
}
void PushWheel(float x, float y, Uint32 direction)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The precise fields are filled because the whole-number wheel fields could not carry half a
    // notch.
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
}
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) // x, y: 0..1 of the window
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}
void PushKey(SDL_Keycode key, Uint16 mod, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

// The platform side: SDL events of a (dummy-driver) window become touches in screen points
// with the origin at the bottom-left, window closing asks the program to quit, resizes reach
// Screen.
TEST_F(InputTest, WindowEventsBecomeTouchesQuitAndResizes)
{
    WindowSettings settings;
    settings.width = 200;
    settings.height = 400;
    auto window = Renderer::CreateWindowed(settings);
    if (!window)
        GTEST_SKIP() << "no video driver";
    window->MakeCurrent();
    // Every y expected below is flipped against this height, so a different window size would make
    // the rest meaningless.
    ASSERT_EQ(Screen::height(), 400);

    PushButton(SDL_MOUSEBUTTONDOWN, 20, 30);
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Step();
    // The mouse takes id 0 and SDL's finger 77 appears as id 1. Heights flip: 400 - 30 = 370. The
    // finger is scaled first: 0.5 * 200 = 100 across and 0.25 * 400 = 100 down, giving 400 - 100 =
    // 300.
    EXPECT_EQ(frames.back(), "0:Began@20,370 1:Began@100,300");

    // Motion with the button held moves finger 0; motion without it only moves the pointer.
    PushMotion(40, 50, SDL_BUTTON_LMASK);
    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    Step();
    EXPECT_EQ(frames.back(), "0:Moved@40,350 1:Ended@100,300");
    PushButton(SDL_MOUSEBUTTONUP, 41, 50);
    PushMotion(90, 90, 0);
    Step();
    EXPECT_EQ(frames.back(), "0:Ended@41,350");
    // The motion came after the release, so the pointer moves to 400 - 90 = 310 while the ended
    // touch stays where the button was lifted, at 41,350.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(90, 310));

    // Wheel notches add up within a frame and last for that frame; a flipped wheel (natural
    // scrolling) reports the way the content should go, like any other.
    PushWheel(0, 1, SDL_MOUSEWHEEL_NORMAL);
    PushWheel(0.5f, 0.5f, SDL_MOUSEWHEEL_NORMAL);
    Step();
    // Both axes are summed: 0 + 0.5 across and 1 + 0.5 up.
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.5f, 1.5f));
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0.0f));
    PushWheel(0, 2, SDL_MOUSEWHEEL_FLIPPED);
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, -2));

    SDL_SetWindowSize(window->window(), 300, 600);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One Step has to handle both the resize caused by SDL_SetWindowSize and the queued quit.
    Step();
    EXPECT_TRUE(Runtime::Get().quitRequested);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 600);
}

} // namespace

TEST_F(InputTest, KeyPressesBelongToTheNextFrameOnlyInTheirOrder)
{
    Input::KeyDown(KeyCode::Tab, ModShift);
    Input::KeyDown(KeyCode::Z, ModCtrl | ModShift);
    // Keys wait for the next Step just as touches do, so what components read does not change
    // halfway through a frame.
    EXPECT_TRUE(Input::keyPresses().empty()) << "nothing before the frame starts";
    Runtime::Get().Step(0.016f);
    ASSERT_EQ(Input::keyPresses().size(), 2u);
    EXPECT_TRUE(Input::keyPresses()[0].Is(KeyCode::Tab, ModShift));
    EXPECT_TRUE(Input::keyPresses()[1].Is(KeyCode::Z, ModCtrl | ModShift));
    EXPECT_FALSE(Input::keyPresses()[1].Is(KeyCode::Z, ModCtrl)) << "modifiers must match exactly";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Z));
    Runtime::Get().Step(0.016f);
    EXPECT_TRUE(Input::keyPresses().empty());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Z));
}

TEST_F(InputTest, KeyNamesReadBackAsTheirKeys)
{
    // Goes from key to name and back, so two of these keys sharing a name, or a name the parser
    // does not know, would fail here.
    for (KeyCode key : {KeyCode::Tab, KeyCode::Enter, KeyCode::Escape, KeyCode::Left, KeyCode::A, KeyCode::Z,
                        KeyCode::Digit0, KeyCode::Digit9})
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    // The name of a modifier alone is no key; it yields None.
    EXPECT_EQ(KeyFromName("ctrl"), KeyCode::None);
}

TEST_F(InputTest, PlatformKeysBecomeTheEnginesKeysWithTheirModifiers)
{
    auto window = Renderer::CreateWindowed(WindowSettings{});
    if (!window)
        GTEST_SKIP() << "no video driver";
    window->MakeCurrent();
    // Left and right variants merge into one modifier each: left Ctrl becomes ModCtrl and right
    // Shift becomes ModShift.
    PushKey(SDLK_z, KMOD_LCTRL | KMOD_RSHIFT);
    // Expected as ModCtrl, so one shortcut check serves both kinds of keyboard.
    PushKey(SDLK_y, KMOD_LGUI); // Command on a Mac keyboard
    PushKey(SDLK_KP_ENTER, KMOD_NUM);
    // Sent by the back button on Android; it is expected to arrive as Escape.
    PushKey(SDLK_AC_BACK, KMOD_NONE);
    PushKey(SDLK_F13, KMOD_NONE); // no key of the engine's: not reported
    PushKey(SDLK_DOWN, KMOD_NONE, /*repeat=*/true);
    Step();
    const std::vector<KeyPress>& keys = Input::keyPresses();
    // Six keys were pushed and F13 was dropped, leaving five. The assertion stops the test before
    // the indexing below could run past the end.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_TRUE(keys[0].Is(KeyCode::Z, ModCtrl | ModShift));
    EXPECT_TRUE(keys[1].Is(KeyCode::Y, ModCtrl));
    EXPECT_TRUE(keys[2].Is(KeyCode::Enter)) << "Num Lock is no modifier";
    EXPECT_TRUE(keys[3].Is(KeyCode::Escape));
    EXPECT_TRUE(keys[4].Is(KeyCode::Down));
    // An auto-repeat is still listed as a press; this flag alone tells it from the first one.
    EXPECT_TRUE(keys[4].repeat);
}

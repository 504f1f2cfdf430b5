#pragma once
// Touches of the current frame, with finger ids, screen points (pixels from the bottom-left,
// see Screen.h) and phases. The platform feeds raw finger events (SDL touch fingers, and the
// left mouse button as finger 0); tests feed the very same calls. At the start of each frame
// the queued events become the frame's touch list:
//   - a finger that went down this frame is Began (even if it also moved);
//   - afterwards it is Moved in frames where its position changed, else Stationary;
//   - the frame it is lifted it is Ended (Canceled when the platform cancelled it), then gone.
// A finger lifted in the frame it went down still shows Began in that frame and Ended in the
// next one, so no touch is ever lost between two frames.
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

const char* TouchPhaseName(TouchPhase phase);

// Keys the engine reports, independent of the platform's key codes. Letters and digits are
// their own groups so that a caller can name any of them (KeyCode::A + n).
enum class KeyCode
{
    None,
    Tab,
    Enter,
    Space,
    Escape,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Delete,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

// Modifier keys held with a key press, as bits.
enum KeyModifier : int
{
    ModNone = 0,
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

// The key's name as scripts and logs write it ("tab", "enter", "left", "z", "7"), and back;
// KeyCode::None for a name that is no key.
const char* KeyName(KeyCode key);
KeyCode KeyFromName(std::string_view name);

// One key press: the key, the modifiers held with it, and whether it is the platform's
// auto-repeat of a key held down. Text the platform composed (SDL text input, while a text field
// has asked for it) comes in the same stream as key None with its UTF-8 text, so that a field
// sees typing and editing keys in the order they were made.
struct KeyPress
{
    KeyCode key = KeyCode::None;
    int modifiers = ModNone;
    bool repeat = false;
    std::string text; // composed text (key None)

    bool Is(KeyCode k, int mods = ModNone) const { return key == k && modifiers == mods; }
};

struct Touch
{
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input
{
public:
    // This frame's touches, in the order their fingers went down.
    static const std::vector<Touch>& touches() { return s_Touches; }
    static int touchCount() { return static_cast<int>(s_Touches.size()); }
    static const Touch& GetTouch(int index) { return s_Touches.at(static_cast<size_t>(index)); }

    // The mouse pointer in screen points and its buttons (0 left, 1 middle, 2 right).
    static glm::vec2 mousePosition() { return s_MousePosition; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button); // pressed this frame
    static bool GetMouseButtonUp(int button);   // released this frame
    // The wheel turned this frame, in notches (fractions on smooth wheels and touchpads):
    // y > 0 away from the user, x > 0 to the right.
    static glm::vec2 mouseScrollDelta() { return s_ScrollDelta; }
    // Input received but not yet handed to a frame (it comes with the next Update).
    static bool pending()
    {
        return !s_Queue.empty() || s_PendingScroll != glm::vec2(0.0f) || !s_PendingKeys.empty();
    }

    // This frame's key presses, in the order they were made. Keys reach the game the way
    // touches do: the platform (or a test) queues them, the next Update makes them the frame's.
    static const std::vector<KeyPress>& keyPresses() { return s_KeyPresses; }
    // True when the key was pressed this frame (with any modifiers).
    static bool GetKeyDown(KeyCode key);

    // A raw key press, applied at the next Update.
    static void KeyDown(KeyCode key, int modifiers = ModNone, bool repeat = false);
    // Composed text, applied at the next Update; this frame's text, all of it.
    static void TextTyped(std::string_view utf8);
    static const std::string& inputString() { return s_Typed; }
    // Asks the platform for composed text (and a phone's on-screen keyboard); false stops it.
    // A text field turns it on while it has focus; keyboard navigation stands aside meanwhile.
    static void SetTextInput(bool on);
    static bool textInput() { return s_TextInput; }

    // Raw finger events, applied at the next Update (the start of the next frame).
    static void FingerDown(int fingerId, glm::vec2 position);
    static void FingerMove(int fingerId, glm::vec2 position);
    static void FingerUp(int fingerId, glm::vec2 position);
    static void FingerCancel(int fingerId);
    static void MouseMoved(glm::vec2 position);
    static void MouseButton(int button, bool down);
    static void MouseWheel(glm::vec2 notches);

    // Builds this frame's touch list from the queued events (InputSystem calls it).
    static void Update();
    // Forgets every finger and queued event.
    static void Reset();

private:
    enum class Kind
    {
        Down,
        Move,
        Up,
        Cancel
    };
    struct RawEvent
    {
        Kind kind;
        int finger;
        glm::vec2 position;
    };
    struct Finger
    {
        glm::vec2 position{0.0f};
        glm::vec2 previous{0.0f};
        int order = 0;
    };

    static inline std::vector<Touch> s_Touches;
    static inline std::deque<RawEvent> s_Queue;
    static inline std::map<int, Finger> s_Fingers; // fingers currently down
    static inline int s_NextOrder = 0;
    static inline glm::vec2 s_MousePosition{0.0f};
    static inline bool s_Buttons[3] = {false, false, false};
    static inline bool s_PendingButtons[3] = {false, false, false};
    static inline bool s_Pressed[3] = {false, false, false};
    static inline bool s_Released[3] = {false, false, false};
    static inline bool s_EdgeDown[3] = {false, false, false}; // since the last Update
    static inline bool s_EdgeUp[3] = {false, false, false};
    static inline glm::vec2 s_ScrollDelta{0.0f};
    static inline glm::vec2 s_PendingScroll{0.0f}; // since the last Update
    static inline std::vector<KeyPress> s_KeyPresses;
    static inline std::vector<KeyPress> s_PendingKeys; // since the last Update
    static inline std::string s_Typed, s_PendingTyped;
    static inline bool s_TextInput = false;
};

// Polls the platform at the start of each frame: window events (close, resize, focus,
// minimise) and pointer input, then Input::Update. Without video (tests, --headless) it only
// runs Input::Update, so injected touches work the same everywhere.
class InputSystem : public System
{
public:
    InputSystem();
    ~InputSystem() override;
    int order() const override { return -1000; }
    void PreUpdate() override;

    // SDL's touch device ids, mapped to small finger ids from 1 (0 is the mouse).
    int FingerIdFor(long long sdlFinger);

private:
    void Pump();
    std::map<long long, int> m_FingerIds;
    int m_NextFingerId = 1;
};

} // namespace engine

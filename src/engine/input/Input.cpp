/*
 * Turns platform input into a fixed picture of each frame. When there is video,
 * InputSystem::PreUpdate pumps SDL events into raw Input calls; Input::Update then turns what
 * those calls gathered into the touches, keys, text, wheel and button states that game code reads
 * until the next Update. The static state is split into a pending half and a frame half, so input
 * that arrives in mid-frame shows up in the next one. The pointer position is written straight
 * through.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine
{

const char* TouchPhaseName(TouchPhase phase)
{
    switch (phase)
    {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

namespace
{
struct NamedKey
{
    KeyCode key;
    const char* name;
};
// KeyName reads this table and KeyFromName goes through KeyName, so one entry serves both
// directions. A key missing here would be called "none".
constexpr NamedKey NAMED_KEYS[] = {
    {KeyCode::Tab, "tab"},
    {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Left, "left"},
    {KeyCode::Right, "right"},
    {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::Delete, "delete"},
};
constexpr const char* LETTERS[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                   "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr const char* DIGITS[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The engine's key for an SDL key code, KeyCode::None for keys the engine does not report.
KeyCode FromSdl(SDL_Keycode code)
{
    // SDL's letter codes run in alphabetical order and so do the engine's, so the offset carries
    // over: SDLK_c is 2 past SDLK_a and gives KeyCode::C. The digits work the same way.
    if (code >= SDLK_a && code <= SDLK_z)
        return KeyCode(int(KeyCode::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return KeyCode(int(KeyCode::Digit0) + (code - SDLK_0));
    switch (code)
    {
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the Android back button
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_DELETE:
        return KeyCode::Delete;
    default:
        return KeyCode::None;
    }
}

// Left and right keys of a pair share a bit, and lock keys such as Caps Lock are left out, so they
// don't upset the exact comparison in KeyPress::Is. Ctrl with Shift gives 2 | 1 = 3.
int ModifiersFromSdl(Uint16 mod)
{
    int m = ModNone;
    if (mod & KMOD_SHIFT)
        m |= ModShift;
    // Command on a Mac keyboard does what Ctrl does elsewhere.
    if (mod & (KMOD_CTRL | KMOD_GUI))
        m |= ModCtrl;
    if (mod & KMOD_ALT)
        m |= ModAlt;
    return m;
}
} // namespace

const char* KeyName(KeyCode key)
{
    for (const NamedKey& k : NAMED_KEYS)
        if (k.key == key)
            return k.name;
    // Relies on A to Z and Digit0 to Digit9 each being unbroken runs in KeyCode. Digit7 lies 33
    // past A, fails the letter range, then gives 7 in the digit range; the keys before A come out
    // negative.
    const int letter = int(key) - int(KeyCode::A);
    if (letter >= 0 && letter < 26)
        return LETTERS[letter];
    const int digit = int(key) - int(KeyCode::Digit0);
    if (digit >= 0 && digit < 10)
        return DIGITS[digit];
    return "none";
}

KeyCode KeyFromName(std::string_view name)
{
    // Tries each key's own name in turn, so the two functions can't disagree. The bounds must stay
    // the first and last real keys of the enum. The match is case-sensitive: "Tab" gives None.
    for (int k = int(KeyCode::Tab); k <= int(KeyCode::Digit9); ++k)
        if (name == KeyName(KeyCode(k)))
            return KeyCode(k);
    return KeyCode::None;
}

bool Input::GetKeyDown(KeyCode key)
{
    // The repeat flag isn't looked at, so a held key counts as down again in each frame that gets
    // an auto-repeat.
    return std::any_of(s_KeyPresses.begin(), s_KeyPresses.end(),
                       [key](const KeyPress& p) { return p.key == key; });
}

void Input::TextTyped(std::string_view utf8)
{
    if (utf8.empty())
        return;
    // Text is kept twice: joined for inputString, and as an entry among the keys to keep its
    // place. Typing a, Backspace, b gives the string "ab" but three entries in keyPresses.
    s_PendingTyped.append(utf8);
    s_PendingKeys.push_back(KeyPress{KeyCode::None, ModNone, false, std::string(utf8)});
}

void Input::SetTextInput(bool on)
{
    // SDL's own state is set every time: desktop SDL starts with text input already on.
    s_TextInput = on;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Input::KeyDown(KeyCode key, int modifiers, bool repeat)
{
    // Keys that FromSdl doesn't map arrive as None and are dropped, so an entry with key None in
    // the list is sure to be text.
    if (key != KeyCode::None)
        s_PendingKeys.push_back(KeyPress{key, modifiers, repeat, {}});
}

bool Input::GetMouseButton(int b)
{
    return b >= 0 && b < 3 && s_Buttons[b];
}
bool Input::GetMouseButtonDown(int b)
{
    return b >= 0 && b < 3 && s_Pressed[b];
}
bool Input::GetMouseButtonUp(int b)
{
    return b >= 0 && b < 3 && s_Released[b];
}

void Input::FingerDown(int id, glm::vec2 p)
{
    s_Queue.push_back({Kind::Down, id, p});
}
void Input::FingerMove(int id, glm::vec2 p)
{
    s_Queue.push_back({Kind::Move, id, p});
}
void Input::FingerUp(int id, glm::vec2 p)
{
    s_Queue.push_back({Kind::Up, id, p});
}
void Input::FingerCancel(int id)
{
    s_Queue.push_back({Kind::Cancel, id, {0, 0}});
}
void Input::MouseMoved(glm::vec2 p)
{
    s_MousePosition = p;
}
void Input::MouseButton(int button, bool down)
{
    if (button < 0 || button >= 3)
        return;
    // An edge is noted only when the state changes, so a repeated down adds none. A click that
    // starts and ends between two Updates sets both edges: that frame reads pressed and released,
    // but not held.
    if (down && !s_PendingButtons[button])
        s_EdgeDown[button] = true;
    if (!down && s_PendingButtons[button])
        s_EdgeUp[button] = true;
    s_PendingButtons[button] = down;
}

void Input::MouseWheel(glm::vec2 notches)
{
    s_PendingScroll += notches;
}

void Input::Reset()
{
    // Fingers vanish without an Ended or Canceled touch, and a later Up for one of them finds no
    // finger and is ignored. The text input flag is left as it is.
    s_Touches.clear();
    s_Queue.clear();
    s_Fingers.clear();
    s_MousePosition = {0, 0};
    s_ScrollDelta = s_PendingScroll = {0, 0};
    s_KeyPresses.clear();
    s_PendingKeys.clear();
    s_Typed.clear();
    s_PendingTyped.clear();
    for (int i = 0; i < 3; ++i)
        s_Buttons[i] = s_PendingButtons[i] = s_Pressed[i] = s_Released[i] = s_EdgeDown[i] = s_EdgeUp[i] =
            false;
}

void Input::Update()
{
    // Button edges seen since the last frame belong to this one.
    for (int i = 0; i < 3; ++i)
    {
        s_Pressed[i] = s_EdgeDown[i];
        s_Released[i] = s_EdgeUp[i];
        s_EdgeDown[i] = s_EdgeUp[i] = false;
        s_Buttons[i] = s_PendingButtons[i];
    }
    s_ScrollDelta = s_PendingScroll;
    s_PendingScroll = {0, 0};
    s_KeyPresses = std::move(s_PendingKeys);
    s_PendingKeys.clear();
    s_Typed = std::move(s_PendingTyped);
    s_PendingTyped.clear();

    struct FrameState
    {
        bool began = false;
        bool ended = false;
        bool canceled = false;
        bool blocked = false; // later events of this finger wait for the next frame
    };
    std::map<int, FrameState> state;
    std::deque<RawEvent> later;
    for (const RawEvent& e : s_Queue)
    {
        FrameState& st = state[e.finger];
        // Once one event of a finger is put off, the rest must follow it to keep their order.
        // Down, Up, Down in one batch plays out over three frames: Began, then Ended, then Began
        // again.
        if (st.blocked)
        {
            later.push_back(e);
            continue;
        }
        auto it = s_Fingers.find(e.finger);
        switch (e.kind)
        {
        case Kind::Down:
            // A lifted finger stays in s_Fingers until the end of Update, so st.ended is what
            // tells a new touch from a duplicate Down.
            if (it != s_Fingers.end() || st.ended)
            {
                // Down of a finger still down, or lifted this frame: a new touch next frame.
                if (it != s_Fingers.end() && !st.ended)
                    break; // duplicate: ignore
                st.blocked = true;
                later.push_back(e);
                break;
            }
            s_Fingers[e.finger] = Finger{e.position, e.position, s_NextOrder++};
            st.began = true;
            break;
        case Kind::Move:
            if (it != s_Fingers.end())
                it->second.position = e.position;
            break;
        case Kind::Up:
        case Kind::Cancel:
            if (it == s_Fingers.end())
                break;
            if (st.began)
            {
                // Lifted in the frame it went down: show Began now, the end next frame.
                st.blocked = true;
                later.push_back(e);
                break;
            }
            // The lift point counts as motion: a finger last seen at (10, 10) and lifted at (14,
            // 10) ends with a delta of (4, 0).
            if (e.kind == Kind::Up)
                it->second.position = e.position;
            st.ended = true;
            st.canceled = e.kind == Kind::Cancel;
            break;
        }
    }
    // Put-off events now head the queue, ahead of whatever arrives before the next Update, and
    // keep pending() true.
    s_Queue = std::move(later);

    s_Touches.clear();
    std::vector<std::pair<int, int>> order; // (order, finger)
    for (const auto& [id, f] : s_Fingers)
        order.push_back({f.order, id});
    std::sort(order.begin(), order.end());
    for (const auto& [ord, id] : order)
    {
        (void)ord;
        Finger& f = s_Fingers[id];
        const FrameState st = state.count(id) ? state[id] : FrameState{};
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        // A finger that went down and moved in one frame shows its latest position with no delta.
        t.deltaPosition = st.began ? glm::vec2(0.0f) : f.position - f.previous;
        // Order matters: an ending beats movement, so a finger that moved and lifted is Ended, not
        // Moved. Began and ended can't both be set, as an Up after a Down in the same frame is put
        // off.
        if (st.began)
            t.phase = TouchPhase::Began;
        else if (st.ended)
            t.phase = st.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else if (f.position != f.previous)
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        f.previous = f.position;
        s_Touches.push_back(t);
    }
    for (auto it = s_Fingers.begin(); it != s_Fingers.end();)
    {
        auto st = state.find(it->first);
        if (st != state.end() && st->second.ended)
            it = s_Fingers.erase(it);
        else
            ++it;
    }
}

// ---------------------------------------------------------------- platform polling

InputSystem::InputSystem()
{
    Input::Reset();
    // Composed text (and a phone's on-screen keyboard) only while a text field has focus.
    Input::SetTextInput(false);
}
InputSystem::~InputSystem() = default;

int InputSystem::FingerIdFor(long long sdlFinger)
{
    auto it = m_FingerIds.find(sdlFinger);
    if (it != m_FingerIds.end())
        return it->second;
    // Pump drops the entry on lift, so the same SDL finger gets a new number for each touch: 1 for
    // the first and, if no other finger came between, 2 for the next.
    return m_FingerIds[sdlFinger] = m_NextFingerId++;
}

void InputSystem::PreUpdate()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        Pump();
    Input::Update();
}

void InputSystem::Pump()
{
    Renderer* r = Renderer::Current();
    // With a density of 2 and an output 1200 pixels high, window point (100, 50) becomes (200,
    // 1100).
    const float density = r ? r->pixelDensity() : 1.0f;
    const float height = r ? static_cast<float>(r->outputSize().y) : 0.0f;
    const float width = r ? static_cast<float>(r->outputSize().x) : 0.0f;
    // Window coordinates (top-left origin) to screen points (pixels, bottom-left origin).
    const auto fromWindow = [&](int x, int y)
    { return glm::vec2(static_cast<float>(x) * density, height - static_cast<float>(y) * density); };
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            Runtime::Get().Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (r)
                    r->HandleResize();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Runtime::Get().Focus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Runtime::Get().Focus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Runtime::Get().Pause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                Runtime::Get().Pause(false);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. Those are skipped here and below, or one
            // tap would count both as its own finger and as finger 0.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            Input::MouseMoved(fromWindow(e.motion.x, e.motion.y));
            if (e.motion.state & SDL_BUTTON_LMASK)
                Input::FingerMove(0, fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_MIDDLE ? 1
                                                                      : 2;
            const glm::vec2 p = fromWindow(e.button.x, e.button.y);
            Input::MouseMoved(p);
            Input::MouseButton(button, down);
            if (button == 0)
            {
                if (down)
                    Input::FingerDown(0, p);
                else
                    Input::FingerUp(0, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
        {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // A flipped wheel (natural scrolling) reports reversed amounts; turning them back
            // keeps y > 0 meaning away from the user.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::MouseWheel(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        case SDL_KEYDOWN:
            Input::KeyDown(FromSdl(e.key.keysym.sym), ModifiersFromSdl(e.key.keysym.mod), e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            Input::TextTyped(e.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // Finger coordinates are normalised to the window.
            const glm::vec2 p{e.tfinger.x * width, height - e.tfinger.y * height};
            const int id = FingerIdFor(static_cast<long long>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN)
                Input::FingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                Input::FingerMove(id, p);
            else
            {
                Input::FingerUp(id, p);
                m_FingerIds.erase(static_cast<long long>(e.tfinger.fingerId));
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace engine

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
    s_Touches.clear();
    s_Queue.clear();
    s_Fingers.clear();
    s_MousePosition = {0, 0};
    s_ScrollDelta = s_PendingScroll = {0, 0};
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
        if (st.blocked)
        {
            later.push_back(e);
            continue;
        }
        auto it = s_Fingers.find(e.finger);
        switch (e.kind)
        {
        case Kind::Down:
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
            if (e.kind == Kind::Up)
                it->second.position = e.position;
            st.ended = true;
            st.canceled = e.kind == Kind::Cancel;
            break;
        }
    }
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
        t.deltaPosition = st.began ? glm::vec2(0.0f) : f.position - f.previous;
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
}
InputSystem::~InputSystem() = default;

int InputSystem::FingerIdFor(long long sdlFinger)
{
    auto it = m_FingerIds.find(sdlFinger);
    if (it != m_FingerIds.end())
        return it->second;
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
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::MouseWheel(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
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

/*
 * Keeps the interaction state of pointer-driven controls and shows it as a colour tint, with
 * buttons and on/off toggles built on top. Pointer events change the press flag and the hover
 * count, currentState derives one state from them, and ApplyState fades the target graphic when
 * that state differs from the one last shown. Toggles funnel their changes through Toggle::Set,
 * which works with the group so that turning one on turns the others off. Group and toggles hold
 * raw pointers to each other, so each side clears the other's on destruction.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{
// ---- Selectable ------------------------------------------------------------------------------

void Selectable::Awake()
{
    // A graphic assigned beforehand is kept; otherwise one is looked up on the same object.
    if (targetGraphic.empty())
        targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value)
{
    m_interactable = value;
    // Drops the press so that it does not reappear when the control is made interactable again.
    // The hover count stays, since the pointer may still be over it.
    if (!value)
        m_pressed = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const
{
    return m_interactable && CanvasGroup::InteractableAt(gameObject());
}

Selectable::State Selectable::currentState() const
{
    // The order of the tests is the priority: disabled hides a press, and a press hides a hover.
    if (!IsInteractable())
        return State::Disabled;
    if (m_pressed)
        return State::Pressed;
    if (m_hovers > 0)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState(bool instant)
{
    const State s = currentState();
    // Makes the call from Update cheap, and keeps a running fade from being restarted every frame.
    // An instant call repaints regardless.
    if (m_shownValid && s == m_shown && !instant)
        return;
    m_shown = s;
    m_shownValid = true;
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint)
        return;
    Color c = colors.normalColor;
    switch (s)
    {
    case State::Highlighted:
        c = colors.highlightedColor;
        break;
    case State::Pressed:
        c = colors.pressedColor;
        break;
    case State::Disabled:
        c = colors.disabledColor;
        break;
    case State::Normal:
        break;
    }
    const float k = colors.colorMultiplier;
    // The multiplier scales alpha as well: a disabled alpha of 0.5 with a multiplier of 2 becomes
    // 1.
    g->CrossFadeColor(Color(c.r * k, c.g * k, c.b * k, c.a * k), instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    m_pressed = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Unlike the press, the release is not tied to interactability, so a control disabled while
    // held does not stay pressed.
    m_pressed = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    // Counted even while disabled, so that enters and exits stay paired.
    ++m_hovers;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    // OnDisable resets the count, so an exit can arrive for an enter that is no longer counted;
    // the floor keeps it from going negative.
    m_hovers = std::max(0, m_hovers - 1);
    ApplyState(false);
}

void Selectable::OnEnable()
{
    // The control may have been disabled in another state, so the right colour is set without a
    // fade.
    ApplyState(true);
}

void Selectable::OnDisable()
{
    m_pressed = false;
    m_hovers = 0;
}

void Selectable::Update()
{
    // Canvas groups above can change interactability at any time.
    ApplyState(false);
}

// ---- Button ----------------------------------------------------------------------------------

void Button::Click()
{
    if (isActiveAndEnabled() && IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&)
{
    Click();
}

// ---- ToggleGroup -----------------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle* t)
{
    // A toggle is listed once, however often it registers; a second entry would upset the count
    // that Toggle::Set relies on.
    if (std::find(m_toggles.begin(), m_toggles.end(), t) == m_toggles.end())
        m_toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t)
{
    m_toggles.erase(std::remove(m_toggles.begin(), m_toggles.end(), t), m_toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback)
{
    // Runs over a copy, since a toggle's callback may register or unregister toggles and change
    // the list meanwhile.
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != on && t->isOn())
            t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const
{
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->isOn())
            out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    // Without this, Set would refuse to turn off the last active toggle. The old setting returns
    // only after the callbacks have run.
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy()
{
    // Toggles that outlive the group must not call UnregisterToggle on it from their destructors.
    // A second run finds the list empty and does nothing.
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        t->m_group = nullptr;
    m_toggles.clear();
}

ToggleGroup::~ToggleGroup()
{
    // Also for a group that never woke (OnDestroy only reaches awoken components).
    OnDestroy();
}

// ---- Toggle ----------------------------------------------------------------------------------

Toggle::~Toggle()
{
    // Keeps the group from holding a pointer to a destroyed toggle.
    if (m_group)
        m_group->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g)
{
    if (m_group)
        m_group->UnregisterToggle(this);
    m_group = g;
    if (m_group)
    {
        // Registered before the notification, so that this toggle is counted as active and the
        // others are allowed to go off.
        m_group->RegisterToggle(this);
        if (m_isOn)
            m_group->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value)
{
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
    if (value == m_isOn)
        return;
    // In a group that must keep one toggle on, the last one on stays on.
    if (!value && m_group && !m_group->allowSwitchOff && m_group->ActiveToggles().size() <= 1)
        return;
    // Must be set before the group is notified. If A is on and B is being switched on, both count
    // as active at that moment, so A may go off; in the other order A would be the only one and
    // would refuse.
    m_isOn = value;
    // The other toggles go off, and report it, before this one reports its own change.
    if (value && m_group)
        m_group->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.get())
        g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (isActiveAndEnabled() && IsInteractable())
        SetIsOn(!m_isOn);
}

void Toggle::OnEnable()
{
    // The base restores the tint; the check mark needs its own call, as a toggle may start on
    // without Set ever having run.
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
}
} // namespace engine

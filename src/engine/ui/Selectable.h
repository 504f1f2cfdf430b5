#pragma once
// Controls: the Selectable base (interactable, colour tint per state), Button, Toggle and
// ToggleGroup.

#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine
{
class Graphic;

struct ColorBlock
{
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint,
    };
    enum class State
    {
        Normal,
        Highlighted,
        Pressed,
        Disabled,
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the tint is shown on (usually the control's own image).
    Ref<Graphic> targetGraphic;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    State currentState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void ApplyState(bool instant);

private:
    bool m_interactable = true;
    bool m_pressed = false;
    int m_hovers = 0; // pointers over the control (a finger and the mouse may both be)
    State m_shown = State::Normal;
    bool m_shownValid = false;
};

class Button : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<> onClick;

    // A click as the pointer gives it: runs onClick when active and interactable.
    void Click();
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle;

class ToggleGroup : public Behaviour
{
public:
    ~ToggleGroup() override;
    // False: one toggle of the group is always on.
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches the other toggles off (they report it).
    void NotifyToggleOn(Toggle* on, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return m_toggles; }

    void OnDestroy() override;

private:
    std::vector<Toggle*> m_toggles;
};

class Toggle : public Selectable, public IPointerClickHandler
{
public:
    ~Toggle() override;

    // Shown while on (the check mark).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Changes the value and reports it (when it changes).
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    ToggleGroup* group() const { return m_group; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool m_isOn = true;
    ToggleGroup* m_group = nullptr;
};
} // namespace engine

/*
 * Moves a focus reference among the selectable children of its object and keeps a frame on the
 * focused one. Update turns key presses into Step, Toward, Submit or Cancelled; the first two
 * choose from a list that Controls builds afresh on each call, so controls that appear or vanish
 * need no registration. The stored reference may point at a control that can no longer be used, so
 * readers go through focused(). LateUpdate places the frame after the keys have been handled.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine
{

namespace
{
// Centre of a control on the screen.
glm::vec2 CentreOf(const Selectable& control)
{
    const RectTransform* rect = control.gameObject().GetComponent<RectTransform>();
    // A control without a RectTransform is represented by its transform's position.
    if (!rect)
        return glm::vec2(control.transform().position());
    const Rect r = rect->WorldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A rounded frame for nine-slicing: a bright ring inside a dark one, readable on any art.
std::shared_ptr<Sprite> FocusFrame()
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>"
                      "<rect x='2' y='2' width='44' height='44' rx='14' fill='none' stroke='#101010' "
                      "stroke-width='4'/>"
                      "<rect x='6' y='6' width='36' height='36' rx='10' fill='none' stroke='#ffffff' "
                      "stroke-width='4'/></svg>";
    auto sprite = Sprite::FromMemory(std::move(svg), true, "KeyboardFocusFrame");
    if (sprite)
        sprite->border = glm::vec4(18.0f);
    return sprite;
}
} // namespace

Selectable* KeyboardFocus::focused() const
{
    // An unusable control reads as null but m_focus is not cleared, so a control hidden for a
    // while has the focus again once it is shown.
    Selectable* control = m_focus.get();
    return control && control->gameObject().activeInHierarchy() && control->IsInteractable() ? control
                                                                                             : nullptr;
}

std::vector<Selectable*> KeyboardFocus::Controls() const
{
    std::vector<Selectable*> controls;
    for (Selectable* control : gameObject().GetComponentsInChildren<Selectable>())
        if (control->enabled() && control->gameObject().activeInHierarchy() && control->IsInteractable())
            controls.push_back(control);
    // Reading order: rows from the top (rows are told apart by half a control's height), then
    // left to right.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Selectable* a, const Selectable* b)
                     {
                         const glm::vec2 pa = CentreOf(*a);
                         const glm::vec2 pb = CentreOf(*b);
                         // Centres no more than 8 apart in height are compared as one row: at 300
                         // and 295 the left one comes first, at 300 and 280 the upper one does.
                         if (std::abs(pa.y - pb.y) > 8.0f)
                             return pa.y > pb.y;
                         return pa.x < pb.x;
                     });
    return controls;
}

void KeyboardFocus::Focus(Selectable* control)
{
    // Nothing is checked here; focused() filters on each read.
    m_focus = control;
}

void KeyboardFocus::Step(int step)
{
    const std::vector<Selectable*> controls = Controls();
    if (controls.empty())
        return;
    const int n = int(controls.size());
    // With no focus the search is for null, which the list never holds, so it ends at end() and
    // the first or last control is taken.
    const auto at = std::find(controls.begin(), controls.end(), focused());
    if (at == controls.end())
    {
        Focus(step > 0 ? controls.front() : controls.back());
        return;
    }
    const int index = int(at - controls.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with four
    // controls, index 0 and step -1 give -1, then 3, the last control.
    Focus(controls[std::size_t(((index + step) % n + n) % n)]);
}

void KeyboardFocus::Toward(glm::vec2 direction)
{
    Selectable* from = focused();
    // With nothing focused, any arrow picks the first control in reading order.
    if (!from)
    {
        Step(1);
        return;
    }
    const glm::vec2 origin = CentreOf(*from);
    // The direction turned by 90 degrees, used to measure how far off to the side a control lies.
    // Both measures are true distances only when the direction has length 1, as Update passes it.
    const glm::vec2 side{-direction.y, direction.x};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* control : Controls())
    {
        if (control == from)
            continue;
        const glm::vec2 d = CentreOf(*control) - origin;
        const float ahead = d.x * direction.x + d.y * direction.y;
        // Controls behind the focused one, or level with it, are not candidates.
        if (ahead <= 1.0f)
            continue;
        // Straight ahead before off to one side.
        const float score = ahead + 2.0f * std::abs(d.x * side.x + d.y * side.y);
        // Lowest score wins: 100 ahead and in line scores 100, while 60 ahead and 30 to the side
        // scores 120. On a tie the earlier control in reading order stays.
        if (score < bestScore)
        {
            bestScore = score;
            best = control;
        }
    }
    // With no control on that side the focus stays where it is; unlike Step, arrows do not wrap
    // round.
    if (best)
        Focus(best);
}

// Picks the action by the control's concrete type; any selectable other than these three is left
// alone and yields false.
bool KeyboardFocus::Submit()
{
    Selectable* control = focused();
    if (!control)
        return false;
    if (auto* button = dynamic_cast<Button*>(control))
    {
        button->Click();
        return true;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(control))
    {
        toggle->SetIsOn(!toggle->isOn());
        return true;
    }
    if (auto* field = dynamic_cast<InputField*>(control))
    {
        field->ActivateInputField();
        return true;
    }
    return false;
}

void KeyboardFocus::Update()
{
    // A text field being edited has the keys: arrows move its caret, Escape ends its edit.
    if (Input::textInput())
        return;
    // Presses are handled one by one, so two Tabs within a frame move two controls on.
    for (const KeyPress& press : Input::keyPresses())
    {
        if (press.Is(KeyCode::Tab))
            Step(1);
        else if (press.Is(KeyCode::Tab, ModShift))
            Step(-1);
        else if (press.Is(KeyCode::Left))
            Toward({-1, 0});
        else if (press.Is(KeyCode::Right))
            Toward({1, 0});
        else if (press.Is(KeyCode::Up))
            Toward({0, 1});
        else if (press.Is(KeyCode::Down))
            Toward({0, -1});
        else if (press.Is(KeyCode::Enter) || press.Is(KeyCode::Space))
            Submit();
        else if (press.Is(KeyCode::Escape))
            Cancelled.Raise();
    }
}

// Creates the frame object on first use. The sprite is held separately in m_frame, so building the
// object again does not build the sprite again.
Image& KeyboardFocus::Outline()
{
    if (!m_outline)
    {
        GameObject& object = gameObject().CreateChild("FocusOutline");
        Image& image = object.AddComponent<Image>();
        if (!m_frame)
            m_frame = FocusFrame();
        image.sprite = m_frame;
        image.type = Image::Type::Sliced;
        image.raycastTarget = false;                              // never in the way of a finger
        object.AddComponent<LayoutElement>().ignoreLayout = true; // nor in a layout group's
        m_outline = &object;
    }
    return *m_outline->GetComponent<Image>();
}

void KeyboardFocus::LateUpdate()
{
    Selectable* control = focused();
    // No frame object is made until some control first has the focus.
    if (!control && !m_outline)
        return;
    Image& outline = Outline();
    GameObject& object = outline.gameObject();
    object.SetActive(control != nullptr);
    if (!control)
        return;
    // Over the control, as its last child so it is drawn above the control's own art.
    if (object.parent() != &control->gameObject())
        object.SetParent(&control->gameObject(), false);
    // Repeated each frame, because children added to the control later would otherwise be drawn
    // over the frame.
    object.SetAsLastSibling();
    // Negative insets push the frame outwards: a margin of 6 puts a 112 by 52 frame around a 100
    // by 40 control.
    RectOf(object).Stretch(-outlineMargin, -outlineMargin, -outlineMargin, -outlineMargin);
}

void KeyboardFocus::OnDisable()
{
    // The frame sits under a control, not under this component, so it has to be hidden explicitly.
    // m_focus is kept, and the frame returns with the next LateUpdate after enabling if the
    // control is still usable.
    if (m_outline)
        m_outline->SetActive(false);
}

} // namespace engine

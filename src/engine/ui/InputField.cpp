/*
 * Runs one edit at a time across all fields, with s_FocusedField naming the field that owns the
 * platform's text input. Activation claims that ownership, Update feeds key presses to the
 * TextEdit, and every way of ending goes through EndEdit, which gives the ownership up and raises
 * onEndEdit. LateUpdate then completes a postponed keyboard release and calls Show, which copies
 * the edit's state to the text, placeholder, caret and band.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
InputField* s_FocusedField = nullptr; // the platform's text input goes to one field at a time
}

void InputField::SetContentType(ContentType type)
{
    // Only the filter changes here; text already in the field is left as it is.
    m_ContentType = type;
    if (type == ContentType::IntegerNumber)
        m_Edit.accepts = [](char32_t c, const std::string& text, std::size_t position)
        {
            // A digit may not go in front of an existing minus: with "-5", position 0 is refused
            // and position 1 is allowed.
            if (c >= U'0' && c <= U'9')
                return !(position == 0 && !text.empty() && text[0] == '-');
            return c == U'-' && position == 0 && (text.empty() || text[0] != '-');
        };
    else
        m_Edit.accepts = nullptr;
}

void InputField::SetTextWithoutNotify(const std::string& text)
{
    m_Edit.SetText(text);
    Show();
}

void InputField::ActivateInputField()
{
    // A click on a field already being edited stops here, so it does not overwrite the text kept
    // for Escape.
    if (m_Focused || !IsInteractable())
        return;
    // The previous field ends first, because its EndEdit clears s_FocusedField and stops text
    // input, both of which are set again below for this one.
    if (s_FocusedField && s_FocusedField != this)
        s_FocusedField->DeactivateInputField();
    s_FocusedField = this;
    m_Focused = true;
    m_FocusedThisFrame = true;
    m_TextAtStart = m_Edit.text();
    m_Edit.MoveEnd(false);
    m_BlinkStart = Time::unscaledTime;
    Input::SetTextInput(true);
    Show();
}

void InputField::DeactivateInputField()
{
    EndEdit(true);
}

void InputField::EndEdit(bool releaseNow)
{
    if (!m_Focused)
        return;
    m_Focused = false;
    if (s_FocusedField == this)
    {
        s_FocusedField = nullptr;
        // Ended by a key, the keyboard stays the field's until the frame's updates are over, so
        // that keyboard navigation does not take the same Enter or Escape as its own.
        if (releaseNow)
            Input::SetTextInput(false);
        else
            m_ReleaseKeyboard = true;
    }
    m_Edit.SetCaret(m_Edit.caret());
    // The field is already unfocused and redrawn when listeners run, so one that calls
    // DeactivateInputField returns at once and one that calls ActivateInputField starts a new
    // edit.
    Show();
    onEndEdit.Invoke(m_Edit.text());
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    // After Enter or Escape the release is still waiting for LateUpdate, which a disabled field
    // may not reach, so it is done here unless another field has taken over.
    if (m_ReleaseKeyboard && !s_FocusedField)
        Input::SetTextInput(false);
    m_ReleaseKeyboard = false;
    Selectable::OnDisable();
}

void InputField::Update()
{
    Selectable::Update();
    if (!m_Focused)
        return;
    // A press that lands outside the field ends the edit (the press that focused it does not).
    if (!m_FocusedThisFrame)
        for (const Touch& touch : Input::touches())
            if (touch.phase == TouchPhase::Began && !RectOf(gameObject()).ContainsWorldPoint(touch.position))
            {
                // Leaves before TakeKeyboard, so keys from the same frame are not applied.
                DeactivateInputField();
                return;
            }
    // The exemption covers one Update after focusing; from the next one on, outside presses count.
    m_FocusedThisFrame = false;
    TakeKeyboard();
}

// Applies the presses in order and reports them together: three typed letters in one frame raise
// onValueChanged once. Enter and Escape return at once, dropping any presses after them.
void InputField::TakeKeyboard()
{
    bool changed = false;
    for (const KeyPress& press : Input::keyPresses())
    {
        const bool shift = (press.modifiers & ModShift) != 0;
        const bool ctrl = (press.modifiers & ModCtrl) != 0;
        switch (press.key)
        {
        case KeyCode::None:
            changed |= m_Edit.Insert(press.text);
            break;
        case KeyCode::Left:
            m_Edit.MoveLeft(shift);
            break;
        case KeyCode::Right:
            m_Edit.MoveRight(shift);
            break;
        case KeyCode::Home:
            m_Edit.MoveHome(shift);
            break;
        case KeyCode::End:
            m_Edit.MoveEnd(shift);
            break;
        case KeyCode::Backspace:
            changed |= m_Edit.Backspace();
            break;
        case KeyCode::Delete:
            changed |= m_Edit.Delete();
            break;
        case KeyCode::A:
            // Without Ctrl nothing happens here, since the letter itself comes as composed text
            // under KeyCode::None.
            if (ctrl)
                m_Edit.SelectAll();
            break;
        case KeyCode::Escape:
            // The old text goes back before EndEdit so that onEndEdit carries it.
            m_Edit.SetText(m_TextAtStart);
            EndEdit(false);
            return;
        case KeyCode::Enter:
            // The return below skips the final notification, so changes made earlier in the frame
            // are reported here, ahead of onEndEdit.
            if (changed)
                onValueChanged.Invoke(m_Edit.text());
            EndEdit(false);
            return;
        default:
            break; // letters, digits and space arrive as composed text
        }
        // Restarting the blink keeps the caret visible right after a key.
        m_BlinkStart = Time::unscaledTime;
    }
    if (changed)
        onValueChanged.Invoke(m_Edit.text());
}

void InputField::LateUpdate()
{
    if (m_ReleaseKeyboard)
    {
        m_ReleaseKeyboard = false;
        // A field may have been activated since the edit ended, for instance by an onEndEdit
        // listener; text input then has to stay on.
        if (!s_FocusedField)
            Input::SetTextInput(false);
    }
    Show();
}

void InputField::Show()
{
    // Without a text component nothing is updated, the placeholder and caret included.
    Text* text = textComponent.get();
    if (!text)
        return;
    if (text->text() != m_Edit.text())
        text->SetText(m_Edit.text());
    // The hint also disappears on focus, even while the text is still empty.
    if (Graphic* hint = placeholder.get())
        hint->gameObject().SetActive(m_Edit.text().empty() && !m_Focused);

    // Caret and band in the text's rectangle, measured from its left edge.
    const auto x = [&](std::size_t byte)
    { return TextLayout::Measure(std::string_view(m_Edit.text()).substr(0, byte), text->style()).x; };
    const float height = text->style().size * 1.15f;
    if (Image* c = caret.get())
    {
        // The caret is lit for the first half of each period: at 0.85 blinks per second, about
        // 0.59 of every 1.18 seconds. Testing for zero first avoids the division.
        const bool on = caretBlinkRate <= 0 || std::fmod(Time::unscaledTime - m_BlinkStart,
                                                         1.0f / caretBlinkRate) < 0.5f / caretBlinkRate;
        c->gameObject().SetActive(m_Focused && on && !m_Edit.hasSelection());
        RectOf(c->gameObject()).Place({0, 0.5f}, {0.5f, 0.5f}, {x(m_Edit.caret()), 0}, {4, height});
    }
    if (Image* band = selection.get())
    {
        band->gameObject().SetActive(m_Focused && m_Edit.hasSelection());
        if (m_Edit.hasSelection())
        {
            // Both ends are measured from the start of the text: 30 and 75 give a band at 30 that
            // is 45 wide.
            const float from = x(m_Edit.selectionStart());
            const float to = x(m_Edit.selectionEnd());
            RectOf(band->gameObject()).Place({0, 0.5f}, {0, 0.5f}, {from, 0}, {to - from, height});
        }
    }
}
} // namespace engine

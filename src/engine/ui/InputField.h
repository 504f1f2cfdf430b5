#pragma once
// A one-line text field. A click (or ActivateInputField) focuses it: the platform's text input
// starts, typed text goes in at the caret, Left / Right / Home / End move the caret (with Shift
// they select), Backspace / Delete erase, Ctrl+A selects everything, Enter ends the edit and
// Escape ends it with the text it had when the edit began. A press outside the field also ends
// the edit. The edit itself is a TextEdit; the field shows it on its text, with a caret and a
// selection band laid over the text (left-aligned, one line).

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEdit.h"
#include "engine/ui/UiEvent.h"

namespace engine
{
class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler
{
public:
    enum class ContentType
    {
        Standard,
        // Digits, with one leading minus sign.
        IntegerNumber,
    };

    // Scene settings: the text that shows the value, the one shown while it is empty, the caret
    // and the selection band (both are placed by the field).
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<Image> caret;
    Ref<Image> selection;
    float caretBlinkRate = 0.85f; // blinks per second; 0: always on

    void SetContentType(ContentType type);
    ContentType contentType() const { return m_ContentType; }
    void SetCharacterLimit(int limit) { m_Edit.characterLimit = limit; }

    // Raised with the text after each change by the user, and when an edit ends.
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return m_Edit.text(); }
    // Sets the text (without raising onValueChanged).
    void SetTextWithoutNotify(const std::string& text);
    TextEdit& edit() { return m_Edit; }

    bool isFocused() const { return m_Focused; }
    void ActivateInputField();
    // Ends the edit and raises onEndEdit with the text.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Applies this frame's typed text and keys.
    void TakeKeyboard();
    void EndEdit(bool releaseNow);
    void Show();
    std::string m_TextAtStart;
    TextEdit m_Edit;
    ContentType m_ContentType = ContentType::Standard;
    bool m_Focused = false;
    bool m_FocusedThisFrame = false;
    bool m_ReleaseKeyboard = false; // stop the platform's text input at LateUpdate
    float m_BlinkStart = 0.0f;
};
} // namespace engine

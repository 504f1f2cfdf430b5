#pragma once
// The editing state of a one-line text field: UTF-8 text, the caret and the selection, as byte
// offsets that always fall on character boundaries. Typed text replaces the selection; invalid
// UTF-8 and control characters are dropped; a character limit (in characters, not bytes) cuts
// off what does not fit. Free of the interface so that it can be tested on its own.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class TextEdit
{
public:
    // 0: no limit.
    int characterLimit = 0;
    // Whether a character may be typed at `position` (a byte offset) of `text`; empty: any.
    std::function<bool(char32_t c, const std::string& text, std::size_t position)> accepts;

    const std::string& text() const { return m_Text; }
    // Replaces the text (cut to the limit, cleaned like typed text); the caret goes to the end.
    void SetText(std::string_view text);
    std::size_t caret() const { return m_Caret; }
    std::size_t anchor() const { return m_Anchor; }
    bool hasSelection() const { return m_Caret != m_Anchor; }
    std::size_t selectionStart() const { return m_Caret < m_Anchor ? m_Caret : m_Anchor; }
    std::size_t selectionEnd() const { return m_Caret < m_Anchor ? m_Anchor : m_Caret; }
    std::string selectedText() const;
    // Characters in the text.
    int length() const;

    // Each returns true when the text changed.
    bool Insert(std::string_view utf8);
    bool Backspace();
    bool Delete();
    // Caret moves; with `select` the selection grows from where it started instead of collapsing.
    void MoveLeft(bool select);
    void MoveRight(bool select);
    void MoveHome(bool select);
    void MoveEnd(bool select);
    void SelectAll();
    // Puts the caret at `byteOffset`, moved back onto a character boundary.
    void SetCaret(std::size_t byteOffset, bool select = false);

    // Characters of a UTF-8 text (each invalid byte counts as one).
    static int CountCharacters(std::string_view utf8);

private:
    bool EraseSelection();
    std::size_t Previous(std::size_t at) const;
    std::size_t Next(std::size_t at) const;
    std::string m_Text;
    std::size_t m_Caret = 0;
    std::size_t m_Anchor = 0;
};
} // namespace engine

/*
 * Edits a UTF-8 string through a caret and an anchor, whose span is the selection. All text enters
 * through Insert, which decodes it character by character and stores only well-formed, permitted
 * ones. That is what lets Previous, Next and SetCaret find character boundaries just by skipping
 * continuation bytes. Deleting first tries EraseSelection and touches a neighbouring character
 * only when nothing was selected.
 */
#include "engine/ui/TextEdit.h"

namespace engine
{
namespace
{
bool IsContinuation(unsigned char c)
{
    // Continuation bytes have the form 10xxxxxx, which no first byte of a character shares.
    return (c & 0xC0) == 0x80;
}

// The next well-formed character of `s` from `i`: its code point and length; length 0 for a
// malformed sequence (which then covers one byte).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& out)
{
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length; a continuation byte or an invalid lead
    // gives 0.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size())
        return 0;
    // The lead byte's payload bits come first, then six from each continuation byte: C3 A9 gives
    // 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k)
    {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b))
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table holds the smallest value that needs each length. C0 80 decodes to 0, below 0x80
    // for two bytes, and is rejected.
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return n;
}
} // namespace

int TextEdit::CountCharacters(std::string_view utf8)
{
    // Each well-formed character has exactly one byte that is not a continuation, so "aé", three
    // bytes long, counts as 2.
    int count = 0;
    for (unsigned char c : utf8)
        if (!IsContinuation(c))
            ++count;
    return count;
}

int TextEdit::length() const
{
    return CountCharacters(m_Text);
}

std::string TextEdit::selectedText() const
{
    return m_Text.substr(selectionStart(), selectionEnd() - selectionStart());
}

void TextEdit::SetText(std::string_view text)
{
    m_Text.clear();
    // Reset before Insert, which would otherwise try to erase a selection with offsets into the
    // old text.
    m_Caret = m_Anchor = 0;
    Insert(text);
    m_Caret = m_Anchor = m_Text.size();
}

std::size_t TextEdit::Previous(std::size_t at) const
{
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(m_Text[at])))
        --at;
    return at;
}

std::size_t TextEdit::Next(std::size_t at) const
{
    if (at >= m_Text.size())
        return m_Text.size();
    ++at;
    while (at < m_Text.size() && IsContinuation(static_cast<unsigned char>(m_Text[at])))
        ++at;
    return at;
}

bool TextEdit::EraseSelection()
{
    if (!hasSelection())
        return false;
    const std::size_t start = selectionStart();
    m_Text.erase(start, selectionEnd() - start);
    m_Caret = m_Anchor = start;
    return true;
}

bool TextEdit::Insert(std::string_view utf8)
{
    // The selection goes first, so its characters free room under the limit. This alone counts as
    // a change, even if nothing is then inserted.
    bool changed = EraseSelection();
    // With a limit of 10 and 8 characters present, room is 2. Without a limit it is -1, which is
    // not counted down and so never ends the loop.
    int room = characterLimit > 0 ? characterLimit - length() : -1;
    for (std::size_t i = 0; i < utf8.size() && room != 0;)
    {
        char32_t cp = 0;
        const std::size_t n = Decode(utf8, i, cp);
        if (n == 0)
        {
            ++i; // a stray byte: dropped
            continue;
        }
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        // Line breaks and tabs are control characters too, so pasted lines are joined. The filter
        // sees the text with the earlier characters of the same insert already in place, and a
        // refused character uses up no room.
        if (!control && (!accepts || accepts(cp, m_Text, m_Caret)))
        {
            m_Text.insert(m_Caret, utf8.substr(i, n));
            m_Caret += n;
            changed = true;
            if (room > 0)
                --room;
        }
        i += n;
    }
    m_Anchor = m_Caret;
    return changed;
}

bool TextEdit::Backspace()
{
    if (EraseSelection())
        return true;
    if (m_Caret == 0)
        return false;
    const std::size_t from = Previous(m_Caret);
    m_Text.erase(from, m_Caret - from);
    m_Caret = m_Anchor = from;
    return true;
}

bool TextEdit::Delete()
{
    if (EraseSelection())
        return true;
    if (m_Caret >= m_Text.size())
        return false;
    // There is no selection here, so caret and anchor are equal, and both stay valid because only
    // text after them is removed.
    m_Text.erase(m_Caret, Next(m_Caret) - m_Caret);
    return true;
}

void TextEdit::SetCaret(std::size_t byteOffset, bool select)
{
    if (byteOffset > m_Text.size())
        byteOffset = m_Text.size();
    // An offset at the very end is already a boundary, so no byte is read there. Inside a
    // character it steps back: offset 1 in "é" becomes 0.
    while (byteOffset > 0 && byteOffset < m_Text.size() &&
           IsContinuation(static_cast<unsigned char>(m_Text[byteOffset])))
        --byteOffset;
    m_Caret = byteOffset;
    // With select the anchor stays where it was, and the selection spans from there to the new
    // caret.
    if (!select)
        m_Anchor = m_Caret;
}

void TextEdit::MoveLeft(bool select)
{
    // Without shift a selection collapses to its start rather than moving past it.
    if (hasSelection() && !select)
        SetCaret(selectionStart());
    else
        SetCaret(Previous(m_Caret), select);
}

void TextEdit::MoveRight(bool select)
{
    // As in MoveLeft, a selection collapses first, here to its end.
    if (hasSelection() && !select)
        SetCaret(selectionEnd());
    else
        SetCaret(Next(m_Caret), select);
}

void TextEdit::MoveHome(bool select)
{
    SetCaret(0, select);
}

void TextEdit::MoveEnd(bool select)
{
    SetCaret(m_Text.size(), select);
}

void TextEdit::SelectAll()
{
    // The caret ends up last, so extending afterwards moves the end of the selection. An empty
    // text gives no selection.
    m_Anchor = 0;
    m_Caret = m_Text.size();
}
} // namespace engine

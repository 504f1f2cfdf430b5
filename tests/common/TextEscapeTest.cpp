#include "common/TextEscape.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    std::string in;
    std::string json;     // the literal, quotes included
    std::string terminal; // as shown
};

TEST(TextEscapeTest, ControlCodesAndMalformedUtf8AreEscapedAndEverythingElseKept)
{
    // Some literals are split because a hex escape takes every hex digit after it, so \x9B
    // followed by 2 would become one number. The text with a zero byte is given its length, 6, or
    // it would end at the zero.
    const Case cases[] = {
        {"1,2,1,1,2", "\"1,2,1,1,2\"", "1,2,1,1,2"},
        {"a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\\\c"},
        {"\x1b[2J\x07", "\"\\u001b[2J\\u0007\"", "\\x1b[2J\\x07"},
        {"tab\there\r\n", "\"tab\\u0009here\\u000d\\u000a\"", "tab\\x09here\\x0d\\x0a"},
        {"\x7f", "\"\\u007f\"", "\\x7f"},
        {"Привет ✓ \xF0\x9F\x9A\x97", "\"Привет ✓ \xF0\x9F\x9A\x97\"", "Привет ✓ \xF0\x9F\x9A\x97"},
        // C1 control codes are well-formed UTF-8 (valid in JSON), but a terminal obeys U+009B.
        {"\xC2\x9B"
         "2J",
         "\"\xC2\x9B"
         "2J\"",
         "\\xc2\\x9b2J"},
        // Not UTF-8: a stray byte, an overlong slash, a surrogate, a cut-off sequence, past U+10FFFF.
        {"\xff", "\"\\ufffd\"", "\\xff"},
        {"\xC0\xAF", "\"\\ufffd\\ufffd\"", "\\xc0\\xaf"},
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", "\\xed\\xa0\\x80"},
        {"x\xE2\x82", "\"x\\ufffd\\ufffd\"", "x\\xe2\\x82"},
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", "\\xf4\\x90\\x80\\x80"},
        {std::string("nul\0in", 6), "\"nul\\u0000in\"", "nul\\x00in"},
    };
    for (const Case& c : cases)
    {
        // The trace shows the escaped form, so a failure does not send raw control codes to the
        // terminal.
        SCOPED_TRACE(TerminalSafe(c.in));
        EXPECT_EQ(JsonQuoted(c.in), c.json);
        EXPECT_EQ(TerminalSafe(c.in), c.terminal);
    }
}

TEST(TextEscapeTest, SequenceLengthsFollowTheUtf8Rules)
{
    // Zero means no valid sequence at the start. E0 9F BF is overlong while E0 A0 80 is U+0800,
    // the first three-byte code; F4 8F BF BF is U+10FFFF, the last code there is.
    const std::pair<std::string, size_t> cases[] = {
        {"", 0},
        {"a", 1},
        {"\xC2\xA9", 2},
        {"\xC1\xBF", 0}, // overlong
        {"\xE0\x9F\xBF", 0},
        {"\xE0\xA0\x80", 3},
        {"\xEF\xBF\xBF", 3},
        {"\xF0\x8F\xBF\xBF", 0},
        {"\xF4\x8F\xBF\xBF", 4},
        {"\x80", 0},
        {"\xC2"
         "a",
         0},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(Utf8SequenceLength(text), length) << TerminalSafe(text);
}
} // namespace

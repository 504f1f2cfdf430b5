/*
 * Walks text one UTF-8 sequence at a time and rewrites it as a JSON literal or for a terminal.
 * Both writers ask Utf8SequenceLength how far the next step goes; 0 means a single bad byte, which
 * is replaced or escaped alone before the walk resumes at the byte after it.
 */
#include "common/TextEscape.h"

#include <cstdint>
#include <cstdio>

namespace
{
// Needs a length of 1 to 4 and that many bytes in the text, and checks neither. The masks strip
// the marker bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
uint32_t CodePoint(std::string_view text, size_t length)
{
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    switch (length)
    {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
               (byte(3) & 0x3F);
    }
}

void AppendHex(std::string& out, const char* format, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}
} // namespace

size_t Utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint32_t lowest = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        lowest = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        lowest = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        lowest = 0x10000;
    }
    else
        return 0; // a continuation byte, or a lead byte no well-formed text uses
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    // The lead byte alone does not settle validity: E0 80 80 decodes below 0x800, ED A0 80 is the
    // surrogate D800, and F4 90 80 80 is 0x110000.
    const uint32_t cp = CodePoint(text, length);
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

std::string JsonQuoted(std::string_view text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0)
        {
            // Stepping one byte keeps a good character behind a cut-off sequence: E2 82 41 becomes
            // two replacements and then "A".
            out += "\\ufffd";
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 1 && (c == '"' || c == '\\'))
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (length == 1 && (c < 0x20 || c == 0x7F))
            AppendHex(out, "\\u%04x", c);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
    return out;
}

std::string TerminalSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = Utf8SequenceLength(text.substr(i));
        // CodePoint must not see length 0, since its default case would read four bytes. The
        // placeholder 0 is still caught by the length test below.
        const uint32_t cp = length == 0 ? 0 : CodePoint(text.substr(i), length);
        const bool control = length == 0 || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
        if (control)
        {
            // Every byte of the sequence, so a C1 code shows as the two bytes that carry it.
            for (size_t k = 0; k < (length == 0 ? 1 : length); ++k)
                AppendHex(out, "\\x%02x", static_cast<unsigned char>(text[i + k]));
            i += length == 0 ? 1 : length;
            continue;
        }
        // Doubling keeps a backslash in the input distinct from the escapes written above.
        if (cp == '\\')
            out += "\\\\";
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

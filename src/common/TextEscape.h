#pragma once
// Text from outside (a board string typed or piped in, a catalogue record) on its way to a
// terminal or into JSON. Such text may hold any bytes: control codes that a terminal would obey,
// and byte runs that are not UTF-8.

#include <string>
#include <string_view>

// Length of the well-formed UTF-8 sequence at the start of `text` (1 to 4), or 0 when it does not
// start with one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut off).
size_t Utf8SequenceLength(std::string_view text);

// `text` as a JSON string literal, quotes included. Well-formed UTF-8 is kept as it is; quote and
// backslash are escaped, control codes written as \u00XX, and every byte that is not part of a
// well-formed sequence becomes U+FFFD, so the result is always valid JSON.
std::string JsonQuoted(std::string_view text);

// `text` as a terminal shows it without obeying any of it: printable UTF-8 is kept, a backslash
// is doubled, and control codes (C0, DEL and C1) and bytes that are not well-formed UTF-8 are
// written as \xNN, one per byte.
std::string TerminalSafe(std::string_view text);

#pragma once
// One language's texts: a list of key/value entries, read from a text file a translator edits
// with any editor (assets/Localization/<Language>.txt):
//
//     # German. One entry per line: key = text. Lines starting with # are notes.
//     play_button = SPIELEN
//     game_level_heading = Level {0}
//     consent_body = Erste Zeile\nZweite Zeile
//
//  - The key runs up to the first "=", the text from after it to the end of the line; spaces
//    around both are dropped. An entry may have an empty text ("key =").
//  - A text stays on one line: "\n" (backslash, n) and "\r" are written as two characters and
//    only become line breaks where the text is shown as a registered field.
//  - {0}, {1}, {2} are the places of the arguments a caller fills in; "{{" and "}}" stand for
//    a brace of their own.
//  - Blank lines and lines whose first non-space character is "#" are skipped. The file is
//    UTF-8; a byte-order mark at its start is ignored.
//
// A line without "=" or with an empty key, and a key met a second time, are problems: the line
// is skipped (the first entry of a key wins) and the problem names the line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LocalizationItem
{
    std::string key;
    std::string value;
};

class LocalizationSO
{
public:
    std::string name; // the language, for messages
    std::vector<LocalizationItem> items;

    // Reads a table file's text. `problems` (optional) receives one message per skipped line,
    // "line 12: ...".
    static LocalizationSO Parse(std::string_view text, std::string name,
                                std::vector<std::string>* problems = nullptr);

    // The packaged table of a language: the text resource "Localization/<language>". Nothing
    // (with one logged error) when the file is missing; problems in it are logged as warnings.
    static std::optional<LocalizationSO> Load(const std::string& language);

    // The placeholder numbers a text uses ({0} -> 0), in ascending order without repeats.
    static std::vector<int> Placeholders(std::string_view text);
};

/*
 * Turns a translator's text into an ordered list of entries and finds the placeholders a text
 * uses. Load fetches the resource, hands it to Parse and logs the problems that Parse collected.
 * Parse logs nothing itself, so it also works on text held in memory by a caller that wants the
 * messages.
 */
#include "localisation/LocalizationSO.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace
{
std::string_view Trim(std::string_view s)
{
    // The newline is absent because Parse cuts the lines at it; the carriage return is dropped so
    // that Windows line ends do not become part of a text.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}
} // namespace

LocalizationSO LocalizationSO::Parse(std::string_view text, std::string name,
                                     std::vector<std::string>* problems)
{
    LocalizationSO table;
    table.name = std::move(name);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Remembers the line on which each key was first met, both to detect a repeat and to name that
    // line in the message.
    std::unordered_map<std::string, int> firstLine;
    const auto problem = [&](int line, const std::string& what)
    {
        if (problems)
            problems->push_back("line " + std::to_string(line) + ": " + what);
    };
    int lineNumber = 0;
    std::size_t start = 0;
    // On the last line end is the size, so start becomes size + 1 and the loop ends. Text that
    // ends in a newline yields one more, empty line, which is skipped.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        // Later equals signs belong to the text: "a = b = c" gives the key "a" and the text "b =
        // c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
        {
            problem(lineNumber, "no \"=\" between a key and its text");
            continue;
        }
        const std::string key(Trim(line.substr(0, equals)));
        if (key.empty())
        {
            problem(lineNumber, "a text without a key");
            continue;
        }
        const auto [it, added] = firstLine.emplace(key, lineNumber);
        if (!added)
        {
            problem(lineNumber, "key \"" + key + "\" again (first on line " + std::to_string(it->second) +
                                    "; that one is kept)");
            continue;
        }
        table.items.push_back({key, std::string(Trim(line.substr(equals + 1)))});
    }
    return table;
}

std::optional<LocalizationSO> LocalizationSO::Load(const std::string& language)
{
    const std::optional<std::string> text = engine::Resources::LoadText("Localization/" + language + ".txt");
    if (!text)
    {
        engine::Log::Error("[LocalizationController] No table for " + language + " (Localization/" +
                           language + ".txt)");
        return std::nullopt;
    }
    std::vector<std::string> problems;
    LocalizationSO table = Parse(*text, language, &problems);
    for (const std::string& p : problems)
        engine::Log::Warning("[LocalizationController] " + language + ".txt " + p);
    return table;
}

std::vector<int> LocalizationSO::Placeholders(std::string_view text)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{')
        {
            ++i;
            continue;
        }
        if (text[i] != '{')
            continue;
        std::size_t j = i + 1;
        int number = 0;
        // Follows the same digit rule and limit as FormatComposite, so both agree on what counts
        // as a placeholder.
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && number < 1000)
            number = number * 10 + (text[j++] - '0');
        if (j > i + 1 && j < text.size() && text[j] == '}')
            found.push_back(number);
    }
    // unique drops only neighbouring repeats, so sorting comes first: "{1} {0} {1}" gives 1, 0, 1,
    // then 0, 1, 1, then 0, 1.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

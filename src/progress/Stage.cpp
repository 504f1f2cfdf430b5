/*
 * Keeps cleared levels as a plain list that lookups scan from the front. Reading splits the text
 * at commas and parses each piece strictly, without checking ranges or dropping repeats; writing
 * joins the numbers in list order.
 */
#include "progress/Stage.h"

#include <algorithm>
#include <charconv>

bool ParseStoredInt(const std::string& text, int& out)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    // from_chars accepts no plus sign, so one is stepped over above and a second is refused here.
    if (first == last || *first == '+')
        return false;
    auto [end, ec] = std::from_chars(first, last, out);
    // The whole text must be used up: "12x" returns false, although out already holds 12.
    return ec == std::errc() && end == last;
}

std::vector<std::string> SplitStored(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
        {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

Stage::Stage(const std::string& savedState, bool* malformed)
{
    // Splitting "" would give one empty piece, which fails to parse and would set malformed.
    if (savedState.empty())
        return;
    for (const std::string& piece : SplitStored(savedState, ','))
    {
        int level = 0;
        if (ParseStoredInt(piece, level))
            _clearedLevels.push_back(level);
        else if (malformed != nullptr)
            *malformed = true;
    }
    auto zero = std::find(_clearedLevels.begin(), _clearedLevels.end(), 0);
    if (zero != _clearedLevels.end())
    {
        // Appended before the erase so that size() still counts the 0. The append can move the
        // storage, hence the new search below.
        _clearedLevels.push_back(static_cast<int>(_clearedLevels.size()));
        _clearedLevels.erase(std::find(_clearedLevels.begin(), _clearedLevels.end(), 0));
    }
}

void Stage::SetCleared(int level)
{
    if (!CheckCleared(level))
        _clearedLevels.push_back(level);
}

bool Stage::CheckCleared(int level) const
{
    return std::find(_clearedLevels.begin(), _clearedLevels.end(), level) != _clearedLevels.end();
}

std::string Stage::GetState() const
{
    std::string state;
    for (size_t i = 0; i < _clearedLevels.size(); ++i)
    {
        if (i > 0)
            state += ',';
        state += std::to_string(_clearedLevels[i]);
    }
    return state;
}

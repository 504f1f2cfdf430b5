#pragma once
// The cleared levels of one stage of one difficulty, in the order they were first cleared.

#include <string>
#include <vector>

class Stage
{
public:
    Stage() = default;
    // From the stored form: "" (nothing cleared) or level numbers joined by ",". A record
    // written 0-based (it holds a 0) is turned 1-based: the list's length is appended and the
    // 0 removed, so 0,1,2 reads as 1,2,3 and 5,0 as 5,2. A piece that is not a whole number is
    // skipped; `malformed`, when given, is then set.
    explicit Stage(const std::string& savedState, bool* malformed = nullptr);

    void SetCleared(int level); // appended unless already there
    bool CheckCleared(int level) const;
    int GetProgress() const { return static_cast<int>(_clearedLevels.size()); }
    std::string GetState() const;
    const std::vector<int>& clearedLevels() const { return _clearedLevels; }

private:
    std::vector<int> _clearedLevels;
};

// Strict decimal integer: optional sign, digits, nothing else, within 32 bits.
bool ParseStoredInt(const std::string& text, int& out);
// Splits at every `separator`; "" gives one empty piece, as the stored forms expect.
std::vector<std::string> SplitStored(const std::string& text, char separator);

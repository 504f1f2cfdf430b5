#pragma once
// The record the level statistics tools work on, and its XML form:
//   <LevelData><levels><int>10001</int>...</levels><moves>...</moves><category>...</category></LevelData>

#include <string>
#include <string_view>
#include <vector>

struct LevelData
{
    std::vector<int> levels;   // level numbers
    std::vector<int> moves;    // parallel to levels: solution steps found by the solver
    std::vector<int> category; // parallel to levels: 1 easy selection, 5 hard selection

    bool operator==(const LevelData&) const = default;

    std::string ToXml() const;
    // False, with the reason, when the text is not such a record; `out` is then untouched.
    static bool FromXml(std::string_view text, LevelData& out, std::string& error);
};

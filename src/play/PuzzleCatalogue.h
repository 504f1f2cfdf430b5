#pragma once
// The play code's one door to the puzzle catalogue: record n by puzzle number.

#include <string>
#include <vector>

namespace PuzzleCatalogue
{
struct Record
{
    int minmove = 0;
    std::string board;
    std::string solvedBoard;
};

// The record, or null when the catalogue does not hold that index.
const Record* Find(int puzzleNumber);
// Replaces the records (tests, tools).
void Use(std::vector<Record> records);
} // namespace PuzzleCatalogue

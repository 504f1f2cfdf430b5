/*
 * Keeps the records in one function-local static, empty at first, so Find returns null until Use
 * fills it.
 */
#include "play/PuzzleCatalogue.h"

#include <vector>

namespace
{
std::vector<PuzzleCatalogue::Record>& Records()
{
    static std::vector<PuzzleCatalogue::Record> records;
    return records;
}
} // namespace

namespace PuzzleCatalogue
{
const Record* Find(int puzzleNumber)
{
    auto& records = Records();
    if (puzzleNumber < 0 || std::size_t(puzzleNumber) >= records.size())
        return nullptr;
    return &records[std::size_t(puzzleNumber)];
}

void Use(std::vector<Record> records)
{
    // Pointers handed out earlier by Find must not be used after this.
    Records() = std::move(records);
}
} // namespace PuzzleCatalogue

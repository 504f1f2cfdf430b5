#pragma once
// The catalogue text: {"data":[ ... ]} with one puzzle record per line, so a change to the
// catalogue reads as a diff of the records that changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CatalogueRecord
{
    int minmove = 0;
    int pack = 0;
    std::string board;
    std::string solvedBoard;
    int puzzle = 0;

    bool operator==(const CatalogueRecord&) const = default;
};

// Tier bands in slides, by pack (0 Easy ... 5 God); God has no upper bound.
struct TierBand
{
    int lowest;
    int highest;
};
inline constexpr TierBand TIER_BANDS[6] = {{1, 6}, {7, 10}, {11, 14}, {15, 19}, {20, 24}, {25, 1000}};
inline constexpr const char* TIER_NAMES[6] = {"Easy", "Normal", "Hard", "Super", "Special", "God"};

// Catalogue index of level `level` (1-100) of stage `stage` (1-40) in tier `pack`.
inline int CatalogueIndex(int pack, int stage, int level)
{
    return (stage - 1) * 600 + pack * 100 + level;
}

std::string FormatCatalogue(const std::vector<CatalogueRecord>& records);

struct CatalogueReadResult
{
    std::vector<CatalogueRecord> records;
    std::string error; // empty on success
    // Per record, the keys that were missing or had the wrong type ("minmove", ...).
    std::vector<std::vector<std::string>> badFields;
};

// Strict reading for the check: a missing key or a value of the wrong type is reported per
// record; a text that is not JSON or has no "data" array fails as a whole.
CatalogueReadResult ReadCatalogue(std::string_view text);

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, std::string_view text);

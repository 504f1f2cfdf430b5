#pragma once
// Writing the catalogue text: {"data":[ ... ]} with one puzzle record per line, so a change to
// the catalogue reads as a diff of the records that changed. The record, its reader and the
// numbering live in common/Catalogue.h, shared with the game.

#include "common/Catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tier bands in slides, by pack (0 Easy ... 5 God); God has no upper bound.
struct TierBand
{
    int lowest;
    int highest;
};
inline constexpr TierBand TIER_BANDS[6] = {{1, 6}, {7, 10}, {11, 14}, {15, 19}, {20, 24}, {25, 1000}};

std::string FormatCatalogue(const std::vector<CatalogueRecord>& records);

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, std::string_view text);

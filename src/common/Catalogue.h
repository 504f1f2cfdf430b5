#pragma once
// The puzzle catalogue as data: one record per puzzle, the reader of the catalogue text, and
// the numbering that places a level of a tier at its record. The game's loader, the
// generator and the check all use these; nothing here knows the engine.
//
// The text is {"data":[ record, ... ]}; record 0 is a spare copy of record 1, and the level
// (tier p, stage s, level l) is record (s - 1) * 6 * L + p * L + l with L levels to a stage
// (100 in the packaged catalogue; a small trial catalogue has shorter stages).

#include "common/Globals.h"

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

// Index of level `level` (1..L) of stage `stage` (1..) in tier `pack` (0 Easy ... 5 God).
inline int CatalogueIndex(int pack, int stage, int level, int levelsInStage = Globals::LEVELS_IN_STAGE)
{
    return (stage - 1) * Globals::DIFFICULT_COUNT * levelsInStage + pack * levelsInStage + level;
}

// Where a record index (1 and above) sits: its tier, stage and level, and its rank in the
// tier ((stage - 1) * L + level).
struct CataloguePlace
{
    int pack = 0;
    int stage = 1;
    int level = 1;
    int rank = 1;
};
inline CataloguePlace PlaceOfRecord(int index, int levelsInStage = Globals::LEVELS_IN_STAGE)
{
    const int zero = index - 1;
    CataloguePlace place;
    place.pack = (zero % (Globals::DIFFICULT_COUNT * levelsInStage)) / levelsInStage;
    place.stage = zero / (Globals::DIFFICULT_COUNT * levelsInStage) + 1;
    place.level = zero % levelsInStage + 1;
    place.rank = (place.stage - 1) * levelsInStage + place.level;
    return place;
}

// The tier's name as the catalogue tools print it ("Easy" ... "God").
inline const char* TierName(int pack)
{
    return DifficultName(static_cast<Difficult>(pack)).data();
}

struct CatalogueReadResult
{
    enum class Failure
    {
        None,
        NotJson,     // the text is not JSON; `error` holds the parser's reason
        NoDataArray, // no "data" array at the top level
    };
    Failure failure = Failure::None;
    std::string error;
    // One per entry of "data". A key that is missing or holds a value of another type leaves
    // the field at its default; unknown keys are passed over.
    std::vector<CatalogueRecord> records;
    // Per record, the keys that were missing or had the wrong type ("minmove", ...), or
    // "record" for an entry that is not an object.
    std::vector<std::vector<std::string>> badFields;

    bool ok() const { return failure == Failure::None; }
};

// Where a text stops being JSON: the byte offset (from 0) of the first byte that breaks the
// grammar, its line and column (from 1), and what is wrong there. Nothing when it is well-formed.
struct JsonErrorPlace
{
    size_t offset = 0;
    size_t line = 1;
    size_t column = 1;
    std::string what;

    // "line 2, column 14 (byte 27): unexpected '}'"
    std::string ToString() const;
};
std::optional<JsonErrorPlace> LocateJsonError(std::string_view text);

// Reads a catalogue text. The game takes the records as they are; the check also reports the
// bad fields. A text that is not JSON says where it goes wrong in `error` ("line 2, column 14
// (byte 27): ..."); an empty text and a byte-order mark in front are named as such.
// A text in the shape the tools write is read in one pass without a parsed copy of the whole
// document; any other text goes through the general reader below, with the same result.
CatalogueReadResult ReadCatalogue(std::string_view text);
// The same reading through the general JSON parser alone, whatever the text's shape.
CatalogueReadResult ReadCatalogueGeneral(std::string_view text);

#pragma once
// The puzzle catalogue: read once when the loader starts, kept for the whole run in a static
// array indexed by puzzle number. The loader's object outlives scene loads and exists once.
// Reading the text and numbering the levels are the catalogue's own (common/Catalogue.h); the
// loader finds the resource, keeps the records and answers for a missing one.

#include "common/Catalogue.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

class PuzzlesLoader : public engine::Behaviour
{
public:
    // The catalogue's own record (common/Catalogue.h), shared with the catalogue tools.
    using Puzzle = CatalogueRecord;
    struct PuzzlesData
    {
        std::vector<Puzzle> data;
    };

    static inline std::vector<Puzzle> boardsData;
    static inline bool loaded = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Catalogue text to records: keys by name, a missing key leaves 0 or "", unknown keys and
    // values of another type are passed over. False, with the reason, when the text is not
    // JSON or has no "data" array.
    static bool Parse(std::string_view text, PuzzlesData& out, std::string& error);

    // Reads the catalogue resource (an override file in the document folder wins) into
    // boardsData. An override file that cannot be read gives way to the packaged catalogue,
    // with one logged error; a missing or unreadable catalogue logs one error and leaves
    // boardsData empty.
    static bool Load(const std::string& sheetName = "Boards/puzzles");
    // Starts reading and parsing that catalogue on a worker thread (while a splash shows, or
    // while the scene is built), so that the next Load of it takes the result instead of doing
    // the work then; Load waits for it if it is not finished.
    static void ReadAhead(const std::string& sheetName = "Boards/puzzles");

    // When the last Load found the override file unusable and played the packaged catalogue
    // instead: that news, once (the next call gives ""), for the screen to show.
    static std::string TakeFallbackNotice();

    // The record of a puzzle number, or nullptr with a message the game can show instead.
    static const Puzzle* TryGetPuzzle(int puzzleNumber, std::string* message = nullptr);

    // The live loader, if any.
    static PuzzlesLoader* Instance() { return m_PuzzlesLoaderInstance; }

private:
    static inline PuzzlesLoader* m_PuzzlesLoaderInstance = nullptr;
    static inline std::string s_loadError;
    static inline std::string s_fallbackNotice;
};

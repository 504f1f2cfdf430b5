/*
 * Finds the puzzle catalogue, parses it into the static boardsData and hands out its records by
 * number. One registered loader object survives scene changes and calls Load from Start. ReadAhead
 * can do the same reading on a worker beforehand, and its result waits in a single slot until Load
 * collects it. Load sets boardsData, loaded and s_loadError together, and TryGetPuzzle answers
 * from the records and the error.
 */
#include "progress/PuzzlesLoader.h"

#include <filesystem>
#include <future>
#include <optional>
#include <utility>

#include "engine/core/Aside.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "progress/Tools.h"

void PuzzlesLoader::Awake()
{
    if (m_PuzzlesLoaderInstance != nullptr && m_PuzzlesLoaderInstance != this)
    {
        // A scene that brings its own loader meets the one kept from before: keep the old one.
        engine::Destroy(gameObject());
        return;
    }
    m_PuzzlesLoaderInstance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void PuzzlesLoader::Start()
{
    // A duplicate turned away in Awake is not the registered instance, so it cannot load the
    // catalogue a second time.
    if (m_PuzzlesLoaderInstance == this)
        Load();
}

void PuzzlesLoader::OnDestroy()
{
    // A destroyed duplicate comes through here too and must not clear the pointer to the loader
    // that was kept.
    if (m_PuzzlesLoaderInstance == this)
        m_PuzzlesLoaderInstance = nullptr;
}

bool PuzzlesLoader::Parse(std::string_view text, PuzzlesData& out, std::string& error)
{
    CatalogueReadResult read = ReadCatalogue(text);
    // The records move into out before the outcome is looked at, so out.data is replaced even when
    // false is returned.
    out.data = std::move(read.records);
    switch (read.failure)
    {
    case CatalogueReadResult::Failure::None:
        return true;
    case CatalogueReadResult::Failure::NotJson:
        error = "not valid JSON (" + read.error + ")";
        return false;
    case CatalogueReadResult::Failure::NoDataArray:
        error = "no \"data\" array";
        return false;
    }
    return false;
}

namespace
{
// The catalogue text found for a sheet, parsed: what Load does before it decides what to keep.
struct CatalogueRead
{
    std::string overridePath;
    bool empty = true;
    PuzzlesLoader::PuzzlesData parsed;
    std::string error;
};

// Runs either on the worker or inside Load. It returns everything by value and writes none of the
// loader's static members; Load decides what to keep and reports the override path.
CatalogueRead ReadAndParse(const std::string& sheetName)
{
    CatalogueRead read;
    const std::string text = Tools::ReadText(sheetName, "json", read.overridePath);
    read.empty = text.empty();
    if (text.empty())
        read.error = "no puzzle catalogue found (" + sheetName + ")";
    else if (!PuzzlesLoader::Parse(text, read.parsed, read.error))
        read.error = "the puzzle catalogue cannot be read: " + read.error;
    return read;
}

struct ReadingAhead
{
    std::string sheetName;
    std::future<CatalogueRead> result;
};
std::optional<ReadingAhead>& Ahead()
{
    static std::optional<ReadingAhead> ahead;
    return ahead;
}
} // namespace

void PuzzlesLoader::ReadAhead(const std::string& sheetName)
{
    if (Ahead() && Ahead()->sheetName == sheetName)
        return;
    // The lambda copies the name because the caller's string may be gone before the worker uses
    // it. A pending read of another sheet gives up the slot.
    Ahead() = ReadingAhead{sheetName, engine::RunAside([sheetName] { return ReadAndParse(sheetName); })};
}

bool PuzzlesLoader::Load(const std::string& sheetName)
{
    s_fallbackNotice.clear();
    CatalogueRead read;
    bool taken = false;
    if (Ahead() && Ahead()->sheetName == sheetName)
    {
        // get waits for the worker and uses up the future, so the slot is cleared straight after;
        // a second get on it would not be valid.
        read = Ahead()->result.get();
        Ahead().reset();
        // Read for another data folder (the player's folder was changed since): not this one's.
        taken = read.overridePath == Tools::GetDocumentPath() + "gamedata/" + sheetName + ".json";
    }
    if (!taken)
        read = ReadAndParse(sheetName);
    Tools::LogOverridePath(read.overridePath);
    PuzzlesData& parsed = read.parsed;
    const std::string& error = read.error;

    // A broken override file (garbage, cut short, empty) does not leave the player without
    // levels: the packaged catalogue takes its place, and the player is told once.
    const std::string overridePath = Tools::GetDocumentPath() + "gamedata/" + sheetName + ".json";
    std::error_code ec;
    if (!error.empty() && std::filesystem::exists(overridePath, ec))
    {
        PuzzlesData packaged;
        std::string packagedError;
        const std::optional<std::string> packagedText = engine::Resources::LoadText(sheetName);
        // If the packaged text is missing or unreadable too, control falls through to the error
        // branch below, which reports the first failure and not packagedError.
        if (packagedText && !packagedText->empty() && Parse(*packagedText, packaged, packagedError))
        {
            const std::string why = read.empty ? "it is empty" : error;
            s_fallbackNotice = "The override catalogue " + overridePath + " cannot be used (" + why +
                               "); the packaged catalogue is played instead.";
            engine::Log::Error("[PuzzlesLoader] " + s_fallbackNotice);
            s_loadError.clear();
            boardsData = std::move(packaged.data);
            loaded = true;
            return true;
        }
    }
    if (!error.empty())
    {
        s_loadError = error;
        boardsData.clear();
        loaded = false;
        engine::Log::Error("[PuzzlesLoader] " + error);
        return false;
    }
    s_loadError.clear();
    boardsData = std::move(parsed.data);
    loaded = true;
    return true;
}

std::string PuzzlesLoader::TakeFallbackNotice()
{
    return std::exchange(s_fallbackNotice, std::string());
}

// The pointer leads into boardsData and holds only until the next Load replaces or clears it. With
// 500 records, number 500 gets the message that the catalogue holds puzzles 0 to 499. The empty
// case is asked before that, since size() - 1 would wrap round there.
const PuzzlesLoader::Puzzle* PuzzlesLoader::TryGetPuzzle(int puzzleNumber, std::string* message)
{
    if (puzzleNumber >= 0 && static_cast<size_t>(puzzleNumber) < boardsData.size())
        return &boardsData[static_cast<size_t>(puzzleNumber)];
    if (message)
    {
        *message = "no level " + std::to_string(puzzleNumber) + ": ";
        *message += !s_loadError.empty() ? s_loadError
                    : boardsData.empty()
                        ? std::string("the puzzle catalogue is not loaded")
                        : "the catalogue holds puzzles 0 to " + std::to_string(boardsData.size() - 1);
    }
    return nullptr;
}

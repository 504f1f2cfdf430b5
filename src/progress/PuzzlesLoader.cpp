#include "progress/PuzzlesLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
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
    if (m_PuzzlesLoaderInstance == this)
        Load();
}

void PuzzlesLoader::OnDestroy()
{
    if (m_PuzzlesLoaderInstance == this)
        m_PuzzlesLoaderInstance = nullptr;
}

bool PuzzlesLoader::Parse(std::string_view text, PuzzlesData& out, std::string& error)
{
    CatalogueReadResult read = ReadCatalogue(text);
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

bool PuzzlesLoader::Load(const std::string& sheetName)
{
    const std::string text = Tools::LoadAsText(sheetName, "json");
    PuzzlesData parsed;
    std::string error;
    if (text.empty())
        error = "no puzzle catalogue found (" + sheetName + ")";
    else if (!Parse(text, parsed, error))
        error = "the puzzle catalogue cannot be read: " + error;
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

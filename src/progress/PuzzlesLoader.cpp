#include "progress/PuzzlesLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "progress/Tools.h"

#include <simdjson.h>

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
    out.data.clear();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto code = parser.parse(text.data(), text.size()).get(root))
    {
        error = std::string("not valid JSON (") + simdjson::error_message(code) + ")";
        return false;
    }
    simdjson::dom::array data;
    if (root["data"].get_array().get(data))
    {
        error = "no \"data\" array";
        return false;
    }
    out.data.reserve(data.size());
    for (simdjson::dom::element item : data)
    {
        Puzzle& p = out.data.emplace_back();
        simdjson::dom::object object;
        if (item.get_object().get(object))
            continue;
        for (const auto field : object)
        {
            const std::string_view key = field.key;
            int64_t number = 0;
            std::string_view textValue;
            if (key == "minmove" || key == "pack" || key == "puzzle")
            {
                if (field.value.get_int64().get(number) || number < INT32_MIN || number > INT32_MAX)
                    continue;
                (key == "minmove" ? p.minmove
                 : key == "pack"  ? p.pack
                                  : p.puzzle) = static_cast<int32_t>(number);
            }
            else if (key == "board" || key == "solvedBoard")
            {
                if (field.value.get_string().get(textValue))
                    continue;
                (key == "board" ? p.board : p.solvedBoard) = std::string(textValue);
            }
        }
    }
    return true;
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

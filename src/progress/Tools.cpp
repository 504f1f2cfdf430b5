/*
 * Looks for a text first as a file in the document folder, then among the packaged resources. The
 * public loaders log the override path and hand over to ReadText, which builds the same path again
 * and does the reading. The folder comes from a rule that depends only on the platform name and
 * data path.
 */
#include "progress/Tools.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <utility>

std::string Tools::LoadAsText(const std::string& sheetName)
{
    return LoadAsText(sheetName, "txt");
}

std::string Tools::LoadAsText(const std::string& sheetName, const std::string& format)
{
    LogOverridePath(GetDocumentPath() + "gamedata/" + sheetName + "." + format);
    std::string path;
    return ReadText(sheetName, format, path);
}

void Tools::LogOverridePath(const std::string& overridePath)
{
    engine::Log::Info(overridePath);
    engine::Log::Info("--------------------------------------");
}

std::string Tools::ReadText(const std::string& sheetName, const std::string& format,
                            std::string& overridePath)
{
    overridePath = GetDocumentPath() + "gamedata/" + sheetName + "." + format;
    const std::string& path = overridePath;
    std::error_code ec;
    // With ec given, a failing file check yields false instead of throwing, and the packaged text
    // is used.
    if (std::filesystem::is_regular_file(path, ec))
    {
        if (auto text = engine::Resources::ReadFile(path))
            return std::move(*text);
        engine::Log::Error("[Tools] cannot read " + path);
    }
    // Also reached when the override exists but could not be read. The format plays no part in
    // this lookup.
    if (auto text = engine::Resources::LoadText(sheetName))
        return std::move(*text);
    return "";
}

std::string Tools::DocumentPathFor(std::string_view platform, const std::string& dataPath)
{
    if (platform == "Android")
    {
        std::string path;
        size_t from = 0;
        // Each ".apk" becomes "/": "/app/x.apk/files" gives "/app/x", "/", then "/files", and ends
        // as "/app/x//files/".
        for (size_t at = dataPath.find(".apk"); at != std::string::npos; at = dataPath.find(".apk", from))
        {
            path.append(dataPath, from, at - from);
            path += '/';
            from = at + 4;
        }
        path.append(dataPath, from, std::string::npos);
        return path + "/";
    }
    if (platform == "IPhonePlayer")
        return dataPath + "/";
    // An empty prefix makes the override path relative, starting at "gamedata/".
    if (platform == "Editor" || platform == "OSXPlayer" || platform == "WindowsPlayer")
        return "";
    // Everywhere else the data folder itself. It must end in "/": the override path is built by
    // appending "gamedata/...", and without the separator it would name a sibling of the folder.
    if (!dataPath.empty() && dataPath.back() == '/')
        return dataPath;
    return dataPath + "/";
}

std::string Tools::GetDocumentPath()
{
    return DocumentPathFor(engine::Application::platform(), engine::Application::persistentDataPath());
}

#pragma once
// Text resources with a player-side override: a file under gamedata/ in the document folder
// wins over the packaged resource of the same name, so data can be replaced without a new
// build.

#include <string>
#include <string_view>

class Tools
{
public:
    // LoadAsText(sheetName, "txt").
    static std::string LoadAsText(const std::string& sheetName);
    // The text of <document folder>gamedata/<sheetName>.<format> when that file exists, else
    // the packaged text resource `sheetName`, else "".
    static std::string LoadAsText(const std::string& sheetName, const std::string& format);
    // The same text without the log lines naming the override path (given in `overridePath`),
    // for a worker thread; the caller logs them.
    static std::string ReadText(const std::string& sheetName, const std::string& format,
                                std::string& overridePath);
    static void LogOverridePath(const std::string& overridePath);
    // The folder override files are looked for in, ending in "/" (or "" for the working folder).
    static std::string GetDocumentPath();
    // The rule behind GetDocumentPath for one platform and data folder.
    static std::string DocumentPathFor(std::string_view platform, const std::string& dataPath);
};

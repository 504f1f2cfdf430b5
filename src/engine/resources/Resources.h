#pragma once
// Finding the game's packaged files and reading text resources.
//
// Search order for a relative path: $GRIDLOCK_ASSETS_DIR (when set), the build's generated
// assets, the source tree's assets, then the installed share folder. The first root that
// holds the file wins.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Resources
{
public:
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    // A text resource by name: "Boards/puzzles" gives the first of Boards/puzzles.json, .txt,
    // .xml, .csv, .bytes that exists (a name that already ends in its extension is taken as is).
    static std::optional<std::string> LoadText(std::string_view name);
    // The folder where the player may put files that replace packaged ones: <data>/gamedata.
    static std::filesystem::path OverrideFolder();
    static std::vector<std::filesystem::path> SearchRoots();

    // Whole file as bytes; nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};
} // namespace engine

/*
 * Finds files under an ordered list of asset roots and reads them whole. Find and LoadText both
 * refuse names that could leave a root, then try the roots in turn; LoadText also tries a fixed
 * list of extensions and hands the match to ReadFile.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"

namespace engine
{
namespace
{
constexpr const char* kTextExtensions[] = {".json", ".txt", ".xml", ".csv", ".bytes"};

// Resource names come from data files too: keep them inside the asset roots.
bool IsSafeRelative(const std::filesystem::path& p)
{
    if (p.empty() || p.is_absolute() || p.has_root_name())
        return false;
    // Refuses every parent step, even one that would stay inside: "a/../b" fails as "../b" does.
    for (const auto& part : p)
        if (part == "..")
            return false;
    return true;
}
} // namespace

std::vector<std::filesystem::path> Resources::SearchRoots()
{
    std::vector<std::filesystem::path> roots;
    // Placed first so that the environment overrides the built-in folders; an empty variable
    // counts as unset.
    if (const char* env = std::getenv("GRIDLOCK_ASSETS_DIR"); env != nullptr && env[0] != '\0')
        roots.emplace_back(env);
#ifdef GRIDLOCK_ASSETS_BUILD_DIR
    roots.emplace_back(GRIDLOCK_ASSETS_BUILD_DIR);
#endif
#ifdef GRIDLOCK_ASSETS_SOURCE_DIR
    roots.emplace_back(GRIDLOCK_ASSETS_SOURCE_DIR);
#endif
#ifdef GRIDLOCK_ASSETS_INSTALL_DIR
    roots.emplace_back(GRIDLOCK_ASSETS_INSTALL_DIR);
#endif
    return roots;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view relativePath)
{
    std::filesystem::path rel(relativePath);
    if (!IsSafeRelative(rel))
        return std::nullopt;
    std::error_code ec;
    for (const auto& root : SearchRoots())
    {
        std::filesystem::path candidate = root / rel;
        // The error code keeps an unreadable root from throwing; it simply counts as not holding
        // the file.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name)
{
    std::filesystem::path rel(name);
    if (!IsSafeRelative(rel))
        return std::nullopt;
    std::error_code ec;
    for (const auto& root : SearchRoots())
    {
        if (rel.has_extension())
            if (std::filesystem::is_regular_file(root / rel, ec))
                return ReadFile(root / rel);
        // Runs for names with a dot too, so "stage.1" can find "stage.1.json". The root comes
        // before the extension: a .bytes file in the first root beats a .json file in the second.
        for (const char* ext : kTextExtensions)
        {
            std::filesystem::path candidate = root / rel;
            // Appends to the name, where replace_extension would cut off a part such as ".1".
            candidate += ext;
            if (std::filesystem::is_regular_file(candidate, ec))
                return ReadFile(candidate);
        }
    }
    return std::nullopt;
}

std::filesystem::path Resources::OverrideFolder()
{
    return std::filesystem::path(Application::persistentDataPath()) / "gamedata";
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in one piece at the size the file says it has (a stream that grows its buffer as it
    // goes copies a large file several times over), then whatever is still there after it.
    std::string text;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size < text.max_size())
    {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(size));
        // Cuts the text to what was really read, in case the file is shorter than its reported
        // size.
        text.resize(static_cast<size_t>(in.gcount()));
    }
    char buffer[1 << 16];
    // The last block is usually partial: read() then fails but gcount() is above zero, so it is
    // still appended, and the next pass ends the loop. Files that report size 0 are read entirely
    // here.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}
} // namespace engine

// Font files in the browser: no fontconfig, so the families the game asks for map to the font
// files the site embeds (scripts/build-web copies them into the data under /fonts).
#include <array>
#include <filesystem>

#include "engine/text/Font.h"

namespace engine
{
namespace
{
struct EmbeddedFont
{
    const char* family;
    bool bold;
    const char* file;
};

// Keep in step with the font list of scripts/build-web. A family without a bold file gets its
// regular one (the text renderer then emboldens it).
constexpr std::array<EmbeddedFont, 8> kFonts = {{
    {"League Spartan", true, "/fonts/LeagueSpartan-Bold.otf"},
    {"Roboto Condensed", false, "/fonts/RobotoCondensed-Regular.ttf"},
    {"Roboto Condensed", true, "/fonts/RobotoCondensed-Bold.ttf"},
    {"Comfortaa", false, "/fonts/Comfortaa-Regular.ttf"},
    {"Comfortaa", true, "/fonts/Comfortaa-Bold.ttf"},
    {"DejaVu Sans", false, "/fonts/DejaVuSans.ttf"},
    {"DejaVu Sans", true, "/fonts/DejaVuSans-Bold.ttf"},
    // The CJK fallback: only the glyphs the game's texts use (a subset made by the site build).
    {"WenQuanYi Micro Hei", false, "/fonts/WenQuanYiMicroHei-Subset.ttf"},
}};

} // namespace

std::optional<FontFile> FindFontFile(std::string_view family, bool bold)
{
    const EmbeddedFont* regular = nullptr;
    const EmbeddedFont* wanted = nullptr;
    for (const EmbeddedFont& f : kFonts)
    {
        if (!SameFontFamily(f.family, family) || !std::filesystem::exists(f.file))
            continue;
        if (f.bold == bold)
            wanted = &f;
        else if (!f.bold)
            regular = &f;
    }
    const EmbeddedFont* pick = wanted ? wanted : (bold ? regular : nullptr);
    if (!pick)
    {
        // A family with only a bold face (League Spartan) serves a regular request too.
        for (const EmbeddedFont& f : kFonts)
            if (SameFontFamily(f.family, family) && std::filesystem::exists(f.file))
                pick = &f;
    }
    if (!pick)
        return std::nullopt;
    return FontFile{pick->file, 0, pick->family, pick->bold};
}
} // namespace engine

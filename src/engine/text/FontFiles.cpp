// Font files on the desktop: fontconfig knows every installed family. (The browser build has
// no fontconfig and supplies FindFontFile from a table of the files it embeds.)
#include <fontconfig/fontconfig.h>

#include "engine/text/Font.h"

namespace engine
{
std::optional<FontFile> FindFontFile(std::string_view family, bool bold)
{
    if (!FcInit())
        return std::nullopt;
    const std::string fam(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;

    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // fontconfig marks a regular face it would embolden as bold: it is not.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        if (embolden)
            weight = FC_WEIGHT_REGULAR;
        // A font may list several family names (localised ones); any of them may be ours.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
        {
            if (SameFontFamily(reinterpret_cast<const char*>(matchedFamily), family))
            {
                found = FontFile{reinterpret_cast<const char*>(file), index, fam, weight >= FC_WEIGHT_BOLD};
                break;
            }
        }
    }
    FcPatternDestroy(match);
    return found;
}
} // namespace engine

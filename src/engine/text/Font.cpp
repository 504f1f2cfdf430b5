/*
 * Turns a family name and weight into a shared font, and opens that font's file at the pixel sizes
 * asked for. Font::Get remembers each lookup, misses included, and no font file is opened until
 * Face is called. Face opens the file once for SDL_ttf, which measures and draws, and once for
 * HarfBuzz, which helps with pair kerning; the Font owns the resulting FontFace. The caches have
 * no locking, so calls must not overlap between threads.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

namespace engine
{
bool SameFontFamily(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Equal lengths make indexing b safe here. The casts matter because tolower is undefined for
    // negative char values, which bytes of UTF-8 names can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool EnsureTextEngine()
{
    // SDL_ttf counts its TTF_Init calls, so asking first keeps this function from raising the
    // count again.
    if (TTF_WasInit())
        return true;
    if (TTF_Init() != 0)
    {
        Log::Error(std::string("[Text] cannot start the glyph renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

FontFace::~FontFace()
{
    // Fonts held in static maps can outlive SDL_ttf, and TTF_CloseFont must not run after its
    // shutdown. The HarfBuzz font does not depend on SDL_ttf and is released either way.
    if (m_Font && TTF_WasInit())
        TTF_CloseFont(m_Font);
    if (m_Shaper)
        hb_font_destroy(m_Shaper);
}

int FontFace::ascent() const
{
    return TTF_FontAscent(m_Font);
}
int FontFace::descent() const
{
    return TTF_FontDescent(m_Font);
}
int FontFace::lineSkip() const
{
    return TTF_FontLineSkip(m_Font);
}
bool FontFace::HasGlyph(char32_t c) const
{
    return TTF_GlyphIsProvided32(m_Font, static_cast<Uint32>(c)) != 0;
}
int FontFace::Kerning(char32_t left, char32_t right) const
{
    // The order of the pair counts: "AV" and "VA" are separate entries. Zero results are cached
    // too, so a pair is shaped at most once per face.
    const auto key = std::make_pair(left, right);
    if (auto it = m_KerningCache.find(key); it != m_KerningCache.end())
        return it->second;
    int kern = TTF_GetFontKerningSizeGlyphs32(m_Font, static_cast<Uint32>(left), static_cast<Uint32>(right));
    if (kern == 0 && m_Shaper)
    {
        // Shape the pair: the first glyph's advance then includes the font's pair adjustment.
        hb_buffer_t* buf = hb_buffer_create();
        const uint32_t text[2] = {static_cast<uint32_t>(left), static_cast<uint32_t>(right)};
        hb_buffer_add_utf32(buf, text, 2, 0, 2);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(m_Shaper, buf, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        if (count == 2)
        { // a ligature would merge them: no pair to adjust
            // After shaping, codepoint holds a glyph index, no longer a character. Advances are in
            // 1/64 pixel, the scale set in Face: a plain advance of 640 shaped to 576 gives -64 /
            // 64 = -1 pixel.
            const hb_position_t plain = hb_font_get_glyph_h_advance(m_Shaper, info[0].codepoint);
            kern = static_cast<int>(std::lround((pos[0].x_advance - plain) / 64.0));
        }
        hb_buffer_destroy(buf);
    }
    m_KerningCache.emplace(key, kern);
    return kern;
}

std::shared_ptr<Font> Font::Get(std::string_view family, bool bold)
{
    static std::map<std::pair<std::string, bool>, std::shared_ptr<Font>> fonts;
    const auto key = std::make_pair(std::string(family), bold);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    auto file = FindFontFile(family, bold);
    if (!file)
    {
        Log::Error("[Text] font family not installed: " + std::string(family));
        // The stored null makes later requests return from the lookup above, without another
        // search or log line.
        fonts[key] = nullptr;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->m_File = *file;
    // Only a face that is not already bold is thickened; a real bold file would otherwise be
    // emboldened twice.
    font->m_SyntheticBold = bold && !file->bold;
    // This copies the list, so later edits to DefaultFallbacks reach only fonts created
    // afterwards.
    font->fallbacks = DefaultFallbacks();
    fonts[key] = font;
    return font;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path, int index, bool syntheticBold)
{
    std::shared_ptr<Font> font(new Font());
    font->m_File = FontFile{path, index, path, false};
    font->m_SyntheticBold = syntheticBold;
    font->fallbacks = DefaultFallbacks();
    return font;
}

std::shared_ptr<Font> Font::Display()
{
    return Get("League Spartan", true);
}
std::shared_ptr<Font> Font::Condensed()
{
    return Get("Roboto Condensed", false);
}
std::shared_ptr<Font> Font::Rounded()
{
    return Get("Comfortaa", false);
}

// The list is built on the first call. Its fonts are made directly because Get itself calls this
// function, and re-entering the initialisation of a static is undefined. They have no fallbacks of
// their own, and families not installed are left out.
std::vector<std::shared_ptr<Font>>& Font::DefaultFallbacks()
{
    static std::vector<std::shared_ptr<Font>> fallbacks = []
    {
        std::vector<std::shared_ptr<Font>> list;
        for (const char* family : {"WenQuanYi Micro Hei", "DejaVu Sans"})
        {
            auto file = FindFontFile(family, false);
            if (!file)
                continue;
            std::shared_ptr<Font> f(new Font());
            f->m_File = *file;
            list.push_back(f);
        }
        return list;
    }();
    return fallbacks;
}

FontFace* Font::Face(int pixelSize, int outlinePixels)
{
    // Clamping comes before the lookup, so sizes 0 and 1 share one face.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outlinePixels = std::clamp(outlinePixels, 0, 64);
    const auto slot = std::make_pair(pixelSize, outlinePixels);
    if (auto it = m_Faces.find(slot); it != m_Faces.end())
        return it->second.get();
    if (!EnsureTextEngine())
        return nullptr;
    TTF_Font* ttf = TTF_OpenFontIndex(m_File.path.c_str(), pixelSize, m_File.index);
    if (!ttf)
    {
        Log::Error("[Text] cannot open font " + m_File.path + ": " + TTF_GetError());
        // A file that fails to open is remembered as null and not tried again, unlike a failed
        // engine start above, which is retried on the next call.
        m_Faces[slot] = nullptr;
        return nullptr;
    }
    if (m_SyntheticBold)
        TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    if (outlinePixels > 0)
        TTF_SetFontOutline(ttf, outlinePixels);
    TTF_SetFontKerning(ttf, 1);
    // GlyphAtlas::For finds atlases by this key, so whatever changes the drawn pixels must be part
    // of it. Index 0 at size 32, synthetic bold with outline 2, ends in "#0@32bo2".
    std::string key = m_File.path + "#" + std::to_string(m_File.index) + "@" + std::to_string(pixelSize);
    if (m_SyntheticBold)
        key += "b";
    if (outlinePixels > 0)
    {
        key += "o";
        key += std::to_string(outlinePixels);
    }
    hb_font_t* shaper = nullptr;
    if (hb_blob_t* blob = hb_blob_create_from_file_or_fail(m_File.path.c_str()))
    {
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(m_File.index));
        shaper = hb_font_create(hbFace);
        hb_font_set_scale(shaper, pixelSize * 64, pixelSize * 64); // 1/64 pixel units
        // The HarfBuzz font holds its own reference to the face, and the face to the blob, so
        // dropping these two leaves the shaper as sole owner.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
    }
    auto face = std::make_unique<FontFace>(ttf, shaper, key, pixelSize);
    FontFace* raw = face.get();
    m_Faces[slot] = std::move(face);
    return raw;
}

} // namespace engine

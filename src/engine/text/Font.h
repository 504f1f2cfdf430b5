#pragma once
// Font assets found by family name (fontconfig on the desktop, a table of embedded files in
// the browser), and their faces opened at pixel sizes.
//
// A Font is a family plus a weight (regular or bold). When the family has no bold face, the
// regular face is emboldened by the glyph renderer (synthetic bold). Characters the face does
// not have come from the fallback fonts, in order (by default the CJK family "WenQuanYi Micro
// Hei", then "DejaVu Sans"), so Chinese texts render in any interface face.
//
// The interface roles of the game:
//   Font::Display()    "League Spartan" bold    titles, buttons, numbers
//   Font::Condensed()  "Roboto Condensed"        body text, lists
//   Font::Rounded()    "Comfortaa"               friendly labels
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct hb_font_t;

namespace engine
{

// A font file found for a family.
struct FontFile
{
    std::string path;
    int index = 0;      // face index within the file (collections)
    std::string family; // the family matched
    bool bold = false;  // the file's own weight is bold or heavier
};

// Looks up a family; nullopt when only a substitute of another family is offered.
std::optional<FontFile> FindFontFile(std::string_view family, bool bold);

// Family names compare without regard to ASCII case ("dejavu sans" is "DejaVu Sans").
bool SameFontFamily(std::string_view a, std::string_view b);

// One face at one pixel size (with synthetic bold applied when asked).
class FontFace
{
public:
    // `shaper` (may be null) supplies OpenType pair kerning, which SDL_ttf's own kerning query
    // does not read; the face takes ownership of both.
    FontFace(TTF_Font* font, hb_font_t* shaper, std::string key, int pixelSize)
        : m_Font(font), m_Shaper(shaper), m_Key(std::move(key)), m_PixelSize(pixelSize)
    {
    }
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    TTF_Font* ttf() const { return m_Font; }
    const std::string& key() const { return m_Key; } // file, index, size and style
    int pixelSize() const { return m_PixelSize; }
    int ascent() const;
    int descent() const; // negative: below the baseline
    int lineSkip() const;
    bool HasGlyph(char32_t c) const;
    // Pen adjustment between two characters, pixels (usually negative or 0).
    int Kerning(char32_t left, char32_t right) const;

private:
    TTF_Font* m_Font;
    hb_font_t* m_Shaper;
    mutable std::map<std::pair<char32_t, char32_t>, int> m_KerningCache;
    std::string m_Key;
    int m_PixelSize;
};

class Font
{
public:
    // The font of `family`, bold or regular; null (with one logged error) when the family is not
    // installed. Fonts are shared: the same arguments give the same object.
    static std::shared_ptr<Font> Get(std::string_view family, bool bold = false);
    // A font from a file directly (tests, bundled fonts).
    static std::shared_ptr<Font> FromFile(const std::string& path, int index = 0, bool syntheticBold = false);

    static std::shared_ptr<Font> Display();
    static std::shared_ptr<Font> Condensed();
    static std::shared_ptr<Font> Rounded();

    const std::string& family() const { return m_File.family; }
    const FontFile& file() const { return m_File; }
    bool syntheticBold() const { return m_SyntheticBold; }

    // The face at a pixel size (opened once); null when the file cannot be opened. With an
    // outline, glyphs are the outline ring of that many pixels (drawn behind the fill).
    FontFace* Face(int pixelSize, int outlinePixels = 0);

    // Fonts tried, in order, for characters this one lacks.
    std::vector<std::shared_ptr<Font>> fallbacks;
    static std::vector<std::shared_ptr<Font>>& DefaultFallbacks();

private:
    Font() = default;
    FontFile m_File;
    bool m_SyntheticBold = false;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> m_Faces; // (size, outline)
};

// Starts SDL_ttf once; safe to call often. False when it cannot start.
bool EnsureTextEngine();

} // namespace engine

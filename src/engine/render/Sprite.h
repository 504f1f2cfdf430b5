#pragma once
// A sprite: an image asset (SVG or PNG) with its natural size, pivot, pixels-per-unit and
// nine-slice border. SVG sprites learn their natural size from the document's header and are
// rasterised only when first drawn, at exactly the size they are drawn at (whole pixels), so
// they stay sharp on any window and the renderer copies them without scaling. While a drawn
// size keeps changing, rasters rounded UP to the next quarter octave (steps of 2^(1/4), about
// 19 %) stand in, so a pulsing sprite reuses a few textures. PNG sprites have one texture at
// their natural size.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine
{

class Renderer;

// What the root element of an SVG document says about its size, read without drawing it.
struct SvgHeader
{
    // Null when the header leaves the size to the drawing (no width, height or view box, or
    // lengths relative to something else) or cannot be read.
    static std::optional<SvgHeader> Read(std::string_view svg);
    // The same document with its root element asking for a picture of exactly w x h pixels,
    // the natural picture stretched to fill them; or for `rows` rows of that picture from
    // `firstRow` on (-1: to the bottom).
    std::string Sized(std::string_view svg, int w, int h, int firstRow = 0, int rows = -1) const;

    double width = 0; // natural size in pixels at 96 per inch, before rounding
    double height = 0;
    std::optional<glm::dvec4> viewBox;             // x, y, width, height
    bool canStretch = true;                        // false: Sized cannot express a stretched picture
    size_t tagBegin = 0;                           // where "<svg" starts
    size_t attributesEnd = 0;                      // where the root element's attributes end
    std::vector<std::pair<size_t, size_t>> sizing; // the attributes Sized replaces
};

class Sprite
{
public:
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // An asset by resource path ("Demo/car.svg"), loaded once and shared; null when missing
    // (one logged error).
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath, float pixelsPerUnit = 100.0f);
    static std::shared_ptr<Sprite> FromFile(const std::filesystem::path& file, float pixelsPerUnit = 100.0f);
    // `bytes` holds the file's contents; `svg` tells how to read them.
    static std::shared_ptr<Sprite> FromMemory(std::string bytes, bool svg, std::string name,
                                              float pixelsPerUnit = 100.0f);
    // A plain white square of 4 x 4 pixels (tinted rectangles, UI images without art).
    static std::shared_ptr<Sprite> White();

    const std::string& name() const { return m_Name; }
    bool isVector() const { return m_Svg; }
    glm::vec2 size() const { return m_Size; }                      // natural size, pixels
    glm::vec2 worldSize() const { return m_Size / pixelsPerUnit; } // world units at scale 1

    glm::vec2 pivot{0.5f, 0.5f}; // 0..1 from the bottom-left
    glm::vec4 border{0.0f};      // nine-slice insets in natural pixels: left, bottom, right, top
    float pixelsPerUnit = 100.0f;

    // The raster size used when the sprite covers `drawnPixels` on screen: the drawn size in
    // whole pixels (at most 4096 on the longer side).
    glm::ivec2 RasterSizeFor(glm::vec2 drawnPixels) const;
    // The stand-in raster size while the drawn size is changing: rounded up to a quarter octave
    // of the natural size.
    glm::ivec2 InterimRasterSizeFor(glm::vec2 drawnPixels) const;
    // The texture to draw with at that size (made once per raster size and renderer); with
    // `quarterTurns`, the picture turned that many quarters counter-clockwise, as it is shown
    // turned on screen, so the renderer copies it upright instead of turning it every frame.
    // While the renderer gathers, the texture if there is one; if not, null, and the raster it
    // would need is prepared.
    const Texture* TextureFor(Renderer& renderer, glm::vec2 drawnPixels, int quarterTurns = 0);

    // The picture's pixels at `raster` size (ARGB8888, rows top first), made anew or taken from a
    // preparation of that size; null with a logged error when it cannot be drawn. The caller
    // frees the surface.
    SDL_Surface* RasterSurface(glm::ivec2 raster);

    // Starts making the raster of that size on a worker thread, for art whose size on screen is
    // known before it is first drawn (the next scene's, while a splash shows). The first draw at
    // exactly that size takes it, waiting for it if it is not finished; other sizes are made as
    // before. Preparations run one after another on `threads` threads (few while frames are
    // being drawn meanwhile), and one not taken dies with the sprite.
    // With `drawnWhenReady`, a draw that comes before the raster is finished draws nothing and
    // asks for another frame instead of waiting (art that may show a few frames late, such as a
    // backdrop coming back under a dark fade), unless `waitForPreparedArt` says every draw waits.
    void Prepare(glm::ivec2 raster, unsigned threads = 2, bool drawnWhenReady = false);
    // Prepare beside other such preparations instead of after them (at most eight at a time),
    // each on up to `threads` threads (0: half the cores): rasters a frame being gathered lacks,
    // or art wanted at once while nothing is drawn.
    void PrepareAlongside(glm::ivec2 raster, unsigned threads = 0);
    bool IsPrepared(glm::ivec2 raster) const;
    bool HasPrepared() const { return !m_Prepared.empty(); } // any not taken yet
    // The raster size of the texture drawn last (zero before the first draw): what a screen that
    // let its textures go prepares again before it shows.
    glm::ivec2 lastRaster() const { return m_LastRaster; }
    // Whether draws wait for art prepared to be drawn when ready. Headless runs wait, so that the
    // same frames always show the same pixels; a window shows its frames on time.
    static inline bool waitForPreparedArt = true;

private:
    struct Made
    {
        SDL_Surface* surface = nullptr;
        std::string error;
        Texture::Opacity opacity; // of the surface, worked out where it was made
    };
    Sprite() = default;
    // `withOpacity`: also works out the picture's Opacity (unturned, as it is made).
    Made MakeRaster(glm::ivec2 raster, unsigned maxThreads, bool withOpacity = true) const;
    const Texture* Rasterise(Renderer& renderer, glm::ivec2 raster, int quarterTurns);
    struct Preparation
    {
        std::future<Made> made;
        bool drawnWhenReady = false;
    };
    std::map<uint64_t, Preparation> m_Prepared;
    // The preparation of that size if there is one (waited for), else a raster made now.
    Made TakeOrMake(glm::ivec2 raster, bool withOpacity);
    // An SVG sprite, a size with pixels, and nothing on its way at that size.
    bool Preparable(glm::ivec2 raster) const;
    glm::ivec2 m_LastRaster{0};
    std::string m_Name;
    std::string m_Bytes;
    bool m_Svg = false;
    std::optional<SvgHeader> m_Header;
    glm::vec2 m_Size{0.0f};
};

} // namespace engine

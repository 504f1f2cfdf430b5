#pragma once
// A sprite: an image asset (SVG or PNG) with its natural size, pivot, pixels-per-unit and
// nine-slice border. SVG sprites are rasterised at the size they are drawn at, so they stay sharp
// on any window; to keep the number of rasters small the drawn size is rounded UP to the next
// quarter octave (steps of 2^(1/4), about 19 %), so a pulsing sprite reuses a few textures.
// PNG sprites have one texture at their natural size.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine
{

class Renderer;
class Texture;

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

    // The raster size used when the sprite covers `drawnPixels` on screen.
    glm::ivec2 RasterSizeFor(glm::vec2 drawnPixels) const;
    // The texture to draw with at that size (made once per raster size and renderer).
    const Texture* TextureFor(Renderer& renderer, glm::vec2 drawnPixels);

private:
    Sprite() = default;
    std::string m_Name;
    std::string m_Bytes;
    bool m_Svg = false;
    glm::vec2 m_Size{0.0f};
};

} // namespace engine

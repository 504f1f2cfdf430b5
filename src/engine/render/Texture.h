#pragma once
// A texture owned by one renderer. Made from an SDL surface; pixels are straight (not
// premultiplied) RGBA and blend with ordinary alpha blending. Each texture has a serial number,
// never given twice and renewed when its pixels change, so "the same serial" means "the same
// pixels" even after a texture was freed and another made at its address.
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Rect;

namespace engine
{

class Texture
{
public:
    Texture(SDL_Texture* texture, int width, int height)
        : m_Texture(texture), m_Width(width), m_Height(height), m_Serial(NextSerial())
    {
    }
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // What a picture's alpha tells the renderer (see opaque() and opaqueBox() below). Working it
    // out reads every pixel, so a picture made on a worker thread has it worked out there.
    struct Opacity
    {
        bool all = false;
        glm::ivec4 box{0};
        static Opacity Of(const SDL_Surface* argb); // an ARGB8888 surface
    };

    // Uploads `surface` (any format) to `renderer`; null on failure (logged). `known`, when
    // given, is the surface's Opacity, already worked out.
    static std::unique_ptr<Texture> FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                                const Opacity* known = nullptr);
    // Replaces the pixels of the whole texture with those of `surface` (same size).
    bool Update(SDL_Surface* surface);
    // Replaces only the pixels inside `rect` with those at the same place in `surface` (ARGB8888,
    // the texture's size). The opaque middle is kept where the new pixels leave it opaque and
    // dropped otherwise (a smaller or no middle only means more blending, never other pixels).
    bool UpdateRect(SDL_Surface* surface, const SDL_Rect& rect);

    SDL_Texture* sdl() const { return m_Texture; }
    // Every pixel fully opaque: drawn at full opacity it can be copied without blending.
    bool opaque() const { return m_Opaque; }
    // The largest rectangle of fully opaque pixels (x, y from the top-left, width, height), kept
    // for large textures where it holds a good part of the picture (a plate, a board, a car's
    // body); zero-sized otherwise. Drawn at full opacity, that part can be copied without
    // blending and only the rest blended.
    glm::ivec4 opaqueBox() const { return m_OpaqueBox; }
    int width() const { return m_Width; }
    int height() const { return m_Height; }
    glm::ivec2 size() const { return {m_Width, m_Height}; }
    uint64_t serial() const { return m_Serial; }

private:
    static uint64_t NextSerial();
    SDL_Texture* m_Texture = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Opaque = false;
    glm::ivec4 m_OpaqueBox{0};
    uint64_t m_Serial = 0;
};

} // namespace engine

#pragma once
// The drawing target: a window or an offscreen surface, and the calls everything on screen is
// drawn with. All coordinates are screen points: pixels of the drawing surface, origin at the
// bottom-left, y up (the renderer flips to SDL's top-left convention internally).
//
// Drawing API for the world and the user interface:
//   DrawQuad(texture, corners, uvs, colour)   one textured quad; corners in the order
//                                             bottom-left, top-left, top-right, bottom-right;
//                                             uvs in texture space (0..1, v = 0 at the TOP row
//                                             of the image, as images are stored)
//   DrawTriangles(texture, vertices, indices) any mesh (nine-slice, glyph runs)
//   FillRect(rect, colour)                    untextured rectangle
//   PushClip(rect) / PopClip()                clip everything drawn in between to a rectangle
//                                             (nested clips intersect)
//   textures()                                the texture cache: one texture per owner and key
// Quads are batched while the texture and clip stay the same; drawing order is call order.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine
{

struct Vertex
{
    glm::vec2 position; // screen points, bottom-left origin
    glm::vec2 uv;       // texture coordinates, v = 0 at the image's top row
    Color color;
};

// Textures made for an owner (a sprite, a glyph atlas page) under a key of its choosing
// (a raster size, a version). The cache lives with its renderer, because textures do. Each
// frame, beyond `budget` textures, those unused for `keepFrames` frames are dropped (they are
// made again when needed), so resizing a window back and forth does not pile rasters up.
class TextureCache
{
public:
    const Texture* Find(const void* owner, uint64_t key) const; // marks it used this frame
    const Texture* Put(const void* owner, uint64_t key, std::unique_ptr<Texture> texture);
    void Forget(const void* owner);
    void Clear()
    {
        m_Entries.clear();
        m_Owners.clear();
        m_Asked.clear();
    }
    size_t size() const;
    // Whether `owner` has any texture here.
    bool Has(const void* owner) const { return m_Owners.count(owner) != 0; }
    // Requests remembered for one frame: an owner that asks for the same key in two frames in a
    // row is drawing at a settled size (sprites make exact rasters only then).
    void Ask(const void* owner, uint64_t key) { m_Asked[{owner, key}] = m_Frame; }
    bool AskedBefore(const void* owner, uint64_t key) const;

    size_t budget = 256;
    uint64_t keepFrames = 120;
    // Starts a new frame and drops what the rule above allows; returns how many went.
    size_t NextFrame();

private:
    struct KeyHash
    {
        size_t operator()(const std::pair<const void*, uint64_t>& k) const
        {
            return std::hash<const void*>()(k.first) ^
                   (std::hash<uint64_t>()(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    struct Entry
    {
        std::unique_ptr<Texture> texture;
        mutable uint64_t lastUsed = 0;
    };
    std::unordered_map<std::pair<const void*, uint64_t>, Entry, KeyHash> m_Entries;
    std::unordered_map<const void*, size_t> m_Owners; // textures per owner
    std::unordered_map<std::pair<const void*, uint64_t>, uint64_t, KeyHash> m_Asked;
    uint64_t m_Frame = 0;
    void Erase(std::unordered_map<std::pair<const void*, uint64_t>, Entry, KeyHash>::iterator it);
};

struct WindowSettings
{
    std::string title = "Gridlock";
    int width = 540; // window size in screen coordinates of the desktop
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
};

class Renderer
{
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A window (SDL video must be usable); null with a logged error when it cannot be opened.
    static std::unique_ptr<Renderer> CreateWindowed(const WindowSettings& settings);
    // A software renderer drawing into a memory surface of width x height pixels.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);

    // The renderer the render system and the UI draw with; set by MakeCurrent, cleared when
    // that renderer is destroyed.
    static Renderer* Current() { return s_Current; }
    void MakeCurrent();

    bool windowed() const { return m_Window != nullptr; }
    glm::ivec2 outputSize() const { return m_OutputSize; } // pixels
    glm::ivec2 windowSize() const { return m_WindowSize; } // desktop coordinates (mouse)
    float pixelDensity() const;                            // output pixels per window unit

    // Call after the window changed size; updates the sizes and Screen.
    void HandleResize();

    void BeginFrame(Color clear);
    void EndFrame(); // flushes; presents a window

    void DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, Color color);
    void DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, const std::array<Color, 4>& colors);
    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);
    void FillRect(const Rect& rect, Color color);

    void PushClip(const Rect& rect);
    void PopClip();
    const Rect* currentClip() const { return m_Clips.empty() ? nullptr : &m_Clips.back(); }

    // Pixels drawn so far this frame (flushes first). The caller frees the surface.
    SDL_Surface* ReadPixels();
    // Writes the current frame as PNG; false with a logged error on failure.
    bool SavePng(const std::string& path);

    TextureCache& textures() { return m_Textures; }
    SDL_Renderer* sdl() const { return m_Renderer; }
    SDL_Window* window() const { return m_Window; }

    // Quads drawn by the last finished frame (for benchmarks and debugging), and how many of
    // them went the cheap way, copied as upright rectangles rather than drawn as triangles.
    int lastFrameQuads() const { return m_LastQuads; }
    int lastFrameRectangleCopies() const { return m_LastCopies; }
    // A sprite drew with a stand-in raster this frame (its size was changing); drawing one more
    // frame after things settle replaces it with an exact one.
    void NoteInterimRaster() { m_Interim = true; }
    bool lastFrameHadInterimRasters() const { return m_LastInterim; }
    // A digest of everything the last finished frame drew (textures, corners, texture
    // coordinates, colours, clips, the clear colour, the output size): two frames with the same
    // digest look the same, so a loop can stop drawing while it does not change.
    uint64_t lastFrameSignature() const { return m_LastSignature; }

    // Every live renderer forgets `owner`'s textures (an asset being destroyed).
    static void ForgetEverywhere(const void* owner);

private:
    Renderer() = default;
    void Flush();
    void CopyRect(const Texture* texture, glm::vec2 center, glm::vec2 size, int quarterTurns,
                  glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, Color color);
    void Batch(const Texture* texture, const Vertex* v, int n, const int* idx, int ni);
    void ApplyClip();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Surface = nullptr; // offscreen target
    glm::ivec2 m_OutputSize{0};
    glm::ivec2 m_WindowSize{0};
    bool m_VideoInitialised = false;

    TextureCache m_Textures;
    std::vector<Rect> m_Clips;

    // current batch, already in SDL's layout
    const Texture* m_BatchTexture = nullptr;
    std::vector<float> m_BatchXY;
    std::vector<uint32_t> m_BatchColor; // SDL_Color bytes r, g, b, a
    std::vector<float> m_BatchUV;
    std::vector<int> m_BatchIndices;
    int m_Quads = 0;
    int m_LastQuads = 0;
    int m_Copies = 0;
    int m_LastCopies = 0;
    bool m_Interim = false;
    bool m_LastInterim = false;
    Color m_ClearColor;
    bool m_ClearPending = false;
    void ClearIfPending();
    uint64_t m_Signature = 0;
    uint64_t m_LastSignature = 0;
    void Sign(const void* data, size_t bytes);

    static inline Renderer* s_Current = nullptr;
    static std::vector<Renderer*>& Live();
};

} // namespace engine

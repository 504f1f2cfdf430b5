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
//
// On targets that keep their pixels from one frame to the next (the software renderer's, in a
// window or offscreen), a frame's draw calls are held until the frame ends and compared with the
// previous frame's: only the parts of the target where the two differ are drawn again, each from
// the clear colour up with every call that reaches it, clipped to it. Pixels nobody drew
// differently are left as they are, so the frame is exactly the one drawing it whole would give,
// at the cost of what moved. Textures are told apart by serial, so a texture that was changed or
// made anew in a freed one's place is never mistaken for the old one.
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
struct SDL_Rect;
struct SDL_FRect;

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
// made again when needed), so resizing a window back and forth does not pile rasters up; and
// while the textures' pixels come to more than `byteBudget`, those not drawn in the last frame
// go, oldest first, unless they were made in the last `2 * pressureKeepFrames` frames and are not
// stand-ins: those get `pressureKeepFrames` frames. So the rasters of a screen left or of art
// that scaled in are not kept at the cost of memory, while art that is settling (an overshoot
// past its size and back) keeps its new texture. A renderer sets the byte budget from its
// output's size.
class TextureCache
{
public:
    const Texture* Find(const void* owner, uint64_t key) const; // marks it used this frame
    const Texture* Put(const void* owner, uint64_t key, std::unique_ptr<Texture> texture);
    void Forget(const void* owner);
    // Removes the texture `owner` keeps under any one key and hands it over with that key (an
    // owner with a single texture takes it back to update it in place); null when it has none.
    std::unique_ptr<Texture> Take(const void* owner, uint64_t& key);
    void Clear()
    {
        m_Entries.clear();
        m_Bytes = 0;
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
    size_t byteBudget = size_t{32} << 20;
    uint64_t pressureKeepFrames = 30;
    // A texture that stands in while its owner's size changes: beyond the byte budget it goes
    // as soon as a frame has not drawn it.
    void MarkStandIn(const void* owner, uint64_t key);
    size_t bytes() const { return m_Bytes; } // pixels of every texture held, 4 bytes each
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
        uint64_t made = 0;
        bool standIn = false;
    };
    std::unordered_map<std::pair<const void*, uint64_t>, Entry, KeyHash> m_Entries;
    std::unordered_map<const void*, size_t> m_Owners; // textures per owner
    std::unordered_map<std::pair<const void*, uint64_t>, uint64_t, KeyHash> m_Asked;
    uint64_t m_Frame = 0;
    size_t m_Bytes = 0;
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

    // A gathering pass goes over a frame's drawing before it is drawn and draws nothing: art
    // that has no texture yet for the size it is drawn at starts being rasterised on worker
    // threads then (Sprite::TextureFor), so the pass that draws finds it made side by side
    // instead of making it piece by piece. Worth it on a frame after one that made textures
    // (a scene, a screen or a popup coming in), or on the first.
    void SetGathering(bool on) { m_Gathering = on; }
    bool gathering() const { return m_Gathering; }
    bool gatheringWanted() const { return m_FramesEnded == 0 || m_LastMade > 0; }
    // A texture was made for this frame's drawing; rasters the last gathering pass started.
    void NoteTextureMade() { ++m_Made; }
    void NoteGathered() { ++m_Gathered; }
    int lastGathered() const { return m_Gathered; }

    // Every live renderer forgets `owner`'s textures (an asset being destroyed).
    static void ForgetEverywhere(const void* owner);
    // Whether any live renderer holds a texture of `owner`.
    static bool HasAnywhere(const void* owner);
    // A texture is about to change its pixels or go away: calls held for the frame that draw
    // with it are drawn now, with the pixels they were made with.
    static void TextureChanging(const Texture* texture);

    // Drawing only what changed since the last frame (see the top of this file). On where the
    // target keeps its pixels; off, every call is drawn as it comes and every frame whole.
    void SetPartialRedraw(bool on);
    bool partialRedraw() const { return m_PartialRedraw; }
    // Pixels drawn again by the last finished frame: the whole target when it was drawn whole,
    // none when nothing changed.
    int64_t lastFrameRedrawnPixels() const { return m_LastRedrawn; }

private:
    // A pixel rectangle of the target in SDL's top-left coordinates, x1 and y1 exclusive.
    struct PixelBox
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
        bool Overlaps(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        bool Contains(const PixelBox& o) const
        {
            return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1;
        }
        PixelBox Union(const PixelBox& o) const;
        PixelBox Intersection(const PixelBox& o) const;
    };
    // One draw call as it will be made: a rectangle copy (or fill, without a texture) or
    // triangles, with the clip in force when it was asked for.
    struct DrawCommand
    {
        bool copy = true;
        const Texture* texture = nullptr;
        uint64_t serial = 0; // the texture's, 0 without one
        glm::vec2 center{0.0f}, size{0.0f}, uvTopLeft{0.0f}, uvBottomRight{0.0f};
        int quarterTurns = 0;
        Color color;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool clipped = false;
        Rect clip;
        // Every pixel the call can touch (with a margin where it is not exact).
        PixelBox footprint;
        // Drawn under a smaller clip it gives the same pixels inside it (unscaled, unturned
        // copies and fills); others are only ever drawn whole.
        bool exact = false;
        uint64_t hash = 0;
    };
    struct CommandList
    {
        std::vector<DrawCommand> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void Clear()
        {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };
    static bool SameCommand(const CommandList& a, size_t i, const CommandList& b, size_t j);
    void Record(DrawCommand command, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount);
    void Execute(const CommandList& list, const DrawCommand& command);
    // Draws the calls held so far (all of them, or only where they differ from the frame on
    // the target); later calls of the frame are drawn as they come.
    void Resolve();
    std::vector<PixelBox> ChangedRegions() const;
    PixelBox ClipBox(const Rect& clip) const;
    void SetExecutionClip(bool clipped, const Rect& clip);

    Renderer() = default;
    void Flush();
    void CopyRect(const Texture* texture, glm::vec2 center, glm::vec2 size, int quarterTurns,
                  glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, Color color);
    // An unscaled copy of a picture with an opaque middle, in pieces; false when it has none.
    bool CopySplit(const Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    void Batch(const Texture* texture, const Vertex* v, int n, const int* idx, int ni);
    void ApplyClip();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Surface = nullptr; // offscreen target
    glm::ivec2 m_OutputSize{0};
    glm::ivec2 m_WindowSize{0};
    bool m_VideoInitialised = false;

    TextureCache m_Textures;
    std::vector<Rect> m_Clips; // as asked for by the callers this frame

    // Partial redraws: this frame's calls, and the calls of the frame on the target.
    bool m_PartialRedraw = false;
    bool m_Holding = false; // this frame's calls are held, not yet drawn
    CommandList m_Frame;
    CommandList m_Shown;
    bool m_ShownValid = false;
    Color m_ShownClear;
    int64_t m_Redrawn = 0;
    int64_t m_LastRedrawn = 0;
    // The clip the calls being drawn now are under, and the changed region being drawn again.
    bool m_ExecClipped = false;
    Rect m_ExecClip;
    bool m_InRegion = false;
    PixelBox m_Region;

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
    bool m_Gathering = false;
    int m_Gathered = 0;
    int m_Made = 0;
    int m_LastMade = 0;
    long long m_FramesEnded = 0;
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

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine
{

// ---------------------------------------------------------------- texture cache

namespace
{
size_t PixelBytes(const Texture* texture)
{
    return texture ? size_t(texture->width()) * size_t(texture->height()) * 4 : 0;
}
} // namespace

const Texture* TextureCache::Find(const void* owner, uint64_t key) const
{
    auto it = m_Entries.find({owner, key});
    if (it == m_Entries.end())
        return nullptr;
    it->second.lastUsed = m_Frame;
    return it->second.texture.get();
}

const Texture* TextureCache::Put(const void* owner, uint64_t key, std::unique_ptr<Texture> texture)
{
    auto [it, added] = m_Entries.try_emplace({owner, key});
    if (added)
        ++m_Owners[owner];
    m_Bytes -= PixelBytes(it->second.texture.get());
    m_Bytes += PixelBytes(texture.get());
    it->second.texture = std::move(texture);
    it->second.lastUsed = m_Frame;
    it->second.made = m_Frame;
    it->second.standIn = false;
    return it->second.texture.get();
}

void TextureCache::MarkStandIn(const void* owner, uint64_t key)
{
    if (auto it = m_Entries.find({owner, key}); it != m_Entries.end())
        it->second.standIn = true;
}

bool TextureCache::AskedBefore(const void* owner, uint64_t key) const
{
    auto it = m_Asked.find({owner, key});
    return it != m_Asked.end() && m_Frame - it->second <= 1;
}

void TextureCache::Erase(std::unordered_map<std::pair<const void*, uint64_t>, Entry, KeyHash>::iterator it)
{
    auto owner = m_Owners.find(it->first.first);
    if (owner != m_Owners.end() && --owner->second == 0)
        m_Owners.erase(owner);
    m_Bytes -= PixelBytes(it->second.texture.get());
    m_Entries.erase(it);
}

size_t TextureCache::NextFrame()
{
    ++m_Frame;
    for (auto it = m_Asked.begin(); it != m_Asked.end();)
        it = m_Frame - it->second > 1 ? m_Asked.erase(it) : std::next(it);
    const bool tooMany = m_Entries.size() > budget, tooLarge = m_Bytes > byteBudget;
    if (!tooMany && !tooLarge)
        return 0;
    // How long a texture must have gone undrawn to go: for the count, a while; for the memory, a
    // frame (`m_Frame - 1` is the last frame now), or `pressureKeepFrames` for a texture made in
    // the last `2 * pressureKeepFrames` frames that is not a stand-in.
    const auto unusedFor = [&](const Entry& e) { return m_Frame - e.lastUsed; };
    const auto mayGo = [&](const Entry& e, bool forBytes)
    {
        if (!forBytes)
            return unusedFor(e) > keepFrames;
        const bool young = m_Frame - e.made <= 2 * pressureKeepFrames;
        return unusedFor(e) > (e.standIn || !young ? 1 : pressureKeepFrames);
    };
    std::vector<std::pair<uint64_t, std::pair<const void*, uint64_t>>> stale;
    for (const auto& [key, entry] : m_Entries)
        if ((tooLarge && mayGo(entry, true)) || (tooMany && mayGo(entry, false)))
            stale.push_back({entry.lastUsed, key});
    std::sort(stale.begin(), stale.end());
    size_t dropped = 0;
    for (const auto& item : stale)
    {
        auto it = m_Entries.find(item.second);
        const bool forCount = m_Entries.size() > budget && mayGo(it->second, false);
        const bool forBytes = m_Bytes > byteBudget && mayGo(it->second, true);
        if (!forCount && !forBytes)
            continue;
        Erase(it);
        ++dropped;
    }
    return dropped;
}

void TextureCache::Forget(const void* owner)
{
    if (!Has(owner))
        return;
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        if (it->first.first == owner)
        {
            m_Bytes -= PixelBytes(it->second.texture.get());
            it = m_Entries.erase(it);
        }
        else
            ++it;
    }
    m_Owners.erase(owner);
    for (auto it = m_Asked.begin(); it != m_Asked.end();)
        it = it->first.first == owner ? m_Asked.erase(it) : std::next(it);
}

std::unique_ptr<Texture> TextureCache::Take(const void* owner, uint64_t& key)
{
    if (!Has(owner))
        return nullptr;
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->first.first != owner)
            continue;
        key = it->first.second;
        m_Bytes -= PixelBytes(it->second.texture.get());
        std::unique_ptr<Texture> texture = std::move(it->second.texture);
        Erase(it);
        return texture;
    }
    return nullptr;
}

size_t TextureCache::size() const
{
    return m_Entries.size();
}

// ---------------------------------------------------------------- renderer

std::vector<Renderer*>& Renderer::Live()
{
    // Never destroyed: sprites and atlases held in statics forget their textures here at exit,
    // in whatever order the statics go.
    static auto* live = new std::vector<Renderer*>();
    return *live;
}

void Renderer::ForgetEverywhere(const void* owner)
{
    for (Renderer* r : Live())
        r->m_Textures.Forget(owner);
}

bool Renderer::HasAnywhere(const void* owner)
{
    for (const Renderer* r : Live())
        if (r->m_Textures.Has(owner))
            return true;
    return false;
}

namespace
{
// Whether the machine has a graphics device OpenGL could run on. Without one (a virtual display,
// a container) the GL driver is a software rasteriser that maps a whole shader compiler (about
// 100 MiB) to do what SDL's own software renderer does without it.
bool HasGraphicsDevice()
{
#ifdef __linux__
    std::error_code ec;
    for (const char* folder : {"/dev/dri", "/dev"})
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0 ||
                (std::string_view(folder) == "/dev" && name.rfind("nvidia", 0) == 0))
                return true;
        }
    return false;
#else
    return true;
#endif
}
} // namespace

std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowSettings& settings)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error(std::string("[Render] cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Touch screens: we read finger events ourselves, so SDL must not also fake a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!HasGraphicsDevice())
    {
        // Default priority: a renderer named in the environment (SDL_RENDER_DRIVER) still wins.
        // The window's pixels then go to the display directly, not through a GL texture.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }

    std::unique_ptr<Renderer> r(new Renderer());
    r->m_VideoInitialised = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    r->m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
    if (!r->m_Window)
    {
        Log::Error(std::string("[Render] cannot open window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(r->m_Window, 180, 320);
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | (settings.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    r->m_Renderer = SDL_CreateRenderer(r->m_Window, -1, rflags);
    if (!r->m_Renderer)
        r->m_Renderer = SDL_CreateRenderer(r->m_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->m_Renderer)
    {
        Log::Error(std::string("[Render] cannot create renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->m_Renderer, SDL_BLENDMODE_BLEND);
    // The software renderer draws into the window's own surface, which keeps its pixels between
    // frames; a graphics card's back buffers do not, and blend fast enough anyway.
    SDL_RendererInfo info{};
    r->m_PartialRedraw =
        SDL_GetRendererInfo(r->m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Live().push_back(r.get());
    r->HandleResize();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    std::unique_ptr<Renderer> r(new Renderer());
    r->m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->m_Surface)
    {
        Log::Error(std::string("[Render] cannot make offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    r->m_Renderer = SDL_CreateSoftwareRenderer(r->m_Surface);
    if (!r->m_Renderer)
    {
        Log::Error(std::string("[Render] cannot create software renderer: ") + SDL_GetError());
        SDL_FreeSurface(r->m_Surface);
        r->m_Surface = nullptr;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->m_Renderer, SDL_BLENDMODE_BLEND);
    r->m_PartialRedraw = true; // the surface keeps its pixels

    Live().push_back(r.get());
    r->HandleResize();
    return r;
}

Renderer::~Renderer()
{
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (s_Current == this)
        s_Current = nullptr;
    m_Textures.Clear(); // textures die before their renderer
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
    if (m_Surface)
        SDL_FreeSurface(m_Surface);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
    if (m_VideoInitialised)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::MakeCurrent()
{
    s_Current = this;
    Screen::SetSize(m_OutputSize.x, m_OutputSize.y, 96.0f * pixelDensity());
}

float Renderer::pixelDensity() const
{
    return m_WindowSize.x > 0 ? static_cast<float>(m_OutputSize.x) / static_cast<float>(m_WindowSize.x)
                              : 1.0f;
}

void Renderer::HandleResize()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    m_OutputSize = {w, h};
    m_ShownValid = false; // a new window surface holds nothing of the last frame
    if (m_Window)
    {
        SDL_GetWindowSize(m_Window, &w, &h);
        m_WindowSize = {w, h};
    }
    else
    {
        m_WindowSize = m_OutputSize;
    }
    if (s_Current == this)
        Screen::SetSize(m_OutputSize.x, m_OutputSize.y, 96.0f * pixelDensity());
}

void Renderer::Sign(const void* data, size_t bytes)
{
    // FNV-1a over the bytes, eight at a time where it can.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = m_Signature;
    for (; bytes >= 8; bytes -= 8, p += 8)
    {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; bytes > 0; --bytes, ++p)
        h = (h ^ *p) * 0x100000001B3ull;
    m_Signature = h;
}

void Renderer::BeginFrame(Color clear)
{
    // A frame begun over one that never ended: the target holds some of that one's calls only.
    if (m_Holding || !m_Frame.commands.empty())
        m_ShownValid = false;
    m_Frame.Clear();
    m_Signature = 0xCBF29CE484222325ull;
    Sign(&clear, sizeof clear);
    Sign(&m_OutputSize, sizeof m_OutputSize);
    // Four screens' worth of pixels: what one screen draws (a backdrop, the art over it, text),
    // with room for the screen being left or come to.
    m_Textures.byteBudget = std::max(size_t{32} << 20, size_t{16} * size_t(std::max(0, m_OutputSize.x)) *
                                                           size_t(std::max(0, m_OutputSize.y)));
    m_Textures.NextFrame();
    m_Clips.clear();
    m_ExecClipped = false;
    m_InRegion = false;
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    // Cleared before the first thing is drawn, unless that is an opaque picture covering the
    // whole target (a backdrop), which makes the clear wasted work.
    m_ClearColor = clear;
    m_ClearPending = true;
    m_Holding = m_PartialRedraw;
    m_Redrawn = 0;
    m_Quads = 0;
    m_Copies = 0;
    m_Interim = false;
    m_Gathered = 0;
}

void Renderer::ClearIfPending()
{
    if (!m_ClearPending)
        return;
    m_ClearPending = false;
    const Color& c = m_ClearColor;
    SDL_SetRenderDrawColor(m_Renderer, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                           Color::ToByte(c.a));
    const bool clipped = m_ExecClipped || m_InRegion;
    if (clipped)
        SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_RenderClear(m_Renderer);
    if (clipped)
        ApplyClip();
    m_Redrawn = int64_t(m_OutputSize.x) * m_OutputSize.y;
}

void Renderer::EndFrame()
{
    Resolve();
    Flush();
    ClearIfPending();
    m_LastQuads = m_Quads;
    m_LastCopies = m_Copies;
    m_LastSignature = m_Signature;
    m_LastInterim = m_Interim;
    m_LastRedrawn = m_Redrawn;
    m_LastMade = m_Made;
    m_Made = 0;
    ++m_FramesEnded;
    // The target now shows exactly this frame's calls: the next frame is compared with them.
    std::swap(m_Shown, m_Frame);
    m_Frame.Clear();
    m_ShownValid = m_PartialRedraw;
    m_ShownClear = m_ClearColor;
    if (m_Window)
        SDL_RenderPresent(m_Renderer);
}

void Renderer::SetPartialRedraw(bool on)
{
    Resolve();
    m_PartialRedraw = on;
    m_ShownValid = false;
}

void Renderer::TextureChanging(const Texture* texture)
{
    for (Renderer* r : Live())
    {
        if (!r->m_Holding)
            continue;
        for (const DrawCommand& c : r->m_Frame.commands)
            if (c.texture == texture)
            {
                r->Resolve();
                break;
            }
    }
}

void Renderer::DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                        const std::array<glm::vec2, 4>& uvs, Color color)
{
    DrawQuad(texture, corners, uvs, {color, color, color, color});
}

void Renderer::DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                        const std::array<glm::vec2, 4>& uvs, const std::array<Color, 4>& colors)
{
    if (m_Gathering)
        return;
    Sign(&texture, sizeof texture);
    Sign(corners.data(), sizeof corners);
    Sign(uvs.data(), sizeof uvs);
    Sign(colors.data(), sizeof colors);
    // Rectangles turned by a multiple of 90 degrees with one colour are copied as rectangles:
    // far cheaper than triangles in the software renderer, and the usual case (sprites,
    // vehicles turned a quarter, glyphs, fills).
    const bool uprightUv = uvs[0].x == uvs[1].x && uvs[2].x == uvs[3].x && uvs[1].y == uvs[2].y &&
                           uvs[0].y == uvs[3].y && uvs[0].x < uvs[2].x && uvs[1].y < uvs[0].y;
    const bool oneColor = colors[0] == colors[1] && colors[0] == colors[2] && colors[0] == colors[3];
    if ((uprightUv || !texture) && oneColor)
    {
        // Corners come out of float transforms, so they are off by rounding that grows with the
        // distance from the origin (a few hundredths of a pixel on a large screen): compare at
        // a small fraction of a pixel, far below anything that shows.
        constexpr float kTolerance = 1.0f / 64.0f;
        const glm::vec2 e0 = corners[3] - corners[0]; // along the image's x
        const glm::vec2 e1 = corners[1] - corners[0]; // along the image's y (up)
        const float l0 = std::hypot(e0.x, e0.y), l1 = std::hypot(e1.x, e1.y);
        const bool rectangle = std::fabs(e0.x * e1.x + e0.y * e1.y) <= kTolerance * std::min(l0, l1) &&
                               e0.x * e1.y - e0.y * e1.x > 0 &&
                               std::fabs(corners[2].x - corners[1].x - e0.x) <= kTolerance &&
                               std::fabs(corners[2].y - corners[1].y - e0.y) <= kTolerance;
        const bool alongX = std::fabs(e0.y) <= kTolerance && std::fabs(e1.x) <= kTolerance;
        const bool alongY = std::fabs(e0.x) <= kTolerance && std::fabs(e1.y) <= kTolerance;
        if (rectangle && (alongX || alongY))
        {
            DrawCommand c;
            c.texture = texture;
            c.quarterTurns = alongX ? (e0.x > 0 ? 0 : 2) : (e0.y > 0 ? 1 : 3);
            c.center = (corners[0] + corners[2]) * 0.5f;
            c.size = {l0, l1};
            c.uvTopLeft = uvs[1];
            c.uvBottomRight = uvs[3];
            c.color = colors[0];
            Record(c, nullptr, 0, nullptr, 0);
            ++m_Quads;
            ++m_Copies;
            return;
        }
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex{corners[i], uvs[i], colors[i]};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawCommand c;
    c.copy = false;
    c.texture = texture;
    Record(c, v, 4, kIdx, 6);
    ++m_Quads;
}

void Renderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount)
{
    if (m_Gathering)
        return;
    Sign(&texture, sizeof texture);
    for (int i = 0; i < vertexCount; ++i)
    {
        Sign(&vertices[i].position, sizeof vertices[i].position);
        Sign(&vertices[i].uv, sizeof vertices[i].uv);
        Sign(&vertices[i].color, sizeof vertices[i].color);
    }
    Sign(indices, sizeof(int) * static_cast<size_t>(std::max(0, indexCount)));
    DrawCommand c;
    c.copy = false;
    c.texture = texture;
    Record(c, vertices, vertexCount, indices, indexCount);
    m_Quads += indexCount / 6;
}

void Renderer::FillRect(const Rect& rect, Color color)
{
    DrawQuad(nullptr,
             {glm::vec2{rect.x, rect.y}, glm::vec2{rect.x, rect.yMax()}, glm::vec2{rect.xMax(), rect.yMax()},
              glm::vec2{rect.xMax(), rect.y}},
             {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}}, color);
}

// ---------------------------------------------------------------- held calls and partial redraws

namespace
{
uint64_t HashBytes(uint64_t h, const void* data, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes > 0; --bytes, ++p)
        h = (h ^ *p) * 0x100000001B3ull;
    return h;
}

// Where a rectangle copy lands: the source pixels and the destination rectangle (SDL's top-left
// coordinates, unturned), as the copy is made.
struct CopyPlacement
{
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    bool unscaled = false; // pixel for pixel
};

CopyPlacement PlaceCopy(const Texture* texture, glm::vec2 center, glm::vec2 size, int quarterTurns,
                        glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, float outputHeight)
{
    const float h = outputHeight;
    CopyPlacement p;
    // The unturned rectangle around the centre, in SDL's top-left coordinates. Its edges are put
    // on whole pixels here: SDL turns a float rectangle into pixels by its corner and its size
    // separately, so two rectangles that meet at a fraction of a pixel (the slices of a plate)
    // could leave the pixel column between them to neither and show a seam.
    const float left = std::round(center.x - size.x * 0.5f), right = std::round(center.x + size.x * 0.5f);
    const float top = std::round(h - center.y - size.y * 0.5f),
                bottom = std::round(h - center.y + size.y * 0.5f);
    p.dst = SDL_FRect{left, top, right - left, bottom - top};
    if (!texture)
    {
        if (quarterTurns % 2 == 1)
            p.dst = SDL_FRect{center.x - size.y * 0.5f, h - center.y - size.x * 0.5f, size.y, size.x};
        p.unscaled = quarterTurns % 2 == 0;
        return p;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    p.src = SDL_Rect{static_cast<int>(std::lround(uvTopLeft.x * tw)),
                     static_cast<int>(std::lround(uvTopLeft.y * th)),
                     static_cast<int>(std::lround((uvBottomRight.x - uvTopLeft.x) * tw)),
                     static_cast<int>(std::lround((uvBottomRight.y - uvTopLeft.y) * th))};
    if (quarterTurns == 0)
    {
        // A raster made for this size is copied pixel for pixel: within a pixel of the source
        // size, the copy takes the source size at a whole-pixel position (the software renderer
        // would otherwise rescale the whole picture for a rounding difference). The size asked
        // for decides, not the rectangle between rounded edges, which can be a whole pixel
        // shorter or longer than the raster made for that same size.
        if (std::fabs(size.x - static_cast<float>(p.src.w)) < 1.0f &&
            std::fabs(size.y - static_cast<float>(p.src.h)) < 1.0f)
        {
            p.dst.w = static_cast<float>(p.src.w);
            p.dst.h = static_cast<float>(p.src.h);
            p.dst.x = std::round(center.x - p.dst.w * 0.5f);
            p.dst.y = std::round(h - center.y - p.dst.h * 0.5f);
        }
        p.unscaled = p.dst.w == static_cast<float>(p.src.w) && p.dst.h == static_cast<float>(p.src.h);
    }
    return p;
}
} // namespace

Renderer::PixelBox Renderer::PixelBox::Union(const PixelBox& o) const
{
    if (empty())
        return o;
    if (o.empty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Renderer::PixelBox Renderer::PixelBox::Intersection(const PixelBox& o) const
{
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelBox{} : r;
}

Renderer::PixelBox Renderer::ClipBox(const Rect& r) const
{
    // As ApplyClip gives it to SDL.
    if (r.width <= 0 || r.height <= 0)
        return {};
    const int x0 = static_cast<int>(std::floor(r.x));
    const int x1 = static_cast<int>(std::ceil(r.xMax()));
    const int top = static_cast<int>(std::floor(m_OutputSize.y - r.yMax()));
    const int bottom = static_cast<int>(std::ceil(m_OutputSize.y - r.y));
    return {x0, top, std::max(x0 + 1, x1), std::max(top + 1, bottom)};
}

void Renderer::Record(DrawCommand c, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount)
{
    c.serial = c.texture ? c.texture->serial() : 0;
    c.clipped = !m_Clips.empty();
    if (c.clipped)
        c.clip = m_Clips.back();
    const float h = static_cast<float>(m_OutputSize.y);
    PixelBox box;
    if (c.copy)
    {
        const CopyPlacement p =
            PlaceCopy(c.texture, c.center, c.size, c.quarterTurns, c.uvTopLeft, c.uvBottomRight, h);
        float x0 = p.dst.x, y0 = p.dst.y, x1 = p.dst.x + p.dst.w, y1 = p.dst.y + p.dst.h;
        if (c.texture && c.quarterTurns % 2 == 1)
        {
            // Turned about its centre: the sides trade places.
            const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            const float hw = p.dst.h * 0.5f, hh = p.dst.w * 0.5f;
            x0 = cx - hw, x1 = cx + hw, y0 = cy - hh, y1 = cy + hh;
        }
        c.exact = p.unscaled && (c.quarterTurns == 0 || !c.texture);
        const int margin = c.exact ? 0 : 2;
        box = {static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin,
               static_cast<int>(std::ceil(x1)) + margin, static_cast<int>(std::ceil(y1)) + margin};
    }
    else
    {
        c.firstVertex = static_cast<uint32_t>(m_Frame.vertices.size());
        c.vertexCount = static_cast<uint32_t>(std::max(0, vertexCount));
        c.firstIndex = static_cast<uint32_t>(m_Frame.indices.size());
        c.indexCount = static_cast<uint32_t>(std::max(0, indexCount));
        m_Frame.vertices.insert(m_Frame.vertices.end(), vertices, vertices + c.vertexCount);
        m_Frame.indices.insert(m_Frame.indices.end(), indices, indices + c.indexCount);
        if (c.vertexCount > 0)
        {
            float x0 = vertices[0].position.x, x1 = x0, y0 = h - vertices[0].position.y, y1 = y0;
            for (uint32_t i = 1; i < c.vertexCount; ++i)
            {
                x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
                y0 = std::min(y0, h - vertices[i].position.y), y1 = std::max(y1, h - vertices[i].position.y);
            }
            box = {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                   static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2};
        }
    }
    box = box.Intersection({0, 0, m_OutputSize.x, m_OutputSize.y});
    if (c.clipped)
        box = box.Intersection(ClipBox(c.clip));
    c.footprint = box;

    uint64_t hash = 0xCBF29CE484222325ull;
    hash = HashBytes(hash, &c.copy, sizeof c.copy);
    hash = HashBytes(hash, &c.serial, sizeof c.serial);
    hash = HashBytes(hash, &c.center, sizeof c.center);
    hash = HashBytes(hash, &c.size, sizeof c.size);
    hash = HashBytes(hash, &c.uvTopLeft, sizeof c.uvTopLeft);
    hash = HashBytes(hash, &c.uvBottomRight, sizeof c.uvBottomRight);
    hash = HashBytes(hash, &c.quarterTurns, sizeof c.quarterTurns);
    hash = HashBytes(hash, &c.color, sizeof c.color);
    hash = HashBytes(hash, &c.clipped, sizeof c.clipped);
    if (c.clipped)
        hash = HashBytes(hash, &c.clip, sizeof c.clip);
    if (!c.copy)
    {
        hash = HashBytes(hash, vertices, sizeof(Vertex) * c.vertexCount);
        hash = HashBytes(hash, indices, sizeof(int) * c.indexCount);
    }
    c.hash = hash;
    m_Frame.commands.push_back(c);
    if (!m_Holding)
        Execute(m_Frame, m_Frame.commands.back());
}

bool Renderer::SameCommand(const CommandList& a, size_t i, const CommandList& b, size_t j)
{
    const DrawCommand& x = a.commands[i];
    const DrawCommand& y = b.commands[j];
    if (x.hash != y.hash || x.copy != y.copy || x.serial != y.serial || x.clipped != y.clipped ||
        x.quarterTurns != y.quarterTurns || !(x.color == y.color))
        return false;
    if (x.clipped && !(x.clip.x == y.clip.x && x.clip.y == y.clip.y && x.clip.width == y.clip.width &&
                       x.clip.height == y.clip.height))
        return false;
    if (x.copy)
        return x.center == y.center && x.size == y.size && x.uvTopLeft == y.uvTopLeft &&
               x.uvBottomRight == y.uvBottomRight;
    return x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
           std::memcmp(&a.vertices[x.firstVertex], &b.vertices[y.firstVertex],
                       sizeof(Vertex) * x.vertexCount) == 0 &&
           std::memcmp(&a.indices[x.firstIndex], &b.indices[y.firstIndex], sizeof(int) * x.indexCount) == 0;
}

std::vector<Renderer::PixelBox> Renderer::ChangedRegions() const
{
    // Calls that both frames make in the same order draw the same pixels; every other call's
    // footprint, in either frame, may look different. The two lists are matched by their common
    // start and end, and what lies between by a longest common subsequence (a vehicle dragged
    // changes its shadow early in the frame and its body later, with equal calls in between).
    const CommandList& prev = m_Shown;
    const CommandList& cur = m_Frame;
    const size_t np = prev.commands.size(), nc = cur.commands.size();
    size_t head = 0;
    while (head < np && head < nc && SameCommand(prev, head, cur, head))
        ++head;
    size_t tail = 0;
    while (tail < np - head && tail < nc - head && SameCommand(prev, np - 1 - tail, cur, nc - 1 - tail))
        ++tail;
    const size_t a = np - head - tail, b = nc - head - tail;
    std::vector<char> prevMatched(a, 0), curMatched(b, 0);
    constexpr size_t kMatchLimit = 512; // beyond that, everything between counts as changed
    if (a > 0 && b > 0 && a <= kMatchLimit && b <= kMatchLimit)
    {
        std::vector<uint16_t> table((a + 1) * (b + 1), 0);
        const auto at = [&](size_t i, size_t j) -> uint16_t& { return table[i * (b + 1) + j]; };
        for (size_t i = a; i-- > 0;)
            for (size_t j = b; j-- > 0;)
                at(i, j) = SameCommand(prev, head + i, cur, head + j)
                               ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                               : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < a && j < b;)
        {
            if (SameCommand(prev, head + i, cur, head + j) && at(i, j) == at(i + 1, j + 1) + 1)
                prevMatched[i++] = curMatched[j++] = 1;
            else if (at(i + 1, j) >= at(i, j + 1))
                ++i;
            else
                ++j;
        }
    }
    std::vector<PixelBox> regions;
    const auto add = [&](PixelBox box)
    {
        if (box.empty())
            return;
        // Regions that overlap become one, so that no call is drawn twice over the same pixels.
        for (bool merged = true; merged;)
        {
            merged = false;
            for (size_t k = 0; k < regions.size(); ++k)
                if (regions[k].Overlaps(box))
                {
                    box = box.Union(regions[k]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    break;
                }
        }
        regions.push_back(box);
    };
    for (size_t i = 0; i < a; ++i)
        if (!prevMatched[i])
            add(prev.commands[head + i].footprint);
    for (size_t j = 0; j < b; ++j)
        if (!curMatched[j])
            add(cur.commands[head + j].footprint);
    // A call that is not exact under a smaller clip is drawn whole or not at all: a region that
    // reaches into one grows to hold it (and may then reach others).
    for (bool grown = true; grown;)
    {
        grown = false;
        for (size_t k = 0; k < regions.size() && !grown; ++k)
            for (const DrawCommand& c : cur.commands)
                if (!c.exact && !c.footprint.empty() && regions[k].Overlaps(c.footprint) &&
                    !regions[k].Contains(c.footprint))
                {
                    PixelBox box = regions[k].Union(c.footprint);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(k));
                    add(box);
                    grown = true;
                    break;
                }
    }
    return regions;
}

void Renderer::Resolve()
{
    if (!m_Holding)
        return;
    m_Holding = false;
    const int64_t screen = int64_t(m_OutputSize.x) * m_OutputSize.y;
    std::vector<PixelBox> regions;
    bool whole = !m_ShownValid || !(m_ShownClear == m_ClearColor);
    if (!whole)
    {
        regions = ChangedRegions();
        int64_t area = 0;
        for (const PixelBox& r : regions)
            area += r.area();
        // Most of the target changed: one pass is cheaper than several clipped ones.
        whole = area * 4 > screen * 3;
    }
    if (whole)
    {
        for (const DrawCommand& c : m_Frame.commands)
            Execute(m_Frame, c);
        return;
    }
    // The clear is made region by region here.
    m_ClearPending = false;
    const Color& k = m_ClearColor;
    for (const PixelBox& region : regions)
    {
        Flush();
        m_InRegion = true;
        m_Region = region;
        m_ExecClipped = false;
        ApplyClip();
        const SDL_Rect box{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, Color::ToByte(k.r), Color::ToByte(k.g), Color::ToByte(k.b),
                               Color::ToByte(k.a));
        SDL_RenderFillRect(m_Renderer, &box);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        for (const DrawCommand& c : m_Frame.commands)
            if (c.footprint.Overlaps(region))
                Execute(m_Frame, c);
        Flush();
        m_Redrawn += region.area();
    }
    m_InRegion = false;
    ApplyClip();
}

void Renderer::SetExecutionClip(bool clipped, const Rect& clip)
{
    if (clipped == m_ExecClipped &&
        (!clipped || (clip.x == m_ExecClip.x && clip.y == m_ExecClip.y && clip.width == m_ExecClip.width &&
                      clip.height == m_ExecClip.height)))
        return;
    Flush();
    m_ExecClipped = clipped;
    m_ExecClip = clip;
    ApplyClip();
}

void Renderer::Execute(const CommandList& list, const DrawCommand& c)
{
    SetExecutionClip(c.clipped, c.clip);
    if (c.copy)
        CopyRect(c.texture, c.center, c.size, c.quarterTurns, c.uvTopLeft, c.uvBottomRight, c.color);
    else
        Batch(c.texture, list.vertices.data() + c.firstVertex, static_cast<int>(c.vertexCount),
              list.indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
}

void Renderer::Batch(const Texture* texture, const Vertex* v, int n, const int* idx, int ni)
{
    if (texture != m_BatchTexture)
    {
        Flush();
        m_BatchTexture = texture;
    }
    const int base = static_cast<int>(m_BatchXY.size() / 2);
    const float h = static_cast<float>(m_OutputSize.y);
    for (int i = 0; i < n; ++i)
    {
        m_BatchXY.push_back(v[i].position.x);
        m_BatchXY.push_back(h - v[i].position.y);
        m_BatchUV.push_back(v[i].uv.x);
        m_BatchUV.push_back(v[i].uv.y);
        const uint8_t c[4] = {Color::ToByte(v[i].color.r), Color::ToByte(v[i].color.g),
                              Color::ToByte(v[i].color.b), Color::ToByte(v[i].color.a)};
        uint32_t packed;
        std::memcpy(&packed, c, 4);
        m_BatchColor.push_back(packed);
    }
    for (int i = 0; i < ni; ++i)
        m_BatchIndices.push_back(base + idx[i]);
}

void Renderer::CopyRect(const Texture* texture, glm::vec2 center, glm::vec2 size, int quarterTurns,
                        glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, Color color)
{
    Flush();
    const CopyPlacement p = PlaceCopy(texture, center, size, quarterTurns, uvTopLeft, uvBottomRight,
                                      static_cast<float>(m_OutputSize.y));
    const Uint8 r = Color::ToByte(color.r), g = Color::ToByte(color.g), b = Color::ToByte(color.b),
                a = Color::ToByte(color.a);
    if (!texture)
    {
        ClearIfPending();
        SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
        SDL_RenderFillRectF(m_Renderer, &p.dst);
        return;
    }
    SDL_SetTextureColorMod(texture->sdl(), r, g, b);
    SDL_SetTextureAlphaMod(texture->sdl(), a);
    // Opaque pixels at full opacity replace what is below: a plain copy, no blending.
    SDL_SetTextureBlendMode(texture->sdl(),
                            texture->opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (quarterTurns == 0)
    {
        const SDL_FRect& d = p.dst;
        const bool covers = texture->opaque() && a == 255 && !m_ExecClipped && !m_InRegion && d.x <= 0 &&
                            d.y <= 0 && d.x + d.w >= static_cast<float>(m_OutputSize.x) &&
                            d.y + d.h >= static_cast<float>(m_OutputSize.y);
        if (covers)
        {
            m_ClearPending = false;
            m_Redrawn = int64_t(m_OutputSize.x) * m_OutputSize.y;
        }
        ClearIfPending();
        if (p.unscaled && r == 255 && g == 255 && b == 255 && a == 255 && CopySplit(texture, p.src, p.dst))
            return;
        SDL_RenderCopyF(m_Renderer, texture->sdl(), &p.src, &p.dst);
        return;
    }
    ClearIfPending();
    // Counter-clockwise on screen is clockwise-negative for SDL, whose y grows downwards.
    SDL_RenderCopyExF(m_Renderer, texture->sdl(), &p.src, &p.dst, -90.0 * quarterTurns, nullptr,
                      SDL_FLIP_NONE);
}

bool Renderer::CopySplit(const Texture* texture, const SDL_Rect& src, const SDL_FRect& dst)
{
    // A blended pixel of full opacity is the source pixel: the opaque middle of the picture is
    // copied as it is (several times faster in the software renderer), only the rim blended.
    const glm::ivec4 box = texture->opaqueBox();
    const int x0 = src.x, y0 = src.y, x1 = src.x + src.w, y1 = src.y + src.h;
    const int ox0 = std::max(box.x, x0), oy0 = std::max(box.y, y0);
    const int ox1 = std::min(box.x + box.z, x1), oy1 = std::min(box.y + box.w, y1);
    constexpr int kMinSide = 16;
    if (box.z <= 0 || ox1 - ox0 < kMinSide || oy1 - oy0 < kMinSide)
        return false;
    const int dx = static_cast<int>(dst.x) - src.x, dy = static_cast<int>(dst.y) - src.y;
    const auto piece = [&](int px0, int py0, int px1, int py1, SDL_BlendMode mode)
    {
        if (px1 <= px0 || py1 <= py0)
            return;
        SDL_SetTextureBlendMode(texture->sdl(), mode);
        const SDL_Rect from{px0, py0, px1 - px0, py1 - py0};
        const SDL_Rect to{px0 + dx, py0 + dy, px1 - px0, py1 - py0};
        SDL_RenderCopy(m_Renderer, texture->sdl(), &from, &to);
    };
    piece(x0, y0, x1, oy0, SDL_BLENDMODE_BLEND);   // above the middle
    piece(x0, oy1, x1, y1, SDL_BLENDMODE_BLEND);   // below
    piece(x0, oy0, ox0, oy1, SDL_BLENDMODE_BLEND); // left of it
    piece(ox1, oy0, x1, oy1, SDL_BLENDMODE_BLEND); // right of it
    piece(ox0, oy0, ox1, oy1, SDL_BLENDMODE_NONE);
    return true;
}

void Renderer::Flush()
{
    if (m_BatchIndices.empty())
        return;
    ClearIfPending();
    if (m_BatchTexture)
        SDL_SetTextureBlendMode(m_BatchTexture->sdl(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometryRaw(m_Renderer, m_BatchTexture ? m_BatchTexture->sdl() : nullptr, m_BatchXY.data(),
                          2 * sizeof(float), reinterpret_cast<const SDL_Color*>(m_BatchColor.data()),
                          sizeof(uint32_t), m_BatchUV.data(), 2 * sizeof(float),
                          static_cast<int>(m_BatchXY.size() / 2), m_BatchIndices.data(),
                          static_cast<int>(m_BatchIndices.size()), sizeof(int));
    m_BatchXY.clear();
    m_BatchUV.clear();
    m_BatchColor.clear();
    m_BatchIndices.clear();
}

void Renderer::PushClip(const Rect& rect)
{
    if (!m_Gathering)
        Sign(&rect, sizeof rect);
    Rect r = rect;
    if (!m_Clips.empty())
    {
        const Rect& p = m_Clips.back();
        const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.xMax(), p.xMax()), y1 = std::min(r.yMax(), p.yMax());
        r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_Clips.push_back(r);
}

void Renderer::PopClip()
{
    if (!m_Gathering)
        Sign("pop", 3);
    if (!m_Clips.empty())
        m_Clips.pop_back();
}

void Renderer::ApplyClip()
{
    // The clip of the calls being drawn, within the region being drawn again.
    if (!m_ExecClipped && !m_InRegion)
    {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    PixelBox box = m_InRegion ? m_Region : PixelBox{0, 0, m_OutputSize.x, m_OutputSize.y};
    if (m_ExecClipped)
    {
        // An empty clip must still clip everything; SDL treats a zero-sized rectangle as "none".
        const PixelBox clip = ClipBox(m_ExecClip);
        box = clip.empty() ? PixelBox{} : box.Intersection(clip);
    }
    SDL_Rect sr{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    if (box.empty())
        sr = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_Renderer, &sr);
}

SDL_Surface* Renderer::ReadPixels()
{
    Resolve();
    Flush();
    ClearIfPending();

    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, m_OutputSize.x, m_OutputSize.y, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s)
        return nullptr;
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) != 0)
    {
        Log::Error(std::string("[Render] cannot read pixels: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::SavePng(const std::string& path)
{
    SDL_Surface* s = ReadPixels();
    if (!s)
        return false;
    // The screenshot shows the frame as seen: opaque, whatever alpha the clear colour had.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    if (!rgb)
        return false;
    const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok)
        Log::Error("[Render] cannot write screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(rgb);
    return ok;
}

} // namespace engine

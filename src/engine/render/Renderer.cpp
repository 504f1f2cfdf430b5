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
    it->second.texture = std::move(texture);
    it->second.lastUsed = m_Frame;
    return it->second.texture.get();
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
    m_Entries.erase(it);
}

size_t TextureCache::NextFrame()
{
    ++m_Frame;
    for (auto it = m_Asked.begin(); it != m_Asked.end();)
        it = m_Frame - it->second > 1 ? m_Asked.erase(it) : std::next(it);
    if (m_Entries.size() <= budget)
        return 0;
    // Oldest first, and only what has not been drawn for a while.
    std::vector<std::pair<uint64_t, std::pair<const void*, uint64_t>>> stale;
    for (const auto& [key, entry] : m_Entries)
        if (m_Frame - entry.lastUsed > keepFrames)
            stale.push_back({entry.lastUsed, key});
    std::sort(stale.begin(), stale.end());
    size_t dropped = 0;
    for (const auto& item : stale)
    {
        if (m_Entries.size() <= budget)
            break;
        Erase(m_Entries.find(item.second));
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
            it = m_Entries.erase(it);
        else
            ++it;
    }
    m_Owners.erase(owner);
    for (auto it = m_Asked.begin(); it != m_Asked.end();)
        it = it->first.first == owner ? m_Asked.erase(it) : std::next(it);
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
    m_Signature = 0xCBF29CE484222325ull;
    Sign(&clear, sizeof clear);
    Sign(&m_OutputSize, sizeof m_OutputSize);
    m_Textures.NextFrame();
    m_Clips.clear();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    // Cleared before the first thing is drawn, unless that is an opaque picture covering the
    // whole target (a backdrop), which makes the clear wasted work.
    m_ClearColor = clear;
    m_ClearPending = true;
    m_Quads = 0;
    m_Copies = 0;
    m_Interim = false;
}

void Renderer::ClearIfPending()
{
    if (!m_ClearPending)
        return;
    m_ClearPending = false;
    const Color& c = m_ClearColor;
    SDL_SetRenderDrawColor(m_Renderer, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                           Color::ToByte(c.a));
    if (!m_Clips.empty())
        SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_RenderClear(m_Renderer);
    if (!m_Clips.empty())
        ApplyClip();
}

void Renderer::EndFrame()
{
    Flush();
    ClearIfPending();
    m_LastQuads = m_Quads;
    m_LastCopies = m_Copies;
    m_LastSignature = m_Signature;
    m_LastInterim = m_Interim;
    if (m_Window)
        SDL_RenderPresent(m_Renderer);
}

void Renderer::DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                        const std::array<glm::vec2, 4>& uvs, Color color)
{
    DrawQuad(texture, corners, uvs, {color, color, color, color});
}

void Renderer::DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                        const std::array<glm::vec2, 4>& uvs, const std::array<Color, 4>& colors)
{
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
            const int quarter = alongX ? (e0.x > 0 ? 0 : 2) : (e0.y > 0 ? 1 : 3);
            const glm::vec2 center = (corners[0] + corners[2]) * 0.5f;
            CopyRect(texture, center, {l0, l1}, quarter, uvs[1], uvs[3], colors[0]);
            ++m_Quads;
            ++m_Copies;
            return;
        }
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex{corners[i], uvs[i], colors[i]};
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Batch(texture, v, 4, kIdx, 6);
    ++m_Quads;
}

void Renderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount)
{
    Sign(&texture, sizeof texture);
    for (int i = 0; i < vertexCount; ++i)
    {
        Sign(&vertices[i].position, sizeof vertices[i].position);
        Sign(&vertices[i].uv, sizeof vertices[i].uv);
        Sign(&vertices[i].color, sizeof vertices[i].color);
    }
    Sign(indices, sizeof(int) * static_cast<size_t>(std::max(0, indexCount)));
    Batch(texture, vertices, vertexCount, indices, indexCount);
    m_Quads += indexCount / 6;
}

void Renderer::FillRect(const Rect& rect, Color color)
{
    DrawQuad(nullptr,
             {glm::vec2{rect.x, rect.y}, glm::vec2{rect.x, rect.yMax()}, glm::vec2{rect.xMax(), rect.yMax()},
              glm::vec2{rect.xMax(), rect.y}},
             {glm::vec2{0, 1}, glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}}, color);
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
    const float h = static_cast<float>(m_OutputSize.y);
    // The unturned rectangle around the centre, in SDL's top-left coordinates. Its edges are put
    // on whole pixels here: SDL turns a float rectangle into pixels by its corner and its size
    // separately, so two rectangles that meet at a fraction of a pixel (the slices of a plate)
    // could leave the pixel column between them to neither and show a seam.
    const float left = std::round(center.x - size.x * 0.5f), right = std::round(center.x + size.x * 0.5f);
    const float top = std::round(h - center.y - size.y * 0.5f),
                bottom = std::round(h - center.y + size.y * 0.5f);
    const SDL_FRect dst{left, top, right - left, bottom - top};
    const Uint8 r = Color::ToByte(color.r), g = Color::ToByte(color.g), b = Color::ToByte(color.b),
                a = Color::ToByte(color.a);
    if (!texture)
    {
        ClearIfPending();
        SDL_FRect box = dst;
        if (quarterTurns % 2 == 1)
            box = SDL_FRect{center.x - size.y * 0.5f, h - center.y - size.x * 0.5f, size.y, size.x};
        SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
        SDL_RenderFillRectF(m_Renderer, &box);
        return;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const SDL_Rect src{static_cast<int>(std::lround(uvTopLeft.x * tw)),
                       static_cast<int>(std::lround(uvTopLeft.y * th)),
                       static_cast<int>(std::lround((uvBottomRight.x - uvTopLeft.x) * tw)),
                       static_cast<int>(std::lround((uvBottomRight.y - uvTopLeft.y) * th))};
    SDL_SetTextureColorMod(texture->sdl(), r, g, b);
    SDL_SetTextureAlphaMod(texture->sdl(), a);
    // Opaque pixels at full opacity replace what is below: a plain copy, no blending.
    SDL_SetTextureBlendMode(texture->sdl(),
                            texture->opaque() && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (quarterTurns == 0)
    {
        // A raster made for this size is copied pixel for pixel: within a pixel of the source
        // size, the copy takes the source size at a whole-pixel position (the software renderer
        // would otherwise rescale the whole picture for a rounding difference).
        SDL_FRect snapped = dst;
        if (std::fabs(dst.w - static_cast<float>(src.w)) < 1.0f &&
            std::fabs(dst.h - static_cast<float>(src.h)) < 1.0f)
        {
            snapped.w = static_cast<float>(src.w);
            snapped.h = static_cast<float>(src.h);
            snapped.x = std::round(center.x - snapped.w * 0.5f);
            snapped.y = std::round(h - center.y - snapped.h * 0.5f);
        }
        const bool covers = texture->opaque() && a == 255 && m_Clips.empty() && snapped.x <= 0 &&
                            snapped.y <= 0 && snapped.x + snapped.w >= static_cast<float>(m_OutputSize.x) &&
                            snapped.y + snapped.h >= static_cast<float>(m_OutputSize.y);
        if (covers)
            m_ClearPending = false;
        ClearIfPending();
        SDL_RenderCopyF(m_Renderer, texture->sdl(), &src, &snapped);
        return;
    }
    ClearIfPending();
    // Counter-clockwise on screen is clockwise-negative for SDL, whose y grows downwards.
    SDL_RenderCopyExF(m_Renderer, texture->sdl(), &src, &dst, -90.0 * quarterTurns, nullptr, SDL_FLIP_NONE);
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
    Sign(&rect, sizeof rect);
    Flush();
    Rect r = rect;
    if (!m_Clips.empty())
    {
        const Rect& p = m_Clips.back();
        const float x0 = std::max(r.x, p.x), y0 = std::max(r.y, p.y);
        const float x1 = std::min(r.xMax(), p.xMax()), y1 = std::min(r.yMax(), p.yMax());
        r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_Clips.push_back(r);
    ApplyClip();
}

void Renderer::PopClip()
{
    Sign("pop", 3);
    Flush();
    if (!m_Clips.empty())
        m_Clips.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip()
{
    if (m_Clips.empty())
    {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        return;
    }
    const Rect& r = m_Clips.back();
    const int x0 = static_cast<int>(std::floor(r.x));
    const int x1 = static_cast<int>(std::ceil(r.xMax()));
    const int top = static_cast<int>(std::floor(m_OutputSize.y - r.yMax()));
    const int bottom = static_cast<int>(std::ceil(m_OutputSize.y - r.y));
    // An empty clip must still clip everything; SDL treats a zero-sized rectangle as "none".
    SDL_Rect sr{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
    if (r.width <= 0 || r.height <= 0)
        sr = SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(m_Renderer, &sr);
}

SDL_Surface* Renderer::ReadPixels()
{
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

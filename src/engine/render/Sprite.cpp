#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine
{
namespace
{

constexpr int kMaxRaster = 4096;

SDL_Surface* Decode(const std::string& bytes, bool svg, int width, int height)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* s = nullptr;
    if (svg)
        s = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    else
        s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return s;
}

bool LooksLikeSvg(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

} // namespace

Sprite::~Sprite()
{
    Renderer::ForgetEverywhere(this);
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::string bytes, bool svg, std::string name, float pixelsPerUnit)
{
    SDL_Surface* probe = Decode(bytes, svg, 0, 0);
    if (!probe)
    {
        Log::Error("[Sprite] cannot read image " + name + ": " + IMG_GetError());
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->m_Name = std::move(name);
    s->m_Bytes = std::move(bytes);
    s->m_Svg = svg;
    s->m_Size = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    SDL_FreeSurface(probe);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& file, float pixelsPerUnit)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Log::Error("[Sprite] cannot open " + file.string());
        return nullptr;
    }
    std::ostringstream data;
    data << in.rdbuf();
    return FromMemory(data.str(), LooksLikeSvg(file), file.stem().string(), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath, float pixelsPerUnit)
{
    // Shared while anyone holds it; loaded again after the last holder let go.
    static std::map<std::pair<std::string, float>, std::weak_ptr<Sprite>> loaded;
    static std::set<std::string> failed; // reported once, not on every request
    const auto key = std::make_pair(std::string(resourcePath), pixelsPerUnit);
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto s = it->second.lock())
            return s;
    if (failed.count(key.first))
        return nullptr;
    auto file = Resources::Find(resourcePath);
    if (!file)
    {
        Log::Error("[Sprite] no such asset: " + std::string(resourcePath));
        failed.insert(key.first);
        return nullptr;
    }
    auto s = FromFile(*file, pixelsPerUnit);
    if (s)
        loaded[key] = s;
    else
        failed.insert(key.first);
    return s;
}

std::shared_ptr<Sprite> Sprite::White()
{
    static std::shared_ptr<Sprite> white = []
    {
        const std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' "
            "fill='#ffffff'/></svg>";
        auto s = FromMemory(svg, true, "White", 4.0f);
        return s;
    }();
    return white;
}

glm::ivec2 Sprite::RasterSizeFor(glm::vec2 drawnPixels) const
{
    if (!m_Svg || m_Size.x <= 0 || m_Size.y <= 0)
        return glm::ivec2(m_Size);
    float scale = std::max(drawnPixels.x / m_Size.x, drawnPixels.y / m_Size.y);
    if (!(scale > 0.0f))
        scale = 1.0f;
    const float bucket = std::pow(2.0f, std::ceil(std::log2(scale) * 4.0f - 1e-4f) / 4.0f);
    int w = static_cast<int>(std::ceil(m_Size.x * bucket));
    int h = static_cast<int>(std::ceil(m_Size.y * bucket));
    const int longest = std::max(w, h);
    if (longest > kMaxRaster)
    {
        w = std::max(1, w * kMaxRaster / longest);
        h = std::max(1, h * kMaxRaster / longest);
    }
    return {std::max(1, w), std::max(1, h)};
}

const Texture* Sprite::TextureFor(Renderer& renderer, glm::vec2 drawnPixels)
{
    const glm::ivec2 raster = RasterSizeFor(drawnPixels);
    const uint64_t key = (static_cast<uint64_t>(raster.x) << 32) | static_cast<uint32_t>(raster.y);
    if (const Texture* t = renderer.textures().Find(this, key))
        return t;
    SDL_Surface* surface = Decode(m_Bytes, m_Svg, m_Svg ? raster.x : 0, m_Svg ? raster.y : 0);
    if (!surface)
    {
        Log::Error("[Sprite] cannot rasterise " + m_Name + ": " + IMG_GetError());
        return renderer.textures().Put(this, key, nullptr);
    }
    auto tex = Texture::FromSurface(renderer.sdl(), surface);
    SDL_FreeSurface(surface);
    return renderer.textures().Put(this, key, std::move(tex));
}

} // namespace engine

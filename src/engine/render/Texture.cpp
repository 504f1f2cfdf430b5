#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine
{
namespace
{
bool AllOpaque(const SDL_Surface* argb)
{
    for (int y = 0; y < argb->h; ++y)
    {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        Uint32 all = 0xff000000u;
        for (int x = 0; x < argb->w; ++x)
            all &= row[x];
        if ((all & 0xff000000u) != 0xff000000u)
            return false;
    }
    return true;
}
} // namespace

uint64_t Texture::NextSerial()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::~Texture()
{
    Renderer::TextureChanging(this);
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    if (!renderer || !surface)
        return nullptr;
    // Already in the texture's format: uploaded as it is, without a copy.
    const bool converted = surface->format->format != SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* rgba = converted ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : surface;
    if (!rgba)
    {
        Log::Error(std::string("[Render] cannot convert surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rgba->w, rgba->h);
    if (!tex)
    {
        Log::Error(std::string("[Render] cannot create texture: ") + SDL_GetError());
        if (converted)
            SDL_FreeSurface(rgba);
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, rgba->pixels, rgba->pitch);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Rasters are made near their drawn size, but not exactly at it: smooth the difference.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto result = std::make_unique<Texture>(tex, rgba->w, rgba->h);
    result->m_Opaque = AllOpaque(rgba);
    if (converted)
        SDL_FreeSurface(rgba);
    return result;
}

bool Texture::Update(SDL_Surface* surface)
{
    if (!m_Texture || !surface || surface->w != m_Width || surface->h != m_Height)
        return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba)
        return false;
    Renderer::TextureChanging(this);
    m_Serial = NextSerial();
    const bool ok = SDL_UpdateTexture(m_Texture, nullptr, rgba->pixels, rgba->pitch) == 0;
    m_Opaque = ok && AllOpaque(rgba);
    SDL_FreeSurface(rgba);
    return ok;
}

} // namespace engine

#include "engine/render/Texture.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine
{

Texture::~Texture()
{
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface)
{
    if (!renderer || !surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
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
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, rgba->pixels, rgba->pitch);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Rasters are made near their drawn size, but not exactly at it: smooth the difference.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto result = std::make_unique<Texture>(tex, rgba->w, rgba->h);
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
    const bool ok = SDL_UpdateTexture(m_Texture, nullptr, rgba->pixels, rgba->pitch) == 0;
    SDL_FreeSurface(rgba);
    return ok;
}

} // namespace engine

#include "progress/SkinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>

namespace
{
// The aspect ratio (width / height) at which the board is drawn at full size.
constexpr float FULL_SIZE_ASPECT = 0.5621f;
constexpr float MIN_BOARD_SCALE = 0.8f;
// What the skin layer makes again as it shows is drawn when ready, so no frame waits for it: a
// few threads do, each band in flight holding its share of memory.
constexpr unsigned kShowThreads = 2;
} // namespace

void SkinManager::Awake()
{
    instance = this;
}

void SkinManager::Start()
{
    changeSkin(skinId);
}

void SkinManager::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

float SkinManager::BoardScale(float width, float height)
{
    if (height <= 0.0f)
        return 1.0f;
    const float s = (width / height) / FULL_SIZE_ASPECT;
    return std::max(std::min(s, 1.0f), MIN_BOARD_SCALE);
}

void SkinManager::changeSkin(int id)
{
    if (m_BoardScript)
    {
        const float s = BoardScale(float(engine::Screen::width()), float(engine::Screen::height()));
        m_BoardScript->transform().localScale = glm::vec3(s, s, s);
    }

    skinId = m_SkinNumber >= 0 ? m_SkinNumber : id;
    if (m_SkinAssets.empty())
    {
        engine::Log::Error("SkinManager: no skins to apply");
        return;
    }
    if (skinId >= int(m_SkinAssets.size()))
        skinId = int(m_SkinAssets.size()) - 1;
    if (skinId < 0)
        skinId = 0;

    const SkinAssets& skin = m_SkinAssets[std::size_t(skinId)];
    if (m_Background)
        m_Background->sprite = skin.m_BackgroundSprite;
    if (m_Grid)
        m_Grid->sprite = skin.m_GridSprite;
    if (m_BoardScript)
        m_BoardScript->SetVehicleSkin(skin.m_PlayerTemplate, skin.m_SmallVehicleSprites,
                                      skin.m_LargeVehicleSprites);
}

void SkinManager::showCanvas()
{
    if (m_SkinContainer && !m_SkinContainer->activeSelf())
        if (const engine::Camera* camera = engine::Camera::main())
            PrepareArt(skinId, camera->orthographicSize, kShowThreads, true);
    if (m_SkinContainer)
        m_SkinContainer->SetActive(true);
}

void SkinManager::PrepareArt(int id, float cameraSize, unsigned threads, bool drawnWhenReady) const
{
    if (m_SkinAssets.empty() || cameraSize <= 0.0f)
        return;
    const SkinAssets& skin = m_SkinAssets[std::size_t(std::clamp(id, 0, int(m_SkinAssets.size()) - 1))];
    const glm::vec2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    auto prepare = [threads, drawnWhenReady](const std::shared_ptr<engine::Sprite>& sprite, glm::vec2 drawn)
    {
        if (!sprite || sprite->HasPrepared() || engine::Renderer::HasAnywhere(sprite.get()))
            return;
        // While frames are drawn, one after the other; with nothing drawn meanwhile (a level
        // asked for on the command line), the backdrop and the grid side by side.
        if (drawnWhenReady)
            sprite->Prepare(sprite->RasterSizeFor(drawn), threads, drawnWhenReady);
        else
            sprite->PrepareAlongside(sprite->RasterSizeFor(drawn), threads);
    };
    if (const auto& backdrop = skin.m_BackgroundSprite;
        backdrop && backdrop->size().x > 0 && backdrop->size().y > 0)
    {
        const glm::vec2 natural = backdrop->size();
        prepare(backdrop, natural * std::max(screen.x / natural.x, screen.y / natural.y));
    }
    if (const auto& grid = skin.m_GridSprite)
        prepare(grid, grid->worldSize() * BoardScale(screen.x, screen.y) * (screen.y / (2.0f * cameraSize)));
}

void SkinManager::hideCanvas()
{
    if (m_SkinContainer)
        m_SkinContainer->SetActive(false);
    // The backdrop is the largest picture of a level (a screen's worth of pixels): the menus
    // cover it, so its texture goes and the next level shown makes it again.
    if (m_Background && m_Background->sprite)
        engine::Renderer::ForgetEverywhere(m_Background->sprite.get());
}

std::vector<SkinAssets> SkinManager::LoadGameSkins()
{
    std::vector<SkinAssets> skins;
    for (std::string_view folder : SKIN_FOLDERS)
    {
        const std::string base = "Skins/" + std::string(folder) + "/";
        SkinAssets skin;
        skin.m_BackgroundSprite = engine::Sprite::Load(base + "Background.svg");
        skin.m_GridSprite = engine::Sprite::Load(base + "Grid.svg");
        skin.m_PlayerTemplate =
            MakeVehicleTemplate(VehicleLook::ForLength(2, engine::Sprite::Load(base + "Player.svg"), true));
        for (int i = 0; i < 6; ++i)
        {
            const std::string suffix = std::string(i < 3 ? "V" : "H") + std::to_string(i % 3) + ".svg";
            skin.m_SmallVehicleSprites[std::size_t(i)] = engine::Sprite::Load(base + "Car" + suffix);
            skin.m_LargeVehicleSprites[std::size_t(i)] = engine::Sprite::Load(base + "Truck" + suffix);
        }
        skins.push_back(std::move(skin));
    }
    return skins;
}

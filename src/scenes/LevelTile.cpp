#include "scenes/LevelTile.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "ui/LevelLists.h"

using namespace engine;

namespace
{
const Color kNavy = Color::Hex(0x1c2647);
constexpr std::array<const char*, 6> kTiers{"Easy", "Normal", "Hard", "Super", "Special", "God"};
// The tile's art size; the parts are laid out on it and grow or shrink with the tile.
constexpr glm::vec2 kTileSize{180.0f, 210.0f};
constexpr float kNumberSize = 64.0f;

std::string ClearArt(int difficulty)
{
    return "Ui/Lists/LevelTileClear" + std::string(kTiers[std::size_t(std::clamp(difficulty, 0, 5))]) +
           ".svg";
}

// A part of the tile: `size` units centred at `centre` of the tile's middle, as shares of the
// tile, so that a grid's smaller cell shrinks the whole tile alike.
GameObject& Part(GameObject& tile, const std::string& name, glm::vec2 centre, glm::vec2 size)
{
    GameObject& go = tile.CreateChild(name);
    RectTransform& rect = RectOf(go);
    rect.SetAnchors(glm::vec2(0.5f) + (centre - size * 0.5f) / kTileSize,
                    glm::vec2(0.5f) + (centre + size * 0.5f) / kTileSize);
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return go;
}

GameObject& Picture(GameObject& tile, const std::string& name, const std::string& art, glm::vec2 centre,
                    glm::vec2 size = {0, 0})
{
    auto sprite = Sprite::Load(art);
    GameObject& go = Part(tile, name, centre, size.x > 0 ? size : sprite ? sprite->size() : glm::vec2(100));
    AddImage(go, sprite, Color::White()).raycastTarget = false;
    return go;
}

// Keeps the number readable: white on a cleared tile's colour, navy on the plain one, and as
// large as the tile is against its art.
class TileNumber : public Behaviour
{
public:
    void LateUpdate() override
    {
        auto* tile = gameObject().GetComponent<LevelButtonScript>();
        if (!tile || !tile->m_StageValue)
            return;
        if (tile->clearImage)
            tile->m_StageValue->color = tile->clearImage->activeSelf() ? Color::White() : kNavy;
        const float height = RectOf(gameObject()).rect().height;
        const float size = height > 0.0f ? kNumberSize * height / kTileSize.y : kNumberSize;
        if (tile->m_StageValue->style().size != size)
            tile->m_StageValue->SetFontSize(size);
    }
};
} // namespace

namespace LevelTile
{
LevelButtonScript& Build(GameObject& parent, const std::string& name, int difficulty)
{
    GameObject& tile = parent.CreateChild(name);
    RectOf(tile).Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, 0}, kTileSize);
    AddImage(tile, Sprite::Load("Ui/Lists/LevelTile.svg"), Color::White());
    auto& script = tile.AddComponent<LevelButtonScript>();
    script.button = &MakeButton(tile);
    script.clearImage = &Picture(tile, "Clear", ClearArt(difficulty), {0, 0}, kTileSize);
    Text& number =
        AddLabel(Part(tile, "Number", {0, 38}, {160, 86}), "", kNumberSize, kNavy, Font::Display());
    number.style().wrap = false;
    script.m_StageValue = &number;
    script.emptyStarsImage = &Picture(tile, "StarsEmpty", "Ui/Lists/StarsEmpty.svg", {0, -48});
    for (int s = 0; s < 4; ++s)
        script.m_StarsImages[std::size_t(s)] = &Picture(
            tile, "Stars" + std::to_string(s), "Ui/Lists/Stars" + std::to_string(s) + ".svg", {0, -48});
    script.lockImage = &Picture(tile, "Lock", "Ui/Lists/Lock.svg", {52, 62}, {56, 67});
    tile.AddComponent<TileNumber>();
    return script;
}

void Dress(LevelButtonScript& tile, int difficulty)
{
    // Sprites are loaded once and shared: this is a lookup after the first page of each colour.
    if (tile.clearImage)
        if (auto* image = tile.clearImage->GetComponent<Image>())
            image->sprite = Sprite::Load(ClearArt(difficulty));
}
} // namespace LevelTile

#pragma once
// Dresses the play field for the difficulty being played: the backdrop, the board's grid, the
// player's car and the vehicle pictures the board draws from. One skin per difficulty. It also
// scales the board to the screen's aspect ratio.

#include "engine/core/Component.h"
#include "play/Board.h"
#include "play/VehicleTemplate.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
class Sprite;
class SpriteRenderer;
} // namespace engine

struct SkinAssets
{
    std::shared_ptr<engine::Sprite> m_BackgroundSprite;
    std::shared_ptr<engine::Sprite> m_GridSprite;
    ObjectTemplate m_PlayerTemplate;
    // Length 2: entries 0 to 2 vertical, 3 to 5 horizontal.
    VehicleSprites m_SmallVehicleSprites;
    // Length 3: entries 0 to 2 vertical, 3 to 5 horizontal.
    VehicleSprites m_LargeVehicleSprites;
};

class SkinManager : public engine::Behaviour
{
public:
    static inline SkinManager* instance = nullptr;
    // The skin last applied; kept for the whole run and applied again when a manager starts.
    static inline int skinId = 0;

    Board* m_BoardScript = nullptr;
    // When 0 or more, this skin is always used whatever is asked.
    int m_SkinNumber = -1;
    engine::GameObject* m_SkinContainer = nullptr;
    engine::SpriteRenderer* m_Background = nullptr;
    engine::SpriteRenderer* m_Grid = nullptr;
    std::vector<SkinAssets> m_SkinAssets;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void changeSkin(int id);
    // Shows the play field's skin layer. The backdrop it let go when it was hidden (and the
    // grid of a skin not drawn yet) is made again on worker threads, now that the menus' own
    // backdrop has gone; the screen is dark meanwhile, so a window draws the level without
    // them for the few frames they take instead of holding a frame for them.
    void showCanvas();
    void hideCanvas();
    // Starts making skin `id`'s backdrop (covering the screen) and grid (at the board's scale,
    // seen by a camera `cameraSize` world units high at half height) on `threads` threads, at
    // the sizes they will be drawn, unless a renderer holds them already or they are on their way;
    // `drawnWhenReady` as for engine::Sprite::Prepare. Without it (nothing is drawn meanwhile)
    // the two are made side by side rather than one after the other.
    void PrepareArt(int id, float cameraSize, unsigned threads, bool drawnWhenReady = false) const;

    // The board's scale for a screen: (width / height) / 0.5621, kept within 0.8 .. 1.0.
    static float BoardScale(float width, float height);
    // The six skins of the game, one per difficulty, from assets/Skins.
    static std::vector<SkinAssets> LoadGameSkins();
    // Names of the skin folders, in difficulty order.
    static constexpr std::array<std::string_view, 6> SKIN_FOLDERS{"Park", "City", "Desert",
                                                                  "Neon", "Snow", "Lava"};
};

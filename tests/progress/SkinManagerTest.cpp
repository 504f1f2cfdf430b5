// Skins: which skin a request applies, what it hands the board, and the board's scale.
#include "../play/PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "play/Board.h"
#include "progress/SkinManager.h"

using playtest::EngineTest;

namespace
{
// A skin whose pictures are distinguishable by name: "<skin>/<slot>".
SkinAssets NamedSkin(int index)
{
    // Every picture is the same 4x4 white square, so only the name tells two apart; skin 4 gives
    // "4/bg", and the tests compare names, not pixels.
    auto picture = [index](const std::string& slot)
    {
        return engine::Sprite::FromMemory("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4' "
                                          "viewBox='0 0 4 4'><rect width='4' height='4' fill='#fff'/></svg>",
                                          true, std::to_string(index) + "/" + slot);
    };
    SkinAssets skin;
    skin.m_BackgroundSprite = picture("bg");
    skin.m_GridSprite = picture("grid");
    skin.m_PlayerTemplate = [](engine::GameObject& parent) -> engine::GameObject&
    { return parent.CreateChild("Hero"); };
    // Slots 0-2 end up in the board's vertical views and slots 3-5 in its horizontal ones, for
    // small and large vehicles alike.
    for (int i = 0; i < 6; ++i)
    {
        skin.m_SmallVehicleSprites[std::size_t(i)] = picture("small" + std::to_string(i));
        skin.m_LargeVehicleSprites[std::size_t(i)] = picture("large" + std::to_string(i));
    }
    return skin;
}

struct SkinManagerTest : EngineTest
{
    // Builds the scene objects and wires them into a new manager holding `skins` entries, so valid
    // indexes run from 0 to skins - 1. It applies no skin itself: a test must call changeSkin or
    // step the runtime.
    SkinManager& Make(int skins)
    {
        engine::GameObject& root = scene().CreateObject("Skin");
        board = &root.CreateChild("Board").AddComponent<Board>();
        background = &root.CreateChild("Background").AddComponent<engine::SpriteRenderer>();
        grid = &root.CreateChild("Grid").AddComponent<engine::SpriteRenderer>();
        SkinManager& manager = root.AddComponent<SkinManager>();
        manager.m_BoardScript = board;
        manager.m_Background = background;
        manager.m_Grid = grid;
        manager.m_SkinContainer = &root;
        for (int i = 0; i < skins; ++i)
            manager.m_SkinAssets.push_back(NamedSkin(i));
        return manager;
    }
    // Null until Make runs, so a test has to call Make before it reads them.
    Board* board = nullptr;
    engine::SpriteRenderer* background = nullptr;
    engine::SpriteRenderer* grid = nullptr;
};
} // namespace

TEST_F(SkinManagerTest, AppliesTheRequestedSkinToBoardBackgroundAndGrid)
{
    SkinManager& manager = Make(6);
    manager.changeSkin(4);
    EXPECT_EQ(SkinManager::skinId, 4);
    EXPECT_EQ(background->sprite->name(), "4/bg");
    EXPECT_EQ(grid->sprite->name(), "4/grid");
    // An ASSERT, because the loop below indexes the views and must not run on a wrong size.
    ASSERT_EQ(board->verticalView.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(board->verticalView[i]->name(), "4/small" + std::to_string(i));
        EXPECT_EQ(board->horizontalView[i]->name(), "4/small" + std::to_string(i + 3));
        EXPECT_EQ(board->bigVerticalView[i]->name(), "4/large" + std::to_string(i));
        EXPECT_EQ(board->bigHorizontalView[i]->name(), "4/large" + std::to_string(i + 3));
    }
    ASSERT_TRUE(board->m_PlayerTemplate);
    // Calling the template really adds a "Hero" child to the board's object.
    EXPECT_EQ(board->m_PlayerTemplate(board->gameObject()).name(), "Hero");
}

TEST_F(SkinManagerTest, FixedSkinNumberAndOutOfRangeRequestsFallBack)
{
    // Four skins end at index 3, and requests 4 and 5 both give 3; wrapping round would have
    // turned 4 into 0.
    SkinManager& manager = Make(4);
    manager.changeSkin(4);
    EXPECT_EQ(SkinManager::skinId, 3);
    manager.changeSkin(5);
    EXPECT_EQ(SkinManager::skinId, 3);
    EXPECT_EQ(grid->sprite->name(), "3/grid");

    // The same request for 5 that just gave 3 now gives 2.
    manager.m_SkinNumber = 2;
    manager.changeSkin(5);
    EXPECT_EQ(SkinManager::skinId, 2);
    EXPECT_EQ(grid->sprite->name(), "2/grid");
}

TEST_F(SkinManagerTest, StartReappliesTheSkinOfTheRunAndCanvasFollowsShowHide)
{
    // Set before the step below, since Start picks the skin from this static.
    SkinManager::skinId = 1;
    SkinManager& manager = Make(6);
    engine::Runtime::Get().Step(0.016f); // Start
    EXPECT_EQ(grid->sprite->name(), "1/grid");
    manager.hideCanvas();
    EXPECT_FALSE(manager.gameObject().activeSelf());
    manager.showCanvas();
    EXPECT_TRUE(manager.gameObject().activeSelf());
    // The static outlives the fixture, so the 1 must not be left behind.
    SkinManager::skinId = 0;
}

TEST_F(SkinManagerTest, BoardScaleFollowsTheAspectRatio)
{
    struct Case
    {
        int width, height;
        float expected;
    };
    // The ratio is divided by 0.5621 and held between 0.8 and 1: 1536/2048 = 0.75 would give 1.33
    // and is capped, while 900/2100 is raised to 0.8.
    const Case cases[] = {
        {1536, 2048, 1.0f},                          // 3:4 tablet
        {1080, 1920, 1.0f},                          // 0.5625 is just wider than 0.5621
        {1080, 2340, (1080.0f / 2340.0f) / 0.5621f}, // 9:19.5, about 0.82
        {900, 2100, 0.8f},                           // 9:21 would be 0.762
    };
    // One manager serves all cases, so each changeSkin must replace the scale, not multiply the
    // previous one.
    SkinManager& manager = Make(6);
    for (const Case& c : cases)
    {
        EXPECT_NEAR(SkinManager::BoardScale(float(c.width), float(c.height)), c.expected, 1e-5f);
        // No step follows, so the new scale must be in place when changeSkin returns.
        engine::Screen::SetSize(c.width, c.height);
        manager.changeSkin(0);
        EXPECT_NEAR(board->transform().localScale.x, c.expected, 1e-5f) << c.width << "x" << c.height;
        EXPECT_EQ(board->transform().localScale.x, board->transform().localScale.y);
    }
    engine::Screen::SetSize(540, 960);
}

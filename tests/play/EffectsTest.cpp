// Exit guides and vehicle effects: which guides pulse in which state, and what the flash and
// the disappearance leave behind.
#include "PlayFixtures.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BlockFXController.h"
#include "play/Board.h"
#include "play/ExitGuide.h"
#include "play/VehicleTemplate.h"

using playtest::EngineTest;

namespace
{
// Waits in these tests are counted in steps of this length, so 30 steps are half a second and 60 a
// full one.
constexpr float FRAME = 1.0f / 60.0f;

// Builds four guides, a container and a board by hand, without the rest of the game. The scene
// owns the objects; the fixture keeps plain pointers to them.
struct ExitGuideTest : EngineTest
{
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::GameObject& boardObject = scene().CreateObject("Board");
        // A scale other than one, so the later check on the container can only pass if the scale
        // was taken from the board.
        boardObject.transform().localScale = glm::vec3(0.82f);
        engine::GameObject& container = scene().CreateObject("Guides");
        container.SetActive(false); // wired before it is enabled, as the scene does
        for (int g = 0; g < 4; ++g)
        {
            // Creation order is the column order: guides[g] stands for column g, and the expected
            // lists below are read the same way.
            engine::GameObject& guide = container.CreateChild("Guide " + std::to_string(g));
            guide.AddComponent<engine::SpriteRenderer>();
            guide.AddComponent<engine::Animator>(ExitGuide::MakeGuideController());
            guide.SetActive(false);
            guides.push_back(&guide);
        }
        exit = &container.AddComponent<ExitGuide>();
        exit->m_ExitGuides = guides;
        exit->m_GuideContainer = &container;
        exit->m_Board = &boardObject.transform();
        container.SetActive(true);
    }

    // "on:state" per guide, "-" for a guide switched off.
    std::vector<std::string> Picture() const
    {
        // The state is asked for only on a guide that is switched on, since one that is off has no
        // pulse to compare.
        std::vector<std::string> out;
        for (engine::GameObject* g : guides)
            out.push_back(g->activeSelf() ? g->GetComponent<engine::Animator>()->currentState() : "-");
        return out;
    }

    std::vector<engine::GameObject*> guides;
    ExitGuide* exit = nullptr;
};
} // namespace

TEST_F(ExitGuideTest, GuidesFromTheCarsColumnPulseInAWaveTowardsTheExit)
{
    const std::string P = ExitGuide::PULSE_STATE;
    struct Case
    {
        // The number after the pulse state counts from the car, not from the board's edge. For
        // column 2, guides 0 and 1 stay off, guide 2 gets 2 - 2 = 0 and guide 3 gets 3 - 2 = 1.
        // Column 4 lies past the last guide, so none comes on.
        int column;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {P + "0", P + "1", P + "2", P + "3"}},
        {2, {"-", "-", P + "0", P + "1"}},
        {3, {"-", "-", "-", P + "0"}},
        {4, {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases)
    {
        // Hiding leaves guides switched on, so they are put out by hand. Otherwise the four lit
        // for column 0 would still show in the picture for column 2.
        for (engine::GameObject* g : guides)
            g->SetActive(false);
        // Ends the previous showing; without it the next call would be ignored as a repeat.
        exit->HideExitGuides();
        exit->ShowExitGuides(Block(1, 2, c.column, 2, true, true));
        engine::Runtime::Get().Step(FRAME);
        EXPECT_EQ(Picture(), c.expected) << "car in column " << c.column;
        EXPECT_EQ(guides[0]->parent()->transform().localScale, glm::vec3(0.82f))
            << "the guides follow the board's scale";
    }
}

TEST_F(ExitGuideTest, ShowingTwiceChangesNothingAndHidingEndsThePulse)
{
    exit->ShowExitGuides(Block(1, 2, 2, 2, true, true));
    engine::Runtime::Get().Step(FRAME);
    ASSERT_TRUE(exit->guidesOn());
    exit->ShowExitGuides(Block(1, 2, 0, 2, true, true)); // still showing: ignored
    engine::Runtime::Get().Step(FRAME);
    // Column 0 would have lit guide 0, so its being off shows that the second call had no effect.
    EXPECT_FALSE(guides[0]->activeSelf());

    exit->HideExitGuides();
    engine::Runtime::Get().Step(FRAME);
    EXPECT_FALSE(exit->guidesOn());
    EXPECT_TRUE(guides[2]->activeSelf()) << "guides stay on; their animation fades them";
    EXPECT_EQ(guides[2]->GetComponent<engine::Animator>()->currentState(), ExitGuide::END_STATE);
    // Half a second for the end state to bring the alpha down to zero.
    for (int i = 0; i < 30; ++i)
        engine::Runtime::Get().Step(FRAME);
    EXPECT_NEAR(guides[2]->GetComponent<engine::SpriteRenderer>()->color.a, 0.0f, 1e-4f);

    // Shown again after a hide, the pulse is not cut short by the EndPulse the hidden guides kept.
    exit->ShowExitGuides(Block(1, 2, 0, 2, true, true));
    // Several frames, not one, so that a leftover trigger would have time to end the pulse.
    for (int i = 0; i < 5; ++i)
        engine::Runtime::Get().Step(FRAME);
    EXPECT_EQ(guides[0]->GetComponent<engine::Animator>()->currentState(),
              std::string(ExitGuide::PULSE_STATE) + "0");
    // Guide 3 matters most here: it was lit in the first showing and then hidden, while guide 0 is
    // lit for the first time.
    EXPECT_EQ(guides[3]->GetComponent<engine::Animator>()->currentState(),
              std::string(ExitGuide::PULSE_STATE) + "3");

    // Unlike hiding, this switches the guides off and clears their alpha within the call; no frame
    // is stepped before the checks.
    exit->InitExitGuides();
    for (engine::GameObject* g : guides)
    {
        EXPECT_FALSE(g->activeSelf());
        EXPECT_EQ(g->GetComponent<engine::SpriteRenderer>()->color, engine::Color(1, 1, 1, 0));
    }
}

namespace
{
struct VehicleEffectsTest : EngineTest
{
    // Makes a fresh board for each call and hangs one vehicle of the given length on it. The scene
    // owns the vehicle, so the reference is good only as long as the scene keeps it.
    engine::GameObject& Vehicle(int length)
    {
        engine::GameObject& board = scene().CreateObject("Board");
        return MakeVehicleTemplate(VehicleLook::ForLength(length, nullptr, false))(board);
    }
};
} // namespace

TEST_F(VehicleEffectsTest, ShadowFollowsTheOrientationAndOverlaysStartHidden)
{
    engine::GameObject& vehicle = Vehicle(3);
    auto* fx = vehicle.GetComponent<BlockFXController>();
    ASSERT_TRUE(fx);
    EXPECT_EQ(vehicle.layer(), VEHICLE_LAYER);
    // Both orientations run on the same vehicle, so the second pass also shows that the shadow lit
    // by the first is switched off again.
    for (bool horizontal : {true, false})
    {
        fx->InitialiseShadow(horizontal);
        EXPECT_EQ(fx->m_ShadowH->gameObject().activeSelf(), horizontal);
        EXPECT_EQ(fx->m_ShadowV->gameObject().activeSelf(), !horizontal);
        EXPECT_FALSE(fx->m_Flash->gameObject().activeSelf());
        EXPECT_EQ(fx->m_Flash->color, engine::Color(1, 1, 1, 0));
    }
}

TEST_F(VehicleEffectsTest, FlashBlinksAndReturnsToRest)
{
    engine::GameObject& vehicle = Vehicle(2);
    auto* fx = vehicle.GetComponent<BlockFXController>();
    fx->InitialiseShadow(false);
    fx->Flash();
    // The highest alpha over all frames is kept, because a blink may be dark in whichever single
    // frame is sampled.
    float brightest = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        engine::Runtime::Get().Step(FRAME);
        brightest = std::max(brightest, fx->m_Flash->color.a);
    }
    EXPECT_GT(brightest, 0.5f);
    // With these, 90 frames or 1.5 seconds have passed since the flash began. By then the overlay
    // is off and the animator idle, but the vehicle itself stays on.
    for (int i = 0; i < 60; ++i)
        engine::Runtime::Get().Step(FRAME);
    EXPECT_FALSE(fx->m_Flash->gameObject().activeSelf());
    EXPECT_TRUE(vehicle.activeSelf());
    EXPECT_EQ(fx->m_Animator->currentState(), "Idle");
}

TEST_F(VehicleEffectsTest, DisappearLeavesTheVehicleNeitherSeenNorTouchable)
{
    engine::GameObject& vehicle = Vehicle(2);
    vehicle.transform().localPosition = {1.0f, 1.0f, 0.0f};
    auto* fx = vehicle.GetComponent<BlockFXController>();
    engine::Runtime::Get().Step(FRAME);
    // The point must hit the vehicle first, or the miss at the end would prove nothing.
    ASSERT_TRUE(engine::Physics2D::OverlapPoint({1.0f, 1.0f}));
    fx->Disappear();
    for (int i = 0; i < 40; ++i)
        engine::Runtime::Get().Step(FRAME);
    EXPECT_FALSE(vehicle.activeSelf());
    EXPECT_FALSE(engine::Physics2D::OverlapPoint({1.0f, 1.0f}));
}

TEST_F(VehicleEffectsTest, WithoutAnAnimatorTheOverlaysAreStillReset)
{
    engine::GameObject& vehicle = Vehicle(2);
    auto* fx = vehicle.GetComponent<BlockFXController>();
    fx->m_Animator = nullptr;
    // The overlay and the pulse are put out of their rest state by hand, so that a reset can be
    // told from nothing having happened.
    fx->m_Flash->gameObject().SetActive(true);
    fx->m_Flash->color = engine::Color(1, 1, 1, 1);
    fx->m_Pulse[0]->transform().localScale = glm::vec3(2.0f);
    // No frame is stepped after this call or the next one: without an animator the reset has to
    // happen inside the call.
    fx->Flash();
    EXPECT_FALSE(fx->m_Flash->gameObject().activeSelf());
    EXPECT_EQ(fx->m_Pulse[0]->transform().localScale, glm::vec3(1.0f));
    // The flash has just switched the overlay off, so it is lit again to give the second call
    // something to reset.
    fx->m_Flash->gameObject().SetActive(true);
    fx->Disappear();
    EXPECT_FALSE(fx->m_Flash->gameObject().activeSelf());
    // With an animator the same call ends with the vehicle off; without one only the overlays are
    // touched.
    EXPECT_TRUE(vehicle.activeSelf());
}

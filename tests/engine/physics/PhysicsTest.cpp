// Point queries (layers, topmost, rotation) and trigger contacts, including a tween that
// carries a box through a trigger within one frame.
#include <gtest/gtest.h>

#include "../render/EngineFixture.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace
{

// Writes its own object's name first, so the log shows which side of a contact was called as well
// as what it met.
class ContactLog : public Behaviour, public TriggerHandler
{
public:
    explicit ContactLog(std::vector<std::string>& log) : m_Log(&log) {}
    void OnTriggerEnter2D(Collider2D& other) override
    {
        m_Log->push_back(gameObject().name() + " enter " + other.gameObject().name());
    }
    void OnTriggerExit2D(Collider2D& other) override
    {
        m_Log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }

private:
    std::vector<std::string>* m_Log;
};

class PhysicsTest : public enginetest::EngineTest
{
protected:
    void TearDown() override
    {
        // Tweens are started through static calls rather than owned by the fixture, so they are
        // cancelled before the base class resets the runtime.
        Tween::CancelAll();
        EngineTest::TearDown();
    }
    // The size is the full extent, centred on the object: a width of 1.66 reaches 0.83 to either
    // side.
    BoxCollider2D& Box(const char* name, glm::vec3 pos, glm::vec2 size = {1, 1}, int layer = 0)
    {
        auto& go = scene().CreateObject(name);
        go.transform().localPosition = pos;
        go.SetLayer(layer);
        return go.AddComponent<BoxCollider2D>(size);
    }
    std::vector<std::string> log;
};

TEST_F(PhysicsTest, PointQueryFindsTheColliderUnderThePointOnTheAskedLayers)
{
    auto& car = Box("car", {0, 0, -1}, {1.66f, 0.8f}, 8);
    auto& wall = Box("wall", {3, 0, 0}, {1, 1}, 0);
    // Inside the half extents, as 0.8 < 0.83 and 0.3 < 0.4; the next query at 0.9 is just outside.
    EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0.3f}), &car);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.2f}), &wall);
    // The mask is built from a layer number and lets only layer 8 through, so the wall on layer 0
    // is passed over.
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.2f}, Physics2D::LayerMask(8)), nullptr);
    // With no direction and no length, the ray acts as a point query.
    EXPECT_EQ(Physics2D::Raycast({0.5f, 0.1f}, {0, 0}, 0.0f, Physics2D::LayerMask(8)).collider, &car);
    // Distances are in world units despite the direction of length 2: from -2 to the car's near
    // side at -0.83 is 1.17.
    const RaycastHit2D ray = Physics2D::Raycast({-2, 0}, {2, 0}, 5.0f); // any length of direction
    EXPECT_EQ(ray.collider, &car);
    EXPECT_NEAR(ray.distance, 2 - 0.83f, 1e-4);
    EXPECT_NEAR(ray.point.x, -0.83f, 1e-4);
    // Reaches only x = -1, short of the side at -0.83; a miss converts to false.
    EXPECT_FALSE(Physics2D::Raycast({-2, 0}, {1, 0}, 1.0f)); // stops short
    // The car stands in the way but is on layer 8, so the ray goes on to the wall behind it.
    EXPECT_EQ(Physics2D::Raycast({-2, 0}, {1, 0}, 10.0f, Physics2D::LayerMask(0)).collider, &wall);
    EXPECT_FALSE(Physics2D::Raycast({-2, 1}, {1, 0}, 10.0f)); // passes above both

    // Turned a quarter, scaled and parented, the collider follows its world transform.
    auto& board = scene().CreateObject("board");
    board.transform().localPosition = {-2, 1, 0};
    board.transform().localScale = {2, 2, 1};
    car.gameObject().SetParent(&board, false);
    car.transform().localPosition = {0, 0, 0};
    car.transform().localRotation = -90; // 1.66 long along y now, doubled by the parent
    // The half length along y is 0.83 * 2 = 1.66, so 1.6 is inside. Across, it is 0.4 * 2 = 0.8,
    // so 1.0 misses. Without the turn both results would swap.
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 1 + 1.6f}), &car);
    EXPECT_EQ(Physics2D::OverlapPoint({-2 + 1.0f, 1}), nullptr);

    // Switched off, it is not found.
    car.gameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 1}), nullptr);
}

TEST_F(PhysicsTest, OverlappingCollidersAnswerTopmostBySortOrderThenNearest)
{
    auto& low = Box("low", {0, 0, 0});
    auto& high = Box("high", {0.2f, 0, 0});
    low.gameObject().AddComponent<SpriteRenderer>().sortingOrder = 1;
    high.gameObject().AddComponent<SpriteRenderer>().sortingOrder = 5;
    // The point lies in both boxes, which span -0.5 to 0.5 and -0.3 to 0.7, so the sorting order
    // has to decide.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), &high);
    // The override replaces the sprite's 5, and 0 ranks below the 1 of the other box.
    high.sortOrderOverride = 0;
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), &low);
    // Both now rank 0, and the tie falls to depth.
    low.sortOrderOverride = 0;
    high.transform().localPosition.z = -1; // nearer the camera
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), &high);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}).size(), 2u);
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnceEach)
{
    auto& exit = Box("exit", {5, 0, 0});
    exit.isTrigger = true;
    exit.gameObject().AddComponent<ContactLog>(log);
    auto& car = Box("car", {0, 0, 0});
    car.gameObject().AddComponent<ContactLog>(log);
    Step();
    // The car now spans 4.1 to 5.1 and overlaps the trigger's 4.5 to 5.5; at 7.0 it begins at 6.5
    // and is clear.
    car.transform().localPosition.x = 4.6f;
    Step();
    Step(); // staying inside reports nothing more
    car.transform().localPosition.x = 7.0f;
    Step();
    // Both sides are told although only one is a trigger, with the trigger's handler first. The
    // trigger object is itself named "exit", hence "exit exit car".
    EXPECT_EQ(log, (std::vector<std::string>{"exit enter car", "car enter exit", "exit exit car",
                                             "car exit exit"}));
}

TEST_F(PhysicsTest, AFastTweenCannotCarryABoxThroughATriggerUnnoticed)
{
    auto& gate = Box("gate", {0, 0, 0}, {0.5f, 3});
    gate.isTrigger = true;
    gate.gameObject().AddComponent<ContactLog>(log);
    auto& car = Box("car", {-10, 0, 0}, {0.8f, 0.8f});
    Step();
    // 20 units in 1/60 s: the box is far left before the frame and far right after it.
    Tween::MoveLocal(car.gameObject(), {10, 0, 0}, 1.0f / 60.0f).SetEase(EaseType::linear);
    Step(1.0f / 60.0f);
    Step(1.0f / 60.0f);
    // Compared exactly: a finished tween must land on its target without rounding left over.
    EXPECT_EQ(car.transform().localPosition.x, 10.0f);
    // Neither end position overlaps the gate, so the contact can only come from the path between
    // them, and both enter and exit must be reported.
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter car", "gate exit car"}));

    // A box that passes beside the trigger reports nothing.
    log.clear();
    // Its path covers y from 4.6 to 5.4, well above the gate's top at 1.5.
    auto& other = Box("other", {-10, 5, 0}, {0.8f, 0.8f});
    Step();
    Tween::MoveLocal(other.gameObject(), {10, 5, 0}, 1.0f / 60.0f);
    Step(1.0f / 60.0f, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, ATweenThatStopsInsideTheTriggerEntersOnce)
{
    auto& gate = Box("gate", {0, 0, 0}, {1, 1});
    gate.isTrigger = true;
    gate.gameObject().AddComponent<ContactLog>(log);
    auto& car = Box("car", {-5, 0, 0}, {0.5f, 0.5f});
    Step();
    Tween::MoveLocal(car.gameObject(), {0, 0, 0}, 0.15f).SetEase(EaseType::easeOutQuad);
    // The tween lasts about 9 of these 30 frames; the car then rests inside the gate, which must
    // cause neither a second enter nor an exit.
    Step(1.0f / 60.0f, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter car"}));
}

} // namespace

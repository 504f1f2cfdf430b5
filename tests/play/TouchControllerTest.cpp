// The touch controller: one admitted finger, the five platform phases folded into three, and
// nothing admitted while nobody listens.
#include "PlayFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "play/TouchController.h"

using playtest::EngineTest;

namespace
{
using engine::TouchPhase;

struct Seen
{
    int finger;
    TouchType type;
    glm::vec3 world;
};

// Each test feeds touches straight into the controller's Process and reads the resulting events
// from `seen`. No frames run and no input device is involved, so the phases arrive exactly in the
// order given.
struct TouchControllerTest : EngineTest
{
    void SetUp() override
    {
        // The base set-up resets the runtime, so it has to come before the objects are created.
        EngineTest::SetUp();
        engine::GameObject& cam = scene().CreateObject("Camera");
        camera = &cam.AddComponent<engine::Camera>();
        // Half the visible height in world units: the top edge is at 5, the right edge at 5 × 540
        // / 960 = 2.8125.
        camera->orthographicSize = 5.0f;
        touch = &scene().CreateObject("Touch").AddComponent<TouchController>();
    }
    // Kept out of SetUp so that a test can put a finger down before there is a subscriber.
    void Listen()
    {
        m_sub = touch->touchEvent.Subscribe(
            [this](int finger, TouchType type, glm::vec3 world) {
                seen.push_back({finger, type, world});
            });
    }
    void Feed(std::vector<engine::Touch> touches) { touch->Process(touches); }
    // The default position is the centre of a 540 x 960 screen.
    static engine::Touch T(int finger, TouchPhase phase, glm::vec2 at = {270, 480})
    {
        engine::Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = at;
        return t;
    }

    engine::Camera* camera = nullptr;
    TouchController* touch = nullptr;
    std::vector<Seen> seen;
    // Holds the subscription beyond Listen. Declared after `seen`, it is destroyed first, so the
    // callback can't outlive the vector it writes to.
    engine::Subscription m_sub;
};
} // namespace

TEST_F(TouchControllerTest, FoldsThePhasesAndConvertsToWorldUnits)
{
    Listen();
    Feed({T(3, TouchPhase::Began, {270, 480})});
    Feed({T(3, TouchPhase::Stationary, {270, 480})}); // a resting finger still reports
    Feed({T(3, TouchPhase::Moved, {540, 960})});
    Feed({T(3, TouchPhase::Canceled, {540, 960})});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, TouchType::Began);
    EXPECT_EQ(seen[1].type, TouchType::Moved);
    EXPECT_EQ(seen[2].type, TouchType::Moved);
    EXPECT_EQ(seen[3].type, TouchType::Ended);
    for (const Seen& s : seen)
        EXPECT_EQ(s.finger, 3);
    // The centre of the 540 x 960 screen is the camera's centre; its top-right corner is 5 up.
    EXPECT_NEAR(seen[0].world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(seen[0].world.y, 0.0f, 1e-4f);
    EXPECT_NEAR(seen[2].world.y, 5.0f, 1e-4f);
    EXPECT_NEAR(seen[2].world.x, 5.0f * 540.0f / 960.0f, 1e-4f);

    // Canceled has already released the finger, and a Moved without a new Began doesn't admit it
    // again.
    Feed({T(3, TouchPhase::Moved)}); // lifted: nothing more from it
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TouchControllerTest, OnlyOneFingerIsAdmittedAndALateOneNeverIs)
{
    Listen();
    // Both fingers land in the same call; the first in the list is taken.
    Feed({T(1, TouchPhase::Began), T(2, TouchPhase::Began)});
    Feed({T(1, TouchPhase::Moved), T(2, TouchPhase::Moved)});
    // Finger 2 is still moving as finger 1 lifts, yet it doesn't inherit the free place: admission
    // takes a Began.
    Feed({T(1, TouchPhase::Ended), T(2, TouchPhase::Moved)});
    Feed({T(2, TouchPhase::Stationary)});
    Feed({T(2, TouchPhase::Ended)});
    // Began, Moved and Ended of finger 1.
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen)
        EXPECT_EQ(s.finger, 1);
    // A new finger after the first is lifted is admitted again.
    Feed({T(4, TouchPhase::Began)});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back().finger, 4);
}

TEST_F(TouchControllerTest, WithoutASubscriberNothingIsAdmitted)
{
    Feed({T(1, TouchPhase::Began)});
    Listen();
    Feed({T(1, TouchPhase::Moved)});
    Feed({T(1, TouchPhase::Ended)});
    EXPECT_TRUE(seen.empty()) << "the finger went down while nobody listened";
    // The ignored finger leaves nothing behind that would block the next one.
    Feed({T(2, TouchPhase::Began)});
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(TouchControllerTest, AFingerThatLandsOnAMenuOverTheBoardIsNeverTheBoards)
{
    Listen();
    // The flag belongs to the class, not to this controller, so it must be cleared again before
    // the test ends.
    TouchController::m_BoardCovered = true;
    Feed({T(1, TouchPhase::Began)});
    TouchController::m_BoardCovered = false; // the menu closes while the finger is still down
    // Whether the board was covered counts at the moment of Began; uncovering it later doesn't
    // hand over a finger already down.
    Feed({T(1, TouchPhase::Moved, {300, 500})});
    Feed({T(1, TouchPhase::Ended, {300, 500})});
    EXPECT_TRUE(seen.empty());

    Feed({T(2, TouchPhase::Began)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, TouchType::Began);
}

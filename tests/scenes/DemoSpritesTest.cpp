// The sample scene end to end: a drag with injected touches carries the crate onto the target,
// whose trigger lights it up, and the frame draws.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "scenes/DemoSprites.h"

using namespace engine;

TEST(DemoSpritesTest, DraggingTheCrateOntoTheTargetLightsItUp)
{
    // The runtime is shared by the whole process, so the test starts by resetting what earlier
    // tests left in it.
    Runtime::Get().Reset();
    auto renderer = Renderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(renderer);
    RenderSystem render(*renderer);
    InputSystem input;
    // The runtime receives the addresses of two locals, so both must stay alive for as long as it
    // is stepped.
    Runtime::Get().AddSystem(&render);
    Runtime::Get().AddSystem(&input);
    SceneManager::Register(kDemoSpritesScene, BuildDemoSpritesScene);
    SceneManager::LoadScene(kDemoSpritesScene);
    // A zero-length step comes before the lookups, so no time has passed when the starting state
    // is checked.
    Runtime::Get().Step(0);

    Scene& scene = SceneManager::ActiveScene();
    GameObject* crate = scene.Find("Crate");
    GameObject* target = scene.Find("Target");
    ASSERT_TRUE(crate && target && Camera::main());
    // Touches are given in screen coordinates while objects hold world positions, so both ends of
    // the drag go through the camera.
    const auto screen = [](GameObject* go)
    { return glm::vec2(Camera::main()->WorldToScreenPoint(go->transform().position())); };
    Animator* blink = nullptr;
    for (auto* a : scene.FindObjectsOfType<Animator>())
        blink = a;
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->IsInState("Blink"));

    // The same offset is added to both ends, so the finger travels exactly the distance from crate
    // to target and the grab point drops out of the result.
    const glm::vec2 from = screen(crate) + glm::vec2(10, -5); // grabbed off-centre
    const glm::vec2 to = screen(target) + glm::vec2(10, -5);
    Input::FingerDown(0, from);
    Runtime::Get().Step(1.0f / 60);
    // Ten moves with a frame after each: i = 1 puts the finger a tenth of the way along, i = 10
    // exactly on the end point.
    for (int i = 1; i <= 10; ++i)
    {
        Input::FingerMove(0, from + (to - from) * (i / 10.0f));
        Runtime::Get().Step(1.0f / 60);
    }
    Input::FingerUp(0, to);
    // Half a second of frames after the release, leaving time for the snap and the target's
    // reaction before anything is checked.
    for (int i = 0; i < 30; ++i)
        Runtime::Get().Step(1.0f / 60);

    // The crate snapped onto the target's cell and the target reacted.
    EXPECT_NEAR(crate->transform().position().x, target->transform().position().x, 0.36f);
    EXPECT_NEAR(crate->transform().position().y, target->transform().position().y, 0.36f);
    // One matching text anywhere in the scene is enough; the others may say anything.
    bool doneText = false;
    for (auto* t : scene.FindObjectsOfType<TextRenderer>())
        doneText |= t->text() == "well done!";
    EXPECT_TRUE(doneText);
    EXPECT_TRUE(blink->IsInState("Steady"));
    EXPECT_GT(render.lastFrameDrawn(), 20);

    // Tweens are cancelled through a static call, separately from the runtime, so that none
    // carries over into a later test.
    Tween::CancelAll();
    Runtime::Get().Reset();
}

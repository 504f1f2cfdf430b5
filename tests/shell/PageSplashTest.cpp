// The splash scene opens "Game" once, after its wait.

#include <gtest/gtest.h>

#include "engine/core/CoreFixture.h"
#include "scenes/Scenes.h"
#include "scenes/SplashScene.h"
#include "shell/InstanceController.h"
#include "shell/PageSplash.h"

using namespace engine;

namespace
{
using Splash = coretest::CoreTest;

TEST_F(Splash, OpensGameExactlyOnceAfterTimeChangeScene)
{
    struct Case
    {
        float wait;
        int frame; // the first frame is a zero-length start frame at time 0
    };
    for (const Case c : {Case{3.0f, 181}, Case{0.5f, 31}, Case{0.0f, 1}})
    {
        Runtime::Get().Reset();
        std::vector<int> gameLoads;
        SceneManager::Register(scenes::kSplash, BuildSplashScene);
        SceneManager::Register(scenes::kGame, [&](Scene&) { gameLoads.push_back(Time::frameCount); });
        SceneManager::LoadScene(scenes::kSplash);
        scene().FindObjectOfType<PageSplash>()->timeChangeScene = c.wait;
        Step(0);
        for (int i = 0; i < 6 * 60; ++i)
            Step(1.0f / 60);
        EXPECT_EQ(gameLoads, std::vector<int>{c.frame}) << "wait " << c.wait;
        EXPECT_EQ(SceneManager::ActiveScene().name(), scenes::kGame);
    }
    RegisterScenes(); // the real builders again, not the one holding this test's locals
}

TEST_F(Splash, TheRegisteredGameSceneHoldsTheRegistry)
{
    RegisterScenes();
    SceneManager::LoadScene(scenes::kGame);
    EXPECT_NE(scene().FindObjectOfType<InstanceController>(), nullptr);
    SceneManager::LoadScene(scenes::kSplash);
    EXPECT_NE(scene().FindObjectOfType<PageSplash>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<InstanceController>(), nullptr);
}
} // namespace

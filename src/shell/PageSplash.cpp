/*
 * Schedules one change to the main scene when the splash starts.
 */
#include "shell/PageSplash.h"

#include "engine/core/Scene.h"

void PageSplash::Start()
{
    Invoke([this] { NextScene(); }, timeChangeScene);
}

void PageSplash::NextScene()
{
    engine::SceneManager::LoadScene("Game");
}

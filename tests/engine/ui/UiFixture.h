#pragma once
// A screen-sized canvas in a fresh scene, and quick ways to put elements on it.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class UiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Runtime::Get().Reset();
        engine::EventSystem::Get().Reset();
        engine::EventSystem::Get().readInput = false;
        engine::Screen::SetSize(1080, 1920);
        canvasObject = &engine::SceneManager::ActiveScene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        scaler = &canvasObject->AddComponent<engine::CanvasScaler>();
    }
    void TearDown() override
    {
        engine::EventSystem::Get().Reset();
        engine::Runtime::Get().Reset();
    }

    // A child element pinned at the parent's centre: `position` of its centre, `size`.
    engine::GameObject& Element(engine::GameObject& parent, const char* name, glm::vec2 position,
                                glm::vec2 size)
    {
        engine::GameObject& go = parent.CreateChild(name);
        engine::RectOf(go).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return go;
    }
    engine::Image& Panel(engine::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size)
    {
        return Element(parent, name, position, size).AddComponent<engine::Image>();
    }
    void Frame() { engine::Runtime::Get().Step(1.0f / 60.0f); }
    void Refresh() { engine::Canvas::ForceUpdateCanvases(); }

    // Screen point of a canvas point measured from the canvas centre (canvas units).
    glm::vec2 ScreenAt(glm::vec2 canvasPoint) const
    {
        const float s = canvas->scaleFactor();
        return glm::vec2(engine::Screen::width(), engine::Screen::height()) * 0.5f + canvasPoint * s;
    }
    void Click(glm::vec2 screen)
    {
        engine::EventSystem::Get().PointerDown(0, screen);
        engine::EventSystem::Get().PointerUp(0, screen);
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

#pragma once
// A fresh runtime per test, an offscreen renderer with the render system, and pixel helpers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace enginetest
{

struct Pixel
{
    int r, g, b, a;
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine::Runtime::Get().Reset();
        m_Sink = engine::Log::AddSink(
            [this](engine::Log::Level level, std::string_view line)
            {
                if (level == engine::Log::Level::Error)
                    errors.emplace_back(line);
            });
    }
    void TearDown() override
    {
        engine::Runtime::Get().Reset();
        if (m_System)
            engine::Runtime::Get().RemoveSystem(m_System.get());
        m_System.reset();
        m_Renderer.reset();
    }

    engine::Scene& scene() { return engine::SceneManager::ActiveScene(); }
    void Step(float dt = 1.0f / 60.0f, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine::Runtime::Get().Step(dt);
    }

    // An offscreen target of w x h pixels, drawn by the runtime each frame, and a camera
    // showing `size` world units above and below the origin.
    engine::Camera& UseOffscreen(int w, int h, float size = 5.0f)
    {
        m_Renderer = engine::Renderer::CreateOffscreen(w, h);
        EXPECT_TRUE(m_Renderer);
        m_System = std::make_unique<engine::RenderSystem>(*m_Renderer);
        engine::Runtime::Get().AddSystem(m_System.get());
        auto& cam = scene().CreateObject("Main Camera").AddComponent<engine::Camera>();
        cam.orthographicSize = size;
        cam.backgroundColor = engine::Color::Black();
        return cam;
    }

    // Pixel at screen point (x, y), bottom-left origin, of the frame drawn last.
    Pixel PixelAt(int x, int y)
    {
        m_System->DrawFrame();
        return PixelAtLastFrame(x, y);
    }
    Pixel PixelAtLastFrame(int x, int y)
    {
        SDL_Surface* s = m_Renderer->ReadPixels();
        const int row = s->h - 1 - y;
        const auto* p =
            static_cast<const Uint8*>(s->pixels) + row * s->pitch + x * 4; // ABGR8888: r g b a bytes
        Pixel px{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return px;
    }

    // The bytes of a frame of the offscreen target drawn by `draw` alone, over black.
    template <class Draw> std::string FrameBytes(Draw&& draw)
    {
        m_Renderer->BeginFrame(engine::Color::Black());
        draw(*m_Renderer);
        SDL_Surface* pixels = m_Renderer->ReadPixels();
        m_Renderer->EndFrame();
        std::string bytes;
        if (pixels)
            bytes.assign(static_cast<const char*>(pixels->pixels), size_t(pixels->pitch) * pixels->h);
        SDL_FreeSurface(pixels);
        return bytes;
    }

    std::vector<std::string> errors;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::unique_ptr<engine::RenderSystem> m_System;

private:
    engine::Subscription m_Sink;
};

inline bool Near(const Pixel& p, int r, int g, int b, int tol = 8)
{
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

} // namespace enginetest

#include "scenes/SplashScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"
#include "presentation/TextManipulator.h"
#include "progress/PuzzlesLoader.h"
#include "scenes/MenuScreens.h"
#include "scenes/SceneLocalization.h"
#include "shell/PageSplash.h"

using namespace engine;

namespace
{
TextRenderer& Title(Scene& scene, const char* name, const std::string& text, std::shared_ptr<Font> font,
                    float size, glm::vec3 position, Color color)
{
    auto& go = scene.CreateObject(name);
    go.transform().localPosition = position;
    auto& label = go.AddComponent<TextRenderer>();
    label.SetText(text);
    label.style().font = std::move(font);
    label.style().size = size;
    label.style().color = color;
    label.style().align = TextAlign::Center;
    label.style().verticalAlign = VerticalAlign::Middle;
    label.sortingOrder = 10;
    return label;
}
} // namespace

void BuildSplashScene(Scene& scene)
{
    auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().localPosition = {0, 0, -10};
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = Color::Hex(0x1d2633);

    // While the main scene waits, the hero car drives in under the title. The texts are the
    // language tables' (these are what shows should a table lack them).
    auto& title =
        Title(scene, "loc_game_title", "GRIDLOCK", Font::Display(), 0.9f, {0, 1.3f, 0}, Color::Hex(0xffcc33));
    title.style().material.outlineWidth = 0.06f;
    title.style().material.outlineColor = Color::Hex(0x7a4a00);
    title.style().material.shadowOffset = {0.03f, -0.07f};
    title.style().material.shadowColor = Color(0, 0, 0, 0.45f);
    // The title arches over the car: raised in the middle, its letters leaning along the curve.
    title.SetBoxSize({5.4f, 1.4f});
    auto& arch = title.gameObject().AddComponent<TextManipulator>();
    arch.m_VertexCurve =
        AnimationCurve({{0.0f, 0.0f, 2.4f, 2.4f}, {0.5f, 0.6f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.4f, -2.4f}});
    arch.m_CurveScale = 1.0f;
    auto& heading = Title(scene, "loc_splash_heading", "Slide the traffic, free the red car", Font::Rounded(),
                          0.26f, {0, 0.45f, 0}, Color::Hex(0xb8c4d4));
    heading.SetBoxSize({5.2f, 0.8f});

    auto& car = scene.CreateObject("Car");
    // The car art points up; a quarter turn clockwise points it at the exit.
    car.transform().localPosition = {-5.0f, -1.0f, 0};
    car.transform().localRotation = -90.0f;
    car.transform().localScale = {1.3f, 1.3f, 1};
    car.AddComponent<SpriteRenderer>(Sprite::Load("Skins/Park/Player.svg")).sortingOrder = 5;
    Tween::MoveLocal(car, {0.0f, -1.0f, 0}, 1.2f).SetEase(EaseType::easeOutCubic).SetDelay(0.3f);

    scene.CreateObject("PageSplash").AddComponent<PageSplash>().timeChangeScene = 3;
    // The game follows: its catalogue is read, and the home screen's backdrop and logo are made,
    // while the splash shows.
    PuzzlesLoader::ReadAhead();
    PrepareHomeArt({Screen::width(), Screen::height()});
    SceneLocalization::AddLocalization(scene, {{"splash_heading", {&heading, nullptr}}});
}

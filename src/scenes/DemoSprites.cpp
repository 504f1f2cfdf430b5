/*
 * Builds a scene in one pass and leaves it running on two small behaviours. The dragger reads
 * touches each frame and moves the object it holds; the zone learns of the crate through trigger
 * callbacks, so neither behaviour knows the other. What joins them is the layer number: the
 * builder gives it to the crate, the dragger puts it in its query mask and the zone checks it on
 * entry and exit. The zone holds plain pointers to its label and animator, which must live as long
 * as it does.
 */
#include "scenes/DemoSprites.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/TextRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace
{

constexpr int kDraggableLayer = 8;
constexpr float kCell = 0.7f;

// Picks up what lies under a finger on the draggable layer, moves it with the finger and snaps
// it to a half-cell grid with a short tween when the finger lifts.
class DemoDragger : public Behaviour
{
public:
    // One finger owns a drag from touch-down to lift. The touch is in world coordinates and the
    // object in local ones, which agree only while a draggable object has no moved, turned or
    // scaled parent; the crate sits at the top level of the scene.
    void Update() override
    {
        Camera* cam = Camera::main();
        if (!cam)
            return;
        for (const Touch& t : Input::touches())
        {
            // Other fingers are skipped during a drag, so a second touch can neither take over the
            // object nor end its drag. The test relies on finger ids of zero or more, as -1 stands
            // for no drag.
            if (m_Finger >= 0 && t.fingerId != m_Finger)
                continue;
            const glm::vec3 world = cam->ScreenToWorldPoint({t.position, 0});
            switch (t.phase)
            {
            case TouchPhase::Began:
            {
                Collider2D* hit =
                    Physics2D::OverlapPoint({world.x, world.y}, Physics2D::LayerMask(kDraggableLayer));
                // A touch on empty space leaves m_Finger at -1, so its later phases find nothing
                // held and another finger can still start a drag.
                if (!hit)
                    break;
                m_Held = &hit->gameObject();
                m_Finger = t.fingerId;
                // Keeping the distance between finger and object centre stops the object from
                // jumping to the finger on the first move.
                m_Offset = m_Held->transform().localPosition - glm::vec3(world.x, world.y, 0);
                // A snap from the previous drop may still be running and would pull the object
                // against the finger.
                Tween::Cancel(*m_Held);
                if (auto* sr = m_Held->GetComponent<SpriteRenderer>())
                    sr->color = Color(0.75f, 0.75f, 0.75f);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (GameObject* held = m_Held.get())
                {
                    // Only x and y follow the finger; the crate keeps its depth of -1, in front of
                    // the zone at 0.
                    const float z = held->transform().localPosition.z;
                    held->transform().localPosition = glm::vec3(world.x, world.y, 0) + m_Offset;
                    held->transform().localPosition.z = z;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (GameObject* held = m_Held.get())
                {
                    glm::vec3 p = held->transform().localPosition;
                    // Example: let go at (1.3, -3.4), the crate is at 3.71 and -9.71 steps of
                    // 0.35, which round to 4 and -10, so it slides to (1.4, -3.5).
                    const float grid = kCell / 2;
                    p.x = std::round(p.x / grid) * grid;
                    p.y = std::round(p.y / grid) * grid;
                    Tween::MoveLocal(*held, p, 0.15f).SetEase(EaseType::easeOutQuad);
                    if (auto* sr = held->GetComponent<SpriteRenderer>())
                        sr->color = Color::White();
                }
                // Cleared outside the check above, so the dragger accepts a new finger even if the
                // held object is gone.
                m_Held.reset();
                m_Finger = -1;
                break;
            }
        }
    }

private:
    Ref<GameObject> m_Held;
    int m_Finger = -1;
    glm::vec3 m_Offset{0.0f};
};

// Lights up while the crate lies on it.
class DemoTargetZone : public Behaviour, public TriggerHandler
{
public:
    TextRenderer* label = nullptr;
    Animator* blink = nullptr;
    // Entry and exit mirror each other in colour, text and animation state, so a change made in
    // one needs its counterpart in the other.
    void OnTriggerEnter2D(Collider2D& other) override
    {
        if (other.gameObject().layer() != kDraggableLayer)
            return;
        if (auto* sr = gameObject().GetComponent<SpriteRenderer>())
            Tween::ColorTo(*sr, Color::Hex(0x3cc474, 0.8f), 0.2f);
        if (label)
            label->SetText("well done!");
        if (blink)
            blink->SetTrigger("Reached");
        Log::Info("[DemoSprites] the crate reached the target");
    }
    void OnTriggerExit2D(Collider2D& other) override
    {
        if (other.gameObject().layer() != kDraggableLayer)
            return;
        if (auto* sr = gameObject().GetComponent<SpriteRenderer>())
            Tween::ColorTo(*sr, Color(1, 1, 1, 0.25f), 0.2f);
        if (label)
            label->SetText("drop here");
        // The controller has no transition out of Steady, so the blinking state is entered
        // directly by name.
        if (blink)
            blink->Play("Blink");
    }
};

GameObject& SpriteObject(Scene& scene, const char* name, const char* asset, glm::vec3 pos, float scale = 1.0f,
                         int order = 0)
{
    auto& go = scene.CreateObject(name);
    go.transform().localPosition = pos;
    go.transform().localScale = {scale, scale, 1};
    go.AddComponent<SpriteRenderer>(Sprite::Load(asset)).sortingOrder = order;
    return go;
}

TextRenderer& Label(Scene& scene, const std::string& text, std::shared_ptr<Font> font, float size,
                    glm::vec3 pos, Color color = Color::White())
{
    auto& go = scene.CreateObject("Text");
    go.transform().localPosition = pos;
    auto& t = go.AddComponent<TextRenderer>();
    t.SetText(text);
    t.style().font = std::move(font);
    t.style().size = size;
    t.style().color = color;
    t.style().align = TextAlign::Center;
    t.style().verticalAlign = VerticalAlign::Middle;
    // Sprites in this scene use orders up to 5, so texts draw over them, even the zone's label
    // over a crate dropped on it.
    t.sortingOrder = 10;
    return t;
}

} // namespace

void BuildDemoSpritesScene(Scene& scene)
{
    auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.transform().localPosition = {0, 0, -10};
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = Color::Hex(0x1d2633);

    auto& title = Label(scene, "GRIDLOCK", Font::Display(), 0.8f, {0, 4.3f, 0}, Color::Hex(0xffcc33));
    title.style().material.outlineWidth = 0.06f;
    title.style().material.outlineColor = Color::Hex(0x7a4a00);
    title.style().material.shadowOffset = {0.03f, -0.07f};
    title.style().material.shadowColor = Color(0, 0, 0, 0.45f);
    Label(scene, "platform sample", Font::Rounded(), 0.3f, {0, 3.7f, 0}, Color::Hex(0xb8c4d4));

    // A pulsing star: scale there and back forever.
    auto& star = SpriteObject(scene, "Star", "Demo/star.svg", {0, 2.95f, 0}, 0.45f, 5);
    Tween::Scale(star, {0.6f, 0.6f, 1}, 0.6f)
        .SetEase(EaseType::easeInOutSine)
        .SetLoops(-1, LoopType::PingPong);

    // A strip of the board: 6 x 3 cells, the red car on the top row, a truck standing on column 4.
    auto& board = scene.CreateObject("Board");
    board.transform().localPosition = {0, 1.3f, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col)
        {
            auto& tile = board.CreateChild("Tile");
            // Centres the strip on the board's origin: columns 0 to 5 land at x -1.75 to 1.75, and
            // rows 0 to 2 at y 0.7, 0 and -0.7, so row 0 is the top one.
            tile.transform().localPosition = {(col - 2.5f) * kCell, (1 - row) * kCell, 0};
            tile.transform().localScale = {kCell, kCell, 1};
            tile.AddComponent<SpriteRenderer>(Sprite::Load("Demo/tile.svg")).sortingOrder = 0;
        }
    auto& car = board.CreateChild("Player");
    // x is -1.4, the border between column 0 at -1.75 and column 1 at -1.05, so the car covers
    // both.
    car.transform().localPosition = {-2 * kCell, kCell, -1};
    car.transform().localScale = {0.875f, 0.875f, 1};
    car.AddComponent<SpriteRenderer>(Sprite::Load("Demo/car.svg")).sortingOrder = 2;
    auto& truck = board.CreateChild("Truck");
    truck.transform().localPosition = {1.5f * kCell, 0, -1};
    truck.transform().localScale = {0.875f, 0.875f, 1};
    truck.AddComponent<SpriteRenderer>(Sprite::Load("Demo/truck.svg")).sortingOrder = 2;

    // The three interface faces and the CJK fallback.
    Label(scene, "League Spartan Bold: display", Font::Display(), 0.34f, {0, -0.35f, 0});
    Label(scene, "Roboto Condensed: body text and lists", Font::Condensed(), 0.3f, {0, -0.95f, 0});
    Label(scene, "Comfortaa: rounded labels", Font::Rounded(), 0.3f, {0, -1.55f, 0});
    Label(scene, "中文：把绿色箱子拖到目标上", Font::Condensed(), 0.3f, {0, -2.15f, 0}, Color::Hex(0xffd9a0));

    // The drop target (a trigger) and the crate that can be dragged onto it.
    auto& zone = SpriteObject(scene, "Target", "Demo/tile.svg", {1.4f, -3.45f, 0}, 1.2f, 1);
    zone.GetComponent<SpriteRenderer>()->color = Color(1, 1, 1, 0.25f);
    auto& zoneCollider = zone.AddComponent<BoxCollider2D>(glm::vec2(0.6f, 0.6f));
    zoneCollider.isTrigger = true;
    auto& zoneBehaviour = zone.AddComponent<DemoTargetZone>();
    zoneBehaviour.label =
        &Label(scene, "drop here", Font::Rounded(), 0.24f, {1.4f, -3.45f, 0}, Color::Hex(0xdde6f0));
    // The label blinks until the crate arrives, then holds steady.
    auto blinkClip = std::make_shared<AnimationClip>("Blink", 1.2f, true);
    // The first and last keys are equal, so the loop closes without a jump.
    blinkClip->Key("", AnimProperty::Opacity, {{0, 1}, {0.6f, 0.35f}, {1.2f, 1}});
    auto steadyClip = std::make_shared<AnimationClip>("Steady", 0.2f);
    // One key at full opacity lifts the label from whatever value the blink had reached.
    steadyClip->Key("", AnimProperty::Opacity, {{0, 1}});
    auto blinkController = std::make_shared<AnimatorController>();
    blinkController->AddState("Blink", blinkClip).AddState("Steady", steadyClip);
    blinkController->AddTransition("", "Reached", "Steady");
    zoneBehaviour.blink = &zoneBehaviour.label->gameObject().AddComponent<Animator>(blinkController);

    auto& crate = SpriteObject(scene, "Crate", "Demo/box.svg", {-1.4f, -3.45f, -1}, 0.7f, 3);
    // Without this layer the dragger's query misses the crate and the zone ignores it.
    crate.SetLayer(kDraggableLayer);
    crate.AddComponent<BoxCollider2D>(glm::vec2(1.2f, 1.2f));

    Label(scene, "drag the green crate onto the target", Font::Condensed(), 0.26f, {0, -4.55f, 0},
          Color::Hex(0x8fa0b4));

    scene.CreateObject("Dragger").AddComponent<DemoDragger>();
}

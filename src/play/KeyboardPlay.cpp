/*
 * Turns key presses into calls on the game controller and keeps an outline on the chosen vehicle.
 * Update hands the presses to Handle in order; Tab goes to Cycle, and an arrow goes to Arrow,
 * which slides the chosen vehicle or lets Across choose another. Both choosers end in Focus, the
 * one place that writes m_Focus, so a run of key slides is closed when the choice changes.
 * LateUpdate reads that choice and places a single outline sprite, created on first need.
 */
#include "play/KeyboardPlay.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "play/Block.h"
#include "play/Board.h"
#include "play/GameController.h"
#include "play/VehicleTemplate.h"
#include "ui/UIController.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
using engine::KeyCode;
using engine::ModCtrl;
using engine::ModShift;

constexpr float PIXELS_PER_UNIT = 100.0f;
// The outline stands this far outside the vehicle's cells, in world units.
constexpr float MARGIN = 0.05f;

// A rounded frame: a dark band outside a bright one, so it reads on light and dark skins alike.
std::shared_ptr<engine::Sprite> Frame(int length)
{
    // At a step of 0.83 a length-2 frame is (1.66 + 0.1) * 100 = 176 pixels wide and 93 high.
    const float w = (float(length) * Board::step + 2.0f * MARGIN) * PIXELS_PER_UNIT;
    const float h = (Board::step + 2.0f * MARGIN) * PIXELS_PER_UNIT;
    const std::string W = std::to_string(w);
    const std::string H = std::to_string(h);
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + W + "' height='" + H +
                      "' viewBox='0 0 " + W + " " + H + "'>";
    // A stroke is centred on its rectangle's edge: this one covers pixels 0 to 6 and the next 5.5
    // to 10.5, so the bands overlap with no gap between them.
    svg += "<rect x='3' y='3' width='" + std::to_string(w - 6) + "' height='" + std::to_string(h - 6) +
           "' rx='14' fill='none' stroke='#1b1b1b' stroke-width='6'/>";
    svg += "<rect x='8' y='8' width='" + std::to_string(w - 16) + "' height='" + std::to_string(h - 16) +
           "' rx='10' fill='none' stroke='#ffffff' stroke-width='5' stroke-dasharray='18 7'/>";
    svg += "</svg>";
    return engine::Sprite::FromMemory(std::move(svg), true, "KeyFocus" + std::to_string(length),
                                      PIXELS_PER_UNIT);
}

bool Usable(const Block* block)
{
    return block && block->gameObject().activeSelf();
}
} // namespace

void KeyboardPlay::Update()
{
    for (const engine::KeyPress& press : engine::Input::keyPresses())
        Handle(press);
}

void KeyboardPlay::Handle(const engine::KeyPress& press)
{
    if (!game)
        return;
    if (press.Is(KeyCode::Z, ModCtrl))
        game->Undo();
    else if (press.Is(KeyCode::Z, ModCtrl | ModShift) || press.Is(KeyCode::Y, ModCtrl))
        game->Redo();
    else if (press.Is(KeyCode::R))
        game->RestartLevel();
    else if (press.Is(KeyCode::Tab))
        Cycle(1);
    else if (press.Is(KeyCode::Tab, ModShift))
        Cycle(-1);
    else if (press.Is(KeyCode::Left))
        Arrow(-1, 0);
    else if (press.Is(KeyCode::Right))
        Arrow(1, 0);
    else if (press.Is(KeyCode::Up))
        Arrow(0, 1);
    else if (press.Is(KeyCode::Down))
        Arrow(0, -1);
    else if (press.Is(KeyCode::Enter) || press.Is(KeyCode::Space))
        game->DriveOut();
    else if (press.Is(KeyCode::Escape))
        BackPressed.Raise();
    else if (press.Is(KeyCode::H) || press.Is(KeyCode::S) || press.Is(KeyCode::X))
    {
        UIController* boosts = ui ? ui : UIController::instance();
        if (!boosts)
            return;
        // The boost's own button, so the keys obey exactly what a finger on it would.
        engine::Button* button = press.key == KeyCode::H   ? boosts->m_HighlightButton
                                 : press.key == KeyCode::S ? boosts->hintButton
                                                           : boosts->m_RemoveButton;
        if (button)
            button->Click();
    }
}

void KeyboardPlay::Focus(Block* block)
{
    // KeyMove extends the last step while the same vehicle keeps sliding. Without ending the run
    // here, leaving a vehicle and coming back to it would still add to its old step. Choosing the
    // same vehicle again leaves the run open.
    if (block != m_Focus.get() && game)
        game->EndKeyMove();
    m_Focus = block;
}

void KeyboardPlay::Cycle(int step)
{
    if (!game || !game->board || game->board->blocks.empty())
        return;
    const auto& blocks = game->board->blocks;
    const int n = int(blocks.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (blocks[std::size_t(i)] == m_Focus.get())
            at = i;
    // With nothing found in the list, a forward step starts at index 0 and a backward one at the
    // last: from 0, one step back wraps to n - 1.
    if (at < 0)
        at = step > 0 ? -1 : 0;
    for (int k = 1; k <= n; ++k)
    {
        // The remainder of a negative number is negative, so n is added before the second one:
        // with n = 5, at = 0 and step = -1 it goes -1, then 4. As k reaches n, a sole usable
        // vehicle that is already chosen is simply chosen again.
        Block* next = blocks[std::size_t(((at + step * k) % n + n) % n)];
        if (Usable(next))
        {
            Focus(next);
            return;
        }
    }
}

void KeyboardPlay::Arrow(int dx, int dy)
{
    if (!game || !game->board || !game->board->gameObject().activeSelf())
        return;
    Block* block = m_Focus.get();
    // A chosen vehicle that has gone inactive counts as no choice, so this arrow only picks and
    // slides nothing. Cycle goes on from its place if it is still in the list.
    if (!Usable(block))
    {
        Cycle(1); // the list begins with the player's car
        return;
    }
    // True when arrow and vehicle share an axis; Up with a vertical vehicle compares false with
    // false.
    if (block->isHorizontal == (dx != 0))
    {
        const Directions direction = dx > 0   ? Directions::RIGHT
                                     : dx < 0 ? Directions::LEFT
                                     : dy > 0 ? Directions::UP
                                              : Directions::DOWN;
        game->KeySlide(*block, direction);
        return;
    }
    Across(dx, dy);
}

// Relies on Arrow having checked the board and the focus. With no vehicle on that side the choice
// stays as it was.
void KeyboardPlay::Across(int dx, int dy)
{
    // The nearest vehicle on that side, counting distance across the way twice as heavy, so the
    // choice goes to what lies straight ahead before what lies off to one side.
    const glm::vec3 from = m_Focus->transform().localPosition;
    Block* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Block* other : game->board->blocks)
    {
        if (!Usable(other) || other == m_Focus.get())
            continue;
        const glm::vec3 d = other->transform().localPosition - from;
        const float ahead = d.x * float(dx) + d.y * float(dy);
        // Drops vehicles behind or level with the chosen one; the small margin absorbs rounding in
        // the positions.
        if (ahead <= 0.01f)
            continue;
        // For Right, an offset of (1.66, 0.83) gives ahead 1.66, aside 0.83 and score 3.32, so it
        // loses to a vehicle straight ahead at 2.49.
        const float aside = std::abs(d.x * float(dy) - d.y * float(dx));
        const float score = ahead + 2.0f * aside;
        if (score < bestScore)
        {
            bestScore = score;
            best = other;
        }
    }
    if (best)
        Focus(best);
}

engine::SpriteRenderer& KeyboardPlay::Outline()
{
    if (!m_Outline)
    {
        // As a child of the board, the outline can take a vehicle's board-relative position
        // unchanged.
        engine::GameObject& object = game->board->gameObject().CreateChild("KeyFocus");
        m_Outline = &object.AddComponent<engine::SpriteRenderer>(nullptr);
        m_Outline->sortingOrder = PlayOrder::FOCUS;
    }
    return *m_Outline;
}

void KeyboardPlay::LateUpdate()
{
    if (!game || !game->board)
        return;
    Block* block = m_Focus.get();
    const bool shown = Usable(block) && game->board->gameObject().activeInHierarchy();
    // Avoids creating an outline only to hide it.
    if (!shown && !m_Outline)
        return;
    engine::SpriteRenderer& outline = Outline();
    outline.gameObject().SetActive(shown);
    if (!shown)
        return;
    // Lengths other than 3 use the length-2 frame, which keeps the index below within 0 and 1.
    const int length = block->length == 3 ? 3 : 2;
    std::shared_ptr<engine::Sprite>& frame = m_Frames[std::size_t(length - 2)];
    if (!frame)
        frame = Frame(length);
    outline.sprite = frame;
    engine::Transform& t = outline.transform();
    // Copied on each call, so the outline follows a vehicle while it glides.
    const glm::vec3 at = block->transform().localPosition;
    t.localPosition = {at.x, at.y, at.z - 0.1f};
    // Frames are drawn lying down, so a vertical vehicle needs a quarter turn.
    t.localRotation = block->isHorizontal ? 0.0f : 90.0f;
}

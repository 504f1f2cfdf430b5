/*
 * Holds a vehicle's grid fields and moves them by one cell. The constructors here and Initialize
 * set them through Initialize2; Initialize also touches the scene object, so it needs a block
 * attached to one.
 */
#include "play/Block.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "solver/GridRules.h"

Block::Block(int id, int row, int column, int length, char direction)
    : Block(id, row, column, length, direction == 'h', id == 1)
{
}

Block::Block(int id_, int row_, int column_, int length_, bool direction, bool player_)
{
    Initialize2(id_, row_, column_, length_, direction, player_);
}

Block::Block(const Block& block) : engine::Behaviour()
{
    // The base starts fresh and m_BlockFXController stays null, so the copy does not share the
    // original's object.
    Initialize2(block.id, block.row, block.column, block.length, block.isHorizontal, block.player);
}

void Block::Initialize(int id_, int row_, int column_, int length_, bool direction, bool player_,
                       std::shared_ptr<engine::Sprite> view)
{
    Initialize2(id_, row_, column_, length_, direction, player_);
    if (player)
        gameObject().SetName("Player");
    else if (view)
    {
        if (auto* body = gameObject().GetComponent<engine::SpriteRenderer>())
            body->sprite = std::move(view);
    }
}

void Block::Initialize2(int id_, int row_, int column_, int length_, bool direction, bool player_)
{
    id = id_;
    row = row_;
    column = column_;
    length = length_;
    isHorizontal = direction;
    player = player_;
}

void Block::move(Directions direction)
{
    // MoveOneCell returns null when the move was made, otherwise a word for the log. The grid's
    // cells are not updated here; Board::MoveBlock clears and rewrites them around this call.
    if (const char* refused = GridRules::MoveOneCell(*this, direction))
        engine::Log::Error(std::string("Block cannot move ") + refused + " " + std::to_string(id));
}

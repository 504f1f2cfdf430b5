#pragma once
// One vehicle of the board: its place on the grid and, when it lives in the scene, the object
// that shows it. The model-only layout uses Block as a plain record, never attached to an object.

#include "common/Globals.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine
{
class Sprite;
}
class BlockFXController;

class Block : public engine::Behaviour
{
public:
    // 1-based position of the vehicle's entry in the board string; the value written into cells.
    int id = 0;
    // Horizontal: its row. Vertical: the row of its BOTTOM cell.
    int row = 0;
    // Horizontal: its leftmost column. Vertical: its column.
    int column = 0;
    int length = 2;
    bool isHorizontal = false;
    bool player = false;
    BlockFXController* m_BlockFXController = nullptr;

    Block() = default;
    // Horizontal when direction is 'h'; the player's car when id is 1.
    Block(int id, int row, int column, int length, char direction);
    Block(int id, int row, int column, int length, bool direction, bool player);
    // A copy of the six grid fields (no object, no effect controller).
    Block(const Block& block);
    Block& operator=(const Block&) = delete;

    // Sets the six fields; the player's car's object is named "Player", any other vehicle shows `view`.
    void Initialize(int id, int row, int column, int length, bool direction, bool player,
                    std::shared_ptr<engine::Sprite> view);
    // Sets the six fields only.
    void Initialize2(int id, int row, int column, int length, bool direction, bool player);

    // One cell along the axis; a move off the board is refused and logged.
    void move(Directions direction);
};

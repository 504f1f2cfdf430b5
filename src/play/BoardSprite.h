#pragma once
// Holds the picture of the board's grid; it has no behaviour of its own.

#include "engine/core/Component.h"

#include <memory>

namespace engine
{
class Sprite;
}

class BoardSprite : public engine::Behaviour
{
public:
    std::shared_ptr<engine::Sprite> myBoard;
};

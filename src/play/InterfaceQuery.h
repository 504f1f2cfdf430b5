#pragma once
// What the user interface has under a screen point: the layer of every element found.

#include <vector>

#include <glm/vec2.hpp>

namespace InterfaceQuery
{
std::vector<int> LayersAt(glm::vec2 screenPoint);
}

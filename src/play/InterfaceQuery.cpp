#include "play/InterfaceQuery.h"

namespace InterfaceQuery
{
std::vector<int> LayersAt(glm::vec2)
{
    return {};
}
} // namespace InterfaceQuery

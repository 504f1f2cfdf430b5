/*
 * Two of the calls do nothing; the level-select flag is one process-wide value, false until set.
 */
#include "play/LaterSystems.h"

namespace
{
bool g_startFromLevelSelect = false;
} // namespace

namespace LaterSystems
{
void UpdateHUDValues(bool) {}
void EnableReviewRequest() {}

bool StartFromLevelSelect()
{
    return g_startFromLevelSelect;
}

void SetStartFromLevelSelect(bool value)
{
    g_startFromLevelSelect = value;
}
} // namespace LaterSystems

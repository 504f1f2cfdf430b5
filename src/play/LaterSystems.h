#pragma once
// The operations the game controller calls in subsystems that are built after it: the HUD, the
// review prompts and the paged level select. Each is reached through its named operation; until
// the subsystem exists, these do the least that keeps a level playable (nothing is shown).

#include "common/Globals.h"

#include <string>

namespace LaterSystems
{
// UIController
void UpdateHUDValues(bool animate);
// EngagementController
void EnableReviewRequest();
// ScrollviewController: play was started from the level-select pages.
bool StartFromLevelSelect();
void SetStartFromLevelSelect(bool value);
} // namespace LaterSystems

#pragma once
// The operations the game controller calls in subsystems that are built after it: the progress
// store, the audio controller, the HUD, the review prompts and the paged level select. Each is
// reached through its named operation; until the subsystem exists, these do the least that
// keeps a level playable (nothing is heard or shown).

#include "common/Globals.h"

#include <string>

class AudioController;

namespace LaterSystems
{
// AudioController (a null controller plays nothing)
void PlayBGMByName(AudioController* audio, const std::string& name);
void PlaySFXByName(AudioController* audio, const std::string& name);
void PlaySFXByNameOneShot(AudioController* audio, const std::string& name);

// UIController
void UpdateHUDValues(bool animate);
// EngagementController
void EnableReviewRequest();
// ScrollviewController: play was started from the level-select pages.
bool StartFromLevelSelect();
void SetStartFromLevelSelect(bool value);
} // namespace LaterSystems

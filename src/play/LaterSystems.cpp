#include "play/LaterSystems.h"

namespace
{
bool g_startFromLevelSelect = false;
} // namespace

namespace LaterSystems
{
void PlayBGMByName(AudioController*, const std::string&) {}
void PlaySFXByName(AudioController*, const std::string&) {}
void PlaySFXByNameOneShot(AudioController*, const std::string&) {}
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

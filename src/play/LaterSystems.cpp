#include "play/LaterSystems.h"

namespace LaterSystems
{
void PlayBGMByName(AudioController*, const std::string&) {}
void PlaySFXByName(AudioController*, const std::string&) {}
void PlaySFXByNameOneShot(AudioController*, const std::string&) {}
} // namespace LaterSystems

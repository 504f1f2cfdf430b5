#pragma once
// The audio controller's operations that the game controller and the exit trigger call, until
// the audio controller itself exists: each is reached through its named operation and plays
// nothing for now.

#include "common/Globals.h"

#include <string>

class AudioController;

namespace LaterSystems
{
// AudioController (a null controller plays nothing)
void PlayBGMByName(AudioController* audio, const std::string& name);
void PlaySFXByName(AudioController* audio, const std::string& name);
void PlaySFXByNameOneShot(AudioController* audio, const std::string& name);
} // namespace LaterSystems

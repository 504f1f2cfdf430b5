#pragma once
// The audio controller of a scene: the mixer, a music source and an effect source, and every
// clip the game plays by name.

#include <string>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
}
class AudioController;

namespace SceneAudio
{
// Music clips and whether each loops.
const std::vector<std::pair<std::string, bool>>& MusicClips();
// Effect clips (they always play once).
const std::vector<std::string>& EffectClips();

// Clip names as the scenes hand them to the controllers.
inline constexpr const char* kGameMusic = "game";
inline constexpr const char* kWinMusic = "win_music";
inline constexpr const char* kWinEffect = "win";
inline constexpr const char* kExitEffect = "exit";

// An "AudioController" object beneath `parent` with its sources and clips.
AudioController& AddAudioController(engine::GameObject& parent);
} // namespace SceneAudio

#pragma once
// Lets any scene object play a named effect: a button or an animation step calls
// PlayAudioClip(), which plays `m_SFXName` over whatever sounds.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class AudioController;

class PlayAudio : public engine::Behaviour
{
public:
    std::string m_SFXName;
    engine::Ref<AudioController> m_AudioController;

    // Takes the audio controller of the scene object "Controllers" (on it or beneath it), or
    // else the scene's audio controller.
    void Start() override;
    // Nothing without an audio controller.
    void PlayAudioClip();
};

/*
 * Plays through the controller that Start looks up once; a call made before Start does nothing
 * unless the field was already set.
 */
#include "audio/PlayAudio.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void PlayAudio::Start()
{
    if (const engine::GameObject* controllers = gameObject().scene().Find("Controllers"))
        m_AudioController = controllers->GetComponentInChildren<AudioController>();
    if (!m_AudioController)
        m_AudioController = AudioController::instance();
}

void PlayAudio::PlayAudioClip()
{
    if (AudioController* audio = m_AudioController.get())
        audio->PlaySFXByNameOneShot(m_SFXName);
}

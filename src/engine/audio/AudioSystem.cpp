/*
 * Keeps the list of sources that have voices and the one output they share. Sources enter and
 * leave the list themselves through Register and Unregister, and PostLateUpdate advances the
 * listed ones by the unscaled frame time. The device is created on demand by device(); Close and
 * SetDevice stop the listed sources before letting the old device go, so its handles are not
 * carried over to the next one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine
{
namespace
{
bool g_dummyDriver = false;
}

AudioSystem& AudioSystem::Get()
{
    static AudioSystem instance;
    return instance;
}

AudioSystem::AudioSystem()
{
    Runtime::Get().AddSystem(this);
}

AudioSystem::~AudioSystem()
{
    m_sources.clear();
    m_device.reset();
}

void AudioSystem::UseDummyDriver(bool dummy)
{
    g_dummyDriver = dummy;
}

void AudioSystem::LoadMixerAside()
{
    MixerLibrary::StartLoading();
}

AudioDevice& AudioSystem::device()
{
    if (!m_device)
    {
        // Waits for the mixer library if it is still loading. Without it the silent device is set
        // here, which skips both open attempts below.
        if (!MixerLibrary::Get())
        {
            Log::Warning("audio: playing silently (" + MixerLibrary::error() + ")");
            m_device = CreateSilentDevice();
        }
        if (!m_device && !g_dummyDriver)
            m_device = OpenMixerDevice("");
        if (!m_device)
            m_device = OpenMixerDevice("dummy");
        if (!m_device)
        {
            Log::Warning("audio: playing silently (no audio output could be opened)");
            m_device = CreateSilentDevice();
        }
        Log::Info("audio: output is " + m_device->description());
    }
    return *m_device;
}

void AudioSystem::Close()
{
    // Stop unregisters the source and so edits m_sources, hence the loop over a copy.
    for (AudioSource* s : std::vector<AudioSource*>(m_sources))
        s->Stop();
    m_device.reset();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device)
{
    for (AudioSource* s : std::vector<AudioSource*>(m_sources))
        s->Stop();
    m_device = std::move(device);
}

void AudioSystem::Register(AudioSource* source)
{
    if (std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source)
{
    auto it = std::find(m_sources.begin(), m_sources.end(), source);
    if (it == m_sources.end())
        return;
    // A source whose last voice finishes unregisters in the middle of PostLateUpdate's walk;
    // nulling its slot keeps the indexes steady, so its neighbour is not skipped.
    if (m_iterating)
        *it = nullptr;
    else
        m_sources.erase(it);
}

void AudioSystem::PostLateUpdate()
{
    m_iterating = true;
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        if (AudioSource* s = m_sources[i])
            s->Advance(Time::unscaledDeltaTime);
    m_iterating = false;
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), nullptr), m_sources.end());
}
} // namespace engine

/*
 * Turns decibel levels into linear gains and keeps the groups and the named parameters that set
 * them. SetFloat finds a parameter's group and stores a clamped level there; EffectiveGain later
 * multiplies the gains from that group up to the root. Nothing is cached, so a changed level
 * counts at the next EffectiveGain call.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
float DecibelsToGain(float db)
{
    // Written as a negation so that NaN also gives silence.
    if (!(db > kSilenceDb))
        return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float GainToDecibels(float gain)
{
    // Zero, negative and NaN gains stop here, before the logarithm; 10^-4 is exactly -80 dB.
    if (!(gain > 1e-4f))
        return kSilenceDb;
    return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

void AudioMixerGroup::SetVolumeDb(float db)
{
    // std::clamp would let NaN through, so the old level is kept instead.
    if (std::isnan(db))
        return;
    m_volumeDb = std::clamp(db, kSilenceDb, kMaxDb);
}

float AudioMixerGroup::EffectiveGain() const
{
    float gain = DecibelsToGain(m_volumeDb);
    // Two levels of -6 dB give about 0.5 * 0.5 = 0.25. The walk ends early once the gain is 0.
    for (const AudioMixerGroup* g = parent(); g && gain > 0.0f; g = g->parent())
        gain *= DecibelsToGain(g->volumeDb());
    return gain;
}

AudioMixer::AudioMixer()
{
    // The root must stay first: master() and AddGroup take it from the front.
    m_groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault()
{
    auto mixer = std::make_shared<AudioMixer>();
    mixer->Expose("MasterVolume", mixer->master());
    mixer->Expose("BGMVolume", mixer->AddGroup("BGM"));
    mixer->Expose("SFXVolume", mixer->AddGroup("SFX"));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent)
{
    if (auto existing = FindGroup(name))
        return existing;
    // A parent that is null or not in this mixer leaves the new group under the root.
    std::shared_ptr<AudioMixerGroup> parentPtr = m_groups.front();
    for (const auto& g : m_groups)
        if (g.get() == parent)
            parentPtr = g;
    auto group = std::make_shared<AudioMixerGroup>(name, parentPtr);
    m_groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const
{
    for (const auto& g : m_groups)
        if (g->name() == name)
            return g;
    return nullptr;
}

void AudioMixer::Expose(std::string parameter, std::shared_ptr<AudioMixerGroup> group)
{
    // A repeated name is pointed at the new group, so names stay unique.
    for (auto& e : m_exposed)
        if (e.name == parameter)
        {
            e.group = std::move(group);
            return;
        }
    m_exposed.push_back({std::move(parameter), std::move(group)});
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const
{
    for (const auto& e : m_exposed)
        if (e.name == parameter)
            return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db)
{
    const Exposed* e = FindExposed(parameter);
    if (!e || !e->group || std::isnan(db))
        return false;
    e->group->SetVolumeDb(db);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const
{
    const Exposed* e = FindExposed(parameter);
    if (!e || !e->group)
        return false;
    // Reads the stored level, so after setting 30 this gives 20; on failure `db` is left
    // untouched.
    db = e->group->volumeDb();
    return true;
}
} // namespace engine

#pragma once
// A mixer: a tree of groups, each with a level in decibels, and named parameters exposed to
// code that set a group's level. A source routed to a group is heard at the product of the
// gains of that group and every group above it.
//
// Decibels map to linear gain as 10^(dB / 20): 0 dB is full level, -6 dB about half, and
// -80 dB (the floor) is silence. Levels are kept within [-80, +20] dB.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
constexpr float kSilenceDb = -80.0f;
constexpr float kMaxDb = 20.0f;

// Linear gain of a level in decibels; exactly 0 at or below -80 dB.
float DecibelsToGain(float db);
// Level in decibels of a linear gain; -80 dB for gains at or below 10^-4.
float GainToDecibels(float gain);

class AudioMixerGroup
{
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : m_name(std::move(name)), m_parent(std::move(parent))
    {
    }

    const std::string& name() const { return m_name; }
    AudioMixerGroup* parent() const { return m_parent.get(); }

    float volumeDb() const { return m_volumeDb; }
    void SetVolumeDb(float db);
    // Gain of this group times the gains of all groups above it.
    float EffectiveGain() const;

private:
    std::string m_name;
    std::shared_ptr<AudioMixerGroup> m_parent;
    float m_volumeDb = 0.0f;
};

class AudioMixer
{
public:
    // A mixer with a "Master" group above "BGM" and "SFX", exposing "MasterVolume",
    // "BGMVolume" and "SFXVolume".
    static std::shared_ptr<AudioMixer> CreateDefault();

    // A group named `name` below `parent` (the root group "Master" when null); an existing name
    // is returned as it is.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    std::shared_ptr<AudioMixerGroup> master() const { return m_groups.front(); }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return m_groups; }

    // Makes `parameter` set the level of `group`.
    void Expose(std::string parameter, std::shared_ptr<AudioMixerGroup> group);

    // Sets an exposed parameter in decibels; false (nothing changes) for an unknown name or a
    // value that is not a number.
    bool SetFloat(std::string_view parameter, float db);
    // Reads an exposed parameter; false for an unknown name.
    bool GetFloat(std::string_view parameter, float& db) const;

    AudioMixer();

private:
    struct Exposed
    {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Exposed* FindExposed(std::string_view parameter) const;

    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
    std::vector<Exposed> m_exposed;
};
} // namespace engine

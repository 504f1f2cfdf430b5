#pragma once
// A sound decoded into the output device's format, ready to be played any number of times at
// once. WAV and OGG files are read through SDL2_mixer.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine
{
class AudioClip
{
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip by resource path ("Audio/main.wav"); tries .wav then .ogg when the name has no
    // extension. Null, with one logged error, when it is missing or unreadable.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file);
    // A clip from the bytes of a WAV or OGG file.
    static std::shared_ptr<AudioClip> FromMemory(const std::string& bytes, std::string name);

    const std::string& name() const { return m_name; }
    // Length in seconds.
    float length() const { return m_length; }
    // The decoded sound; null when no output device could be opened (the clip still knows its
    // length, so playback is timed the same way).
    Mix_Chunk* chunk() const { return m_chunk; }

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0.0f;
    Mix_Chunk* m_chunk = nullptr;
};
} // namespace engine

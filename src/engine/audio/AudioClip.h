#pragma once
// A sound decoded into the output device's format, ready to be played any number of times at
// once. WAV and OGG files are read through SDL2_mixer. A WAV file is checked and timed when it
// is loaded but decoded only when it is first played: a game loads every piece of music at start
// and plays one at a time, and a decoded minute of music is ten times its file. A PCM WAV clip
// longer than a few seconds (music) is never decoded whole: the output streams it from its file
// (or from the bytes it was made from) while it plays, so neither sits in memory.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine
{
struct StreamSource;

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
    static std::shared_ptr<AudioClip> FromMemory(std::string bytes, std::string name);

    const std::string& name() const { return m_name; }
    // Length in seconds.
    float length() const { return m_length; }
    // The decoded sound, decoded at the first call; null for a streamed clip, when no output
    // device could be opened (the clip still knows its length, so playback is timed the same
    // way) or when the sound could not be decoded (one logged error).
    Mix_Chunk* chunk() const;
    // Where a streamed clip is read from while it plays; null for a decoded clip.
    const StreamSource* stream() const { return m_stream.get(); }

    // Clips longer than this many seconds are streamed.
    static constexpr int kStreamedAfterSeconds = 3;

private:
    AudioClip() = default;
    std::string m_name;
    float m_length = 0.0f;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable std::string m_undecoded; // the file's bytes until the first play decodes them
    std::shared_ptr<const StreamSource> m_stream;
};
} // namespace engine

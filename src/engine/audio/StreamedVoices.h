#pragma once
// Long PCM WAV clips (music) are not decoded whole: each voice reads its clip from the file (or
// from the bytes a clip was made from) a few kilobytes at a time while it plays, converts them
// to the output's format and adds them into the output buffer at the voice's gain. The output
// calls Mix() once per buffer from its own thread; everything else is called from the game's
// thread, and the two meet under one lock.
//
// A voice adds its sound the way the mixer adds a decoded chunk (SDL_MixAudioFormat at the
// mixer's integer volume), so a streamed clip sounds the same, sample for sample, as the same
// clip decoded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine
{
// Where the sound of a PCM WAV file sits and how it is stored.
struct WavLayout
{
    std::uint16_t format = 0; // an SDL audio format (little-endian samples)
    int channels = 0;
    int frequency = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0; // whole frames only

    int frameBytes() const;
    float seconds() const;
};

// Reads the layout of a PCM WAV (8, 16 or 32-bit integer or 32-bit float samples, one or two
// channels) from `rw`, whose position is left anywhere; nothing for any other file.
std::optional<WavLayout> ReadWavLayout(SDL_RWops* rw);

// What a streamed clip is read from: its file, or the bytes it was made from.
struct StreamSource
{
    std::string name;
    std::filesystem::path file;
    std::shared_ptr<const std::string> bytes;
    WavLayout layout;

    // A fresh reader over the source; null (SDL_GetError says why) when it cannot be opened.
    SDL_RWops* Open() const;
};

class StreamedVoices
{
public:
    // Handles of streamed voices start here, far above the mixer's channel numbers.
    static constexpr int kFirstHandle = 1 << 20;

    // Voices converted to the output format `format` (an SDL audio format) at `frequency` Hz
    // with `channels` channels.
    StreamedVoices(int frequency, std::uint16_t format, int channels);
    ~StreamedVoices();
    StreamedVoices(const StreamedVoices&) = delete;
    StreamedVoices& operator=(const StreamedVoices&) = delete;

    // Starts `source` from its beginning at full gain; -1, with one logged error, when the
    // source cannot be opened or is no longer the sound it was when the clip was loaded.
    int Start(const StreamSource& source, bool loop);
    static bool Owns(int handle) { return handle >= kFirstHandle; }
    void Stop(int handle);
    void Pause(int handle);
    void Resume(int handle);
    void SetGain(int handle, float gain);
    // Voices that have not ended (paused ones included).
    int active() const;

    // Adds every sounding voice into `out`, `bytes` bytes in the output format.
    void Mix(std::uint8_t* out, int bytes);

private:
    struct Voice;
    // Removes the voices that have ended; their files are closed by the caller, unlocked.
    void TakeEnded(std::vector<std::unique_ptr<Voice>>& ended);
    static void Fill(Voice& voice, std::uint8_t* out, int bytes, std::uint16_t format);

    int m_frequency;
    std::uint16_t m_format;
    int m_channels;
    int m_next = kFirstHandle;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Voice>> m_voices;
};
} // namespace engine

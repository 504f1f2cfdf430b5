#pragma once
// Small building blocks for the clip generator: a mono sample buffer, a few voices (bell-like
// FM piano, soft pad, bass, noise hits, pitch sweeps), a room reverb and a WAV writer.
// Everything is deterministic: the same build writes the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace synth
{
constexpr int kRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi);

struct Buffer
{
    std::vector<float> samples;
    // When set, anything written past the end wraps to the start, so the clip can loop with
    // every tail carried over the seam.
    bool circular = false;

    explicit Buffer(std::size_t length, bool wrap = false) : samples(length, 0.0f), circular(wrap) {}
    std::size_t size() const { return samples.size(); }
    void Add(std::size_t index, float value);
};

// Voices: each adds one note into `out` starting at sample `at`.
void Piano(Buffer& out, std::size_t at, double hz, double seconds, float level);
void Pad(Buffer& out, std::size_t at, double hz, double seconds, float level);
void Bass(Buffer& out, std::size_t at, double hz, double seconds, float level);
void Bell(Buffer& out, std::size_t at, double hz, double seconds, float level);
// A soft closed hi-hat and a round kick.
void Hat(Buffer& out, std::size_t at, float level, std::uint32_t& seed);
void Kick(Buffer& out, std::size_t at, float level);
// A sine whose pitch moves from hz0 to hz1 (exponentially), with a smooth envelope.
void Sweep(Buffer& out, std::size_t at, double hz0, double hz1, double seconds, float level);
// Band-limited noise whose centre moves from hz0 to hz1: a whoosh.
void NoiseSweep(Buffer& out, std::size_t at, double hz0, double hz1, double seconds, float level,
                std::uint32_t& seed);

// A small room (parallel combs into all-passes), mixed in at `wet`. On a circular buffer the
// reverb runs over the loop twice so the tail of the end is heard at the start.
void Reverb(Buffer& buffer, float wet);
// Scales so the loudest sample is `peak`.
void Normalise(Buffer& buffer, float peak);
// Short fades at both ends (effects only; loops need none).
void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

// 16-bit PCM mono WAV; false when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buffer);
// Reads back a file written by WriteWav (samples as -1..1); empty on failure.
std::vector<float> ReadWav(const std::string& path);
} // namespace synth

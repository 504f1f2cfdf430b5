#pragma once
// A mono 16-bit PCM WAV file built in memory: `frames` samples at `rate`, sample i being
// `sample(i)`.
#include <cstdint>
#include <string>

template <class SampleAt> std::string MonoWav(std::uint32_t frames, int rate, SampleAt sample)
{
    std::string out;
    auto put32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    put32(36 + frames * 2);
    out += "WAVEfmt ";
    put32(16);
    put16(1); // PCM
    put16(1); // one channel
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate * 2));
    put16(2);
    put16(16);
    out += "data";
    put32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample(i))));
    return out;
}

#pragma once
// The seedable uniform random source shared by the game.

#include <cstdint>

namespace engine
{
class Random
{
public:
    // Makes the sequence reproducible; without it the source is seeded from the system.
    static void Seed(std::uint32_t seed);
    // Uniform in [0, 1).
    static float value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max).
    static float Range(float min, float max);
    // Raw 32 random bits.
    static std::uint32_t NextUInt();
};
} // namespace engine

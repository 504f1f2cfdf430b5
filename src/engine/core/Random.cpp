#include "engine/core/Random.h"

#include <limits>
#include <random>

namespace engine
{
namespace
{
std::mt19937& Engine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
} // namespace

void Random::Seed(std::uint32_t seed)
{
    Engine().seed(seed);
}

std::uint32_t Random::NextUInt()
{
    return static_cast<std::uint32_t>(Engine()());
}

float Random::value()
{
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t x;
    do
        x = NextUInt();
    while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(x % span));
}

float Random::Range(float min, float max)
{
    return min + (max - min) * value();
}
} // namespace engine

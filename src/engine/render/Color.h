/*
 * Holds a colour as four floats that are stored and multiplied without clamping, so values outside
 * the range survive until ToByte. The default, opaque white, leaves a colour unchanged under
 * operator*.
 */
#pragma once
// Linear RGBA colour with components in [0, 1], as scenes and tweens use it.
#include <algorithm>
#include <cstdint>

#include <glm/vec4.hpp>

namespace engine
{

struct Color
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as in design tools.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f)
    {
        // Each channel is shifted down and masked to 8 bits: 0x202830 gives r = 32/255, g =
        // 40/255, b = 48/255.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }

    constexpr glm::vec4 vec() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128. Clamping first keeps
    // the result within a byte.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

} // namespace engine

#pragma once
// A curve of keys (time -> value) with cubic Hermite segments between keys. Used by animation
// clips, by the `animationCurve` easing and by effects that bend or scale things along a curve.
#include <limits>
#include <vector>

namespace engine
{

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit time) leaving the key to the left and to the right. An infinite
    // outgoing slope holds the key's value until the next key (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What the curve gives before its first key and after its last key.
enum class WrapMode
{
    Clamp,    // the end key's value
    Loop,     // repeat the keyed range
    PingPong, // repeat it forwards and backwards
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat ends (zero slopes): an S between the two keys.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Keys joined by straight lines (tangents computed from the neighbours).
    static AnimationCurve Polyline(const std::vector<std::pair<float, float>>& points);
    // Keys held until the next key: for on/off switches.
    static AnimationCurve Steps(const std::vector<std::pair<float, float>>& points);

    static constexpr float kStep = std::numeric_limits<float>::infinity();

    void AddKey(Keyframe key); // kept sorted by time
    void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return m_Keys; }
    bool empty() const { return m_Keys.empty(); }
    float startTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().time; }
    float endTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // Value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace engine

/*
 * Evaluates a curve through timed keys by cubic Hermite interpolation. The factories choose
 * tangents that make segments straight, eased or stepped, and the constructor and AddKey keep the
 * keys in time order, which the binary search in Evaluate relies on. A time outside the keys is
 * first mapped back into their span by Wrap.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys))
{
    // Keys with equal times keep their given order, so the last of them supplies the value at that
    // time.
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    // Equal slopes at both ends reduce the cubic to a straight line; two equal times get slope 0
    // instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    // Flat tangents leave only the value terms, so a quarter of the way in time covers 3/16 - 2/64
    // = 0.15625 of the change.
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Polyline(const std::vector<std::pair<float, float>>& points)
{
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i)
    {
        Keyframe k{points[i].first, points[i].second, 0.0f, 0.0f};
        // Both ends of a segment get that segment's slope, which makes it straight. Slopes are
        // taken between neighbours before the constructor sorts, so the points must already be in
        // time order.
        if (i > 0)
        {
            const float dt = points[i].first - points[i - 1].first;
            k.inTangent = dt != 0.0f ? (points[i].second - points[i - 1].second) / dt : 0.0f;
        }
        if (i + 1 < points.size())
        {
            const float dt = points[i + 1].first - points[i].first;
            k.outTangent = dt != 0.0f ? (points[i + 1].second - points[i].second) / dt : 0.0f;
        }
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Steps(const std::vector<std::pair<float, float>>& points)
{
    std::vector<Keyframe> keys;
    for (const auto& [t, v] : points)
        keys.push_back(Keyframe{t, v, kStep, kStep});
    return AnimationCurve(std::move(keys));
}

void AnimationCurve::AddKey(Keyframe key)
{
    // Inserts after keys of equal time, the same tie order as the constructor's stable sort.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_Keys.insert(it, key);
}

namespace
{

float Wrap(float time, float start, float end, WrapMode mode)
{
    // When all keys share one time the span is zero, and fmod by it would give NaN.
    const float len = end - start;
    if (len <= 0.0f)
        return start;
    switch (mode)
    {
    case WrapMode::Clamp:
        return std::clamp(time, start, end);
    case WrapMode::Loop:
    {
        // fmod keeps the sign of its first argument: with keys from 0 to 2, time -0.5 leaves -0.5,
        // which is shifted to 1.5.
        float r = std::fmod(time - start, len);
        if (r < 0.0f)
            r += len;
        return start + r;
    }
    case WrapMode::PingPong:
    {
        // A period is there and back: with keys from 0 to 2, time 3 reflects to 4 - 3 = 1.
        float r = std::fmod(time - start, 2.0f * len);
        if (r < 0.0f)
            r += 2.0f * len;
        return start + (r <= len ? r : 2.0f * len - r);
    }
    }
    return std::clamp(time, start, end);
}

} // namespace

float AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty())
        return 0.0f;
    if (m_Keys.size() == 1)
        return m_Keys.front().value;
    const float start = m_Keys.front().time;
    const float end = m_Keys.back().time;
    // A time exactly on the last key is not wrapped, so a looping curve gives the last key's value
    // there, not the first's.
    if (time < start)
        time = Wrap(time, start, end, preWrapMode);
    else if (time > end)
        time = Wrap(time, start, end, postWrapMode);

    // Finds the first key later than the time, so the segment satisfies a.time <= time < b.time.
    auto hi = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    if (hi == m_Keys.begin())
        return m_Keys.front().value;
    if (hi == m_Keys.end())
        return m_Keys.back().value;
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    const float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    // An infinite tangent on either side holds the earlier value until the next key; in the
    // formula below it would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;

    // The basis works on the fraction s from 0 to 1, so tangents, which are slopes per unit of
    // time, are multiplied by dt.
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace engine

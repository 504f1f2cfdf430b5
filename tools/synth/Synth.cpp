/*
 * Builds clips by adding voices into a shared mono buffer, then shaping the whole buffer and
 * converting it to and from 16-bit WAV. A voice hands Render a function of time, and Render passes
 * each result to Buffer::Add, which sums it with what is already there, so voices may overlap
 * freely. Reverb, Normalise and FadeEnds then work in place on the finished mix. Reverb lengthens
 * a non-circular buffer, so fades and the final peak belong after it. Noise state lives in the
 * caller's seed, which makes the output depend on the order of the calls that share it.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace synth
{
namespace
{
constexpr double kTau = 6.283185307179586;
constexpr double kBrightest = 12000.0; // Hz

// Advances the caller's seed on each call. The seed must not be zero: the shifts would keep it at
// zero and every result would be -1.
float Random(std::uint32_t& seed)
{
    // xorshift: cheap, deterministic white noise in -1..1
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed) / 2147483648.0f - 1.0f;
}

// Attack-decay envelope with a smooth release so no voice ends on a step.
double Envelope(double t, double attack, double decayRate, double length, double release)
{
    if (t < 0.0 || t >= length + release)
        return 0.0;
    // Both branches equal 1 at t == attack, so the rise meets the decay without a step.
    double e =
        t < attack ? 0.5 - 0.5 * std::cos(kTau * 0.5 * t / attack) : std::exp(-(t - attack) * decayRate);
    // The decay keeps running under the release, whose factor falls from 1 at `length` to 0 at
    // `length + release`. With a release of 0.25 s it is 0.5 after 0.125 s.
    if (t > length)
        e *= 0.5 + 0.5 * std::cos(kTau * 0.5 * (t - length) / release);
    return e;
}

std::size_t Samples(double seconds)
{
    // Negative durations become zero first, because converting a negative double to an unsigned
    // type is undefined.
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}
} // namespace

double NoteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Buffer::Add(std::size_t index, float value)
{
    // Past the end, a linear buffer drops the sample and a circular one wraps it: index 250 in 100
    // samples lands on 50. The empty test prevents a modulo by zero.
    if (index < samples.size())
        samples[index] += value;
    else if (circular && !samples.empty())
        samples[index % samples.size()] += value;
}

// Adds `sample(t)` for t from 0 over `seconds` into out from sample `at` on.
template <class F> void Render(Buffer& out, std::size_t at, double seconds, F&& sample)
{
    // `sample` runs exactly once per step, in rising order, even where Add drops the result.
    // Voices that keep a phase, filter state or seed between calls depend on this.
    const std::size_t n = Samples(seconds);
    for (std::size_t i = 0; i < n; ++i)
        out.Add(at + i, static_cast<float>(sample(static_cast<double>(i) / kRate)));
}

void Piano(Buffer& out, std::size_t at, double hz, double seconds, float level)
{
    // Two-operator FM with a decaying index: a warm electric-piano tone.
    const double release = 0.25;
    // The extra release time lets the envelope reach zero; rendering only `seconds` would cut the
    // note off with a click.
    Render(out, at, seconds + release,
           [&](double t)
           {
               // The modulation depth falls from 1.85 towards 0.25, so the note starts bright and
               // mellows. The modulator shares the carrier's frequency, which keeps the overtones
               // harmonic.
               const double index = 1.6 * std::exp(-t * 5.0) + 0.25;
               const double mod = std::sin(kTau * hz * t) * index;
               const double tine = 0.06 * std::sin(kTau * hz * 4.0 * t) * std::exp(-t * 14.0);
               return level * Envelope(t, 0.004, 2.2, seconds, release) *
                      (std::sin(kTau * hz * t + mod) + tine);
           });
}

void Pad(Buffer& out, std::size_t at, double hz, double seconds, float level)
{
    // Three slightly detuned soft tones with a slow swell.
    const double release = 0.8;
    // At 220 Hz the tones lie at 219.34, 220 and 220.88 Hz, and their slow beating gives the
    // movement.
    const std::array<double, 3> detune{0.997, 1.0, 1.004};
    Render(out, at, seconds + release,
           [&](double t)
           {
               // The swell takes 0.6 s whatever the note's length; a shorter note begins its
               // release before reaching full level.
               double env = t < 0.6 ? 0.5 - 0.5 * std::cos(kTau * 0.5 * t / 0.6) : 1.0;
               if (t > seconds)
                   env *= 0.5 + 0.5 * std::cos(kTau * 0.5 * std::min(1.0, (t - seconds) / release));
               double v = 0.0;
               for (double d : detune)
               {
                   const double p = kTau * hz * d * t;
                   v += std::sin(p) + 0.18 * std::sin(2.0 * p) + 0.05 * std::sin(3.0 * p);
               }
               return level * env * v / 3.0;
           });
}

void Bass(Buffer& out, std::size_t at, double hz, double seconds, float level)
{
    const double release = 0.12;
    Render(out, at, seconds + release,
           [&](double t)
           {
               const double p = kTau * hz * t;
               return level * Envelope(t, 0.01, 1.2, seconds, release) *
                      (std::sin(p) + 0.3 * std::sin(2.0 * p));
           });
}

void Bell(Buffer& out, std::size_t at, double hz, double seconds, float level)
{
    // Inharmonic partials decaying at different rates: a small glockenspiel.
    const std::array<double, 4> ratio{1.0, 2.76, 5.40, 8.93};
    const std::array<double, 4> gain{1.0, 0.45, 0.22, 0.1};
    const std::array<double, 4> decay{3.0, 5.0, 8.0, 12.0};
    const double release = 0.1;
    Render(out, at, seconds + release,
           [&](double t)
           {
               double v = 0.0;
               // A 1500 Hz bell keeps its third partial at 8100 Hz and loses the fourth at 13395
               // Hz.
               for (std::size_t k = 0; k < ratio.size(); ++k)
                   if (hz * ratio[k] <
                       kBrightest) // high partials only sound shrill (and fold back past Nyquist)
                       v += gain[k] * std::exp(-t * decay[k]) * std::sin(kTau * hz * ratio[k] * t);
               // The envelope's decay rate is zero because each partial already carries its own
               // decay; it supplies only the attack and release.
               return level * Envelope(t, 0.002, 0.0, seconds, release) * v;
           });
}

void Hat(Buffer& out, std::size_t at, float level, std::uint32_t& seed)
{
    float previous = 0.0f;
    Render(out, at, 0.06,
           [&](double t)
           {
               const float white = Random(seed);
               const float high = white - previous; // first difference: a gentle high-pass
               previous = white;
               // The difference of two values in -1..1 spans -2..2, so it is halved. The
               // envelope's 0.05 + 0.01 s matches the 0.06 s rendered.
               return level * 0.5 * high * Envelope(t, 0.001, 70.0, 0.05, 0.01);
           });
}

void Kick(Buffer& out, std::size_t at, float level)
{
    double phase = 0.0;
    Render(out, at, 0.3,
           [&](double t)
           {
               // The phase is summed step by step because the pitch changes: it falls from 118 Hz
               // towards 48 Hz, and multiplying the current frequency by t would bend it wrongly.
               phase += kTau * (48.0 + 70.0 * std::exp(-t * 30.0)) / kRate;
               return level * Envelope(t, 0.002, 9.0, 0.25, 0.05) * std::sin(phase);
           });
}

void Sweep(Buffer& out, std::size_t at, double hz0, double hz1, double seconds, float level)
{
    double phase = 0.0;
    Render(out, at, seconds,
           [&](double t)
           {
               const double u = t / seconds;
               // Equal times cover equal musical intervals: 220 to 110 Hz passes about 155.6 Hz
               // halfway, not 165. Both frequencies must be positive.
               phase += kTau * hz0 * std::pow(hz1 / hz0, u) / kRate;
               // The squared sine is zero at both ends, so no release is needed; the last factor
               // leans the loudness towards the start.
               const double env = std::sin(kTau * 0.5 * u) * std::sin(kTau * 0.5 * u) * (1.0 - 0.5 * u);
               return level * env * (std::sin(phase) + 0.15 * std::sin(2.0 * phase));
           });
}

void NoiseSweep(Buffer& out, std::size_t at, double hz0, double hz1, double seconds, float level,
                std::uint32_t& seed)
{
    // A two-pole resonant band-pass over white noise, its centre gliding.
    double y1 = 0.0;
    double y2 = 0.0;
    Render(out, at, seconds,
           [&](double t)
           {
               const double u = t / seconds;
               // The pole radius sets how narrow the band is and must stay below 1, or the
               // feedback would grow without limit.
               const double r = 0.985;
               const double c = 2.0 * r * std::cos(kTau * hz0 * std::pow(hz1 / hz0, u) / kRate);
               const double y = (1.0 - r) * Random(seed) + c * y1 - r * r * y2;
               // y2 must take the old y1 before y1 is overwritten.
               y2 = y1;
               y1 = y;
               return level * 6.0 * std::pow(std::sin(kTau * 0.5 * u), 2.0) * y;
           });
}

void Reverb(Buffer& buffer, float wet)
{
    // The delays differ, about 32 to 37 ms for the combs, so their echoes do not pile up on the
    // same instants.
    const std::array<std::size_t, 4> combLength{1557, 1617, 1491, 1422};
    const std::array<std::size_t, 2> allpassLength{225, 556};
    const float feedback = 0.78f;
    const float damp = 0.3f;
    const std::size_t n = buffer.size();
    const std::size_t passes = buffer.circular ? 2 : 1;
    // A non-looping clip gets room for its tail.
    if (!buffer.circular)
        buffer.samples.resize(n + static_cast<std::size_t>(kRate * 1.2), 0.0f);
    const std::size_t total = buffer.size();
    // Copied after the resize so that it covers the tail as silence, which the filters need as
    // input while they ring out.
    std::vector<float> dry = buffer.samples;
    std::vector<float> wetOut(total, 0.0f);

    std::array<std::vector<float>, 4> combs;
    std::array<std::size_t, 4> combPos{};
    std::array<float, 4> combStore{};
    for (std::size_t k = 0; k < combs.size(); ++k)
        combs[k].assign(combLength[k], 0.0f);
    std::array<std::vector<float>, 2> allpasses;
    std::array<std::size_t, 2> allPos{};
    for (std::size_t k = 0; k < allpasses.size(); ++k)
        allpasses[k].assign(allpassLength[k], 0.0f);

    // The filter state is not cleared between passes, so the second pass starts with the echoes of
    // the loop's end still sounding.
    for (std::size_t pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < total; ++i)
        {
            const float input = dry[i] * 0.25f;
            float sum = 0.0f;
            for (std::size_t k = 0; k < combs.size(); ++k)
            {
                float& cell = combs[k][combPos[k]];
                // A low-pass inside the feedback loop makes each repeat duller. Its gain is at
                // most 1, so the 0.78 feedback makes the echoes die away.
                combStore[k] = cell * (1.0f - damp) + combStore[k] * damp;
                // The delayed value must be read before the cell is overwritten with the new input
                // and feedback.
                sum += cell;
                cell = input + combStore[k] * feedback;
                combPos[k] = (combPos[k] + 1) % combs[k].size();
            }
            for (std::size_t k = 0; k < allpasses.size(); ++k)
            {
                float& cell = allpasses[k][allPos[k]];
                // Uses the old cell and the incoming sum; the cell is updated next, and only then
                // may `sum` take the output.
                const float out = cell - sum;
                cell = sum + cell * 0.5f;
                sum = out;
                allPos[k] = (allPos[k] + 1) % allpasses[k].size();
            }
            // The second pass over a loop is the steady state: keep that one.
            if (pass + 1 == passes)
                wetOut[i] = sum;
        }
    for (std::size_t i = 0; i < total; ++i)
        buffer.samples[i] = dry[i] * (1.0f - wet * 0.5f) + wetOut[i] * wet;
}

void Normalise(Buffer& buffer, float peak)
{
    float loudest = 0.0f;
    for (float s : buffer.samples)
        loudest = std::max(loudest, std::abs(s));
    // A silent or empty buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0.0f)
        return;
    const float k = peak / loudest;
    for (float& s : buffer.samples)
        s *= k;
}

void FadeEnds(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t n = buffer.size();
    // Limiting the fades to the clip's length keeps `n - 1 - i` from going below zero. When the
    // fades overlap, both gains apply.
    const std::size_t in = std::min(n, Samples(fadeInSeconds));
    const std::size_t out = std::min(n, Samples(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i)
        buffer.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i)
        buffer.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

namespace
{
// Writes the low byte first, as WAV requires, whatever the host's byte order.
void Put32(std::ofstream& f, std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
}
void Put16(std::ofstream& f, std::uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    f.write(reinterpret_cast<const char*>(b), 2);
}
} // namespace

bool WriteWav(const std::string& path, const Buffer& buffer)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so of the 44-byte header 36 count: 1000
    // samples give 2000 data bytes and 2036 here.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // agree with 16-bit mono.
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (float s : buffer.samples)
    {
        // Clamping comes before the narrowing, so 1.5 becomes 32767 instead of wrapping to a
        // negative value.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(f);
}

std::vector<float> ReadWav(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The size test comes first so both comparisons stay inside the data. Only the fixed 44-byte
    // header layout is accepted; a file that did not open has no bytes and fails here too.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0)
        return {};
    // A file with a header but no samples also gives an empty result, so callers cannot tell it
    // from a failure.
    std::vector<float> out((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
        out[i] = static_cast<float>(v) / 32767.0f;
    }
    return out;
}
} // namespace synth

// gridlock_synth: writes the game's sound clips as WAV files.
//   gridlock_synth OUT_DIR            write every clip into OUT_DIR
//   gridlock_synth --check OUT_DIR    read them back and check levels, ends and loop seams
// Run by the build, so the game needs no recorded audio.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

using namespace synth;

namespace
{
struct Clip
{
    const char* name;
    bool loop;
    std::function<Buffer()> make;
};

std::size_t Beat(double bpm)
{
    return static_cast<std::size_t>(std::lround(kRate * 60.0 / bpm));
}

// Menu music: a calm four-chord loop (Cmaj7, Am7, Fmaj7, G6), two bars each, with a
// rolling piano, a soft pad and a round bass.
Buffer MenuMusic()
{
    const double bpm = 88.0;
    const std::size_t beat = Beat(bpm);
    const double beatSeconds = static_cast<double>(beat) / kRate;
    const int bars = 8;
    Buffer out(beat * 4 * bars, true);
    const std::vector<std::vector<int>> chords{
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const std::vector<int> roots{48, 45, 41, 43};
    const std::vector<int> arpeggio{0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < bars; ++bar)
    {
        const std::size_t c = static_cast<std::size_t>(bar / 2);
        const std::size_t barStart = static_cast<std::size_t>(bar) * beat * 4;
        if (bar % 2 == 0)
            for (int note : chords[c])
                Pad(out, barStart, NoteHz(note - 12), beatSeconds * 7.6, 0.05f);
        for (std::size_t k = 0; k < arpeggio.size(); ++k)
        {
            const int note = chords[c][static_cast<std::size_t>(arpeggio[k])] + (k >= 4 && bar % 2 ? 12 : 0);
            Piano(out, barStart + k * beat / 2, NoteHz(note), beatSeconds * 0.9, k == 0 ? 0.16f : 0.12f);
        }
        Bass(out, barStart, NoteHz(roots[c]), beatSeconds * 1.8, 0.22f);
        Bass(out, barStart + 2 * beat, NoteHz(roots[c] + (bar % 2 ? 7 : 0)), beatSeconds * 1.6, 0.18f);
    }
    Reverb(out, 0.35f);
    Normalise(out, 0.7f);
    return out;
}

// Game music: a lighter, busier loop (Dm7, Bbmaj7, F, C) with a soft kick and hats, quiet
// enough to think over.
Buffer GameMusic()
{
    const double bpm = 104.0;
    const std::size_t beat = Beat(bpm);
    const double beatSeconds = static_cast<double>(beat) / kRate;
    const int bars = 8;
    Buffer out(beat * 4 * bars, true);
    std::uint32_t seed = 0x1234567u;
    const std::vector<std::vector<int>> chords{
        {62, 65, 69, 72}, {58, 62, 65, 69}, {60, 65, 69, 72}, {60, 64, 67, 72}};
    const std::vector<int> roots{38, 34, 41, 36};
    // Syncopated piano figure in eighths: chord tone index or -1 for a rest.
    const std::vector<int> figure{0, -1, 2, 1, -1, 3, 2, -1};
    for (int bar = 0; bar < bars; ++bar)
    {
        const std::size_t c = static_cast<std::size_t>(bar / 2);
        const std::size_t barStart = static_cast<std::size_t>(bar) * beat * 4;
        if (bar % 2 == 0)
            for (int note : chords[c])
                Pad(out, barStart, NoteHz(note - 12), beatSeconds * 7.7, 0.035f);
        for (std::size_t k = 0; k < figure.size(); ++k)
            if (figure[k] >= 0)
                Piano(out, barStart + k * beat / 2,
                      NoteHz(chords[c][static_cast<std::size_t>(figure[k])] + 12), beatSeconds * 0.45, 0.1f);
        for (int b = 0; b < 4; ++b)
        {
            const std::size_t at = barStart + static_cast<std::size_t>(b) * beat;
            if (b % 2 == 0)
                Kick(out, at, 0.3f);
            Hat(out, at + beat / 2, 0.1f, seed);
            Bass(out, at, NoteHz(roots[c] + (b == 3 ? 7 : 0)), beatSeconds * 0.8, 0.2f);
        }
    }
    Reverb(out, 0.25f);
    Normalise(out, 0.7f);
    return out;
}

// Win jingle: a rising arpeggio onto a bright major chord.
Buffer WinMusic()
{
    Buffer out(static_cast<std::size_t>(kRate * 2.6));
    const std::vector<int> run{72, 76, 79, 84};
    for (std::size_t k = 0; k < run.size(); ++k)
    {
        const std::size_t at = static_cast<std::size_t>(kRate * 0.13 * static_cast<double>(k));
        Piano(out, at, NoteHz(run[k]), 0.35, 0.2f);
        Bell(out, at, NoteHz(run[k] + 12), 0.3, 0.06f);
    }
    const std::size_t chordAt = static_cast<std::size_t>(kRate * 0.55);
    for (int note : {60, 64, 67, 72, 76})
    {
        Piano(out, chordAt, NoteHz(note), 1.3, 0.12f);
        Pad(out, chordAt, NoteHz(note - 12), 1.2, 0.05f);
    }
    Bass(out, chordAt, NoteHz(36), 1.2, 0.25f);
    Reverb(out, 0.3f);
    FadeEnds(out, 0.002, 0.4);
    Normalise(out, 0.75f);
    return out;
}

Buffer Effect(double seconds, const std::function<void(Buffer&)>& draw, float reverb, double fadeOut = 0.03,
              float peak = 0.7f)
{
    Buffer out(static_cast<std::size_t>(kRate * seconds));
    draw(out);
    if (reverb > 0.0f)
        Reverb(out, reverb);
    FadeEnds(out, 0.002, fadeOut);
    Normalise(out, peak);
    return out;
}

const std::vector<Clip>& Clips()
{
    static const std::vector<Clip> clips{
        {"main", true, MenuMusic},
        {"game", true, GameMusic},
        {"win_music", false, WinMusic},
        // A car sliding into its cell: a short low thump with a little tyre noise.
        {"move_car", false,
         []
         {
             return Effect(
                 0.2,
                 [](Buffer& b)
                 {
                     std::uint32_t seed = 99;
                     Sweep(b, 0, 220.0, 110.0, 0.14, 0.8f);
                     NoiseSweep(b, 0, 900.0, 400.0, 0.12, 0.25f, seed);
                 },
                 0.0f);
         }},
        // Entering a level: two bright rising notes.
        {"start_game", false,
         []
         {
             return Effect(
                 0.45,
                 [](Buffer& b)
                 {
                     Piano(b, 0, NoteHz(76), 0.12, 0.5f);
                     Piano(b, static_cast<std::size_t>(kRate * 0.09), NoteHz(83), 0.25, 0.5f);
                     Bell(b, static_cast<std::size_t>(kRate * 0.09), NoteHz(95), 0.2, 0.12f);
                 },
                 0.2f, 0.3);
         }},
        // A page turning: air rising then settling.
        {"swoosh", false,
         []
         {
             return Effect(
                 0.38,
                 [](Buffer& b)
                 {
                     std::uint32_t seed = 7;
                     NoiseSweep(b, 0, 500.0, 2600.0, 0.34, 0.9f, seed);
                 },
                 0.0f);
         }},
        {"toggle_on", false,
         []
         {
             // Short and dense: quieter than the rest so it sounds as loud.
             return Effect(
                 0.12, [](Buffer& b) { Sweep(b, 0, 620.0, 990.0, 0.09, 0.6f); }, 0.0f, 0.03, 0.45f);
         }},
        {"toggle_off", false,
         []
         {
             return Effect(
                 0.12, [](Buffer& b) { Sweep(b, 0, 900.0, 560.0, 0.09, 0.6f); }, 0.0f, 0.03, 0.45f);
         }},
        // A choice accepted: a quick major third on bells.
        {"confirm", false,
         []
         {
             return Effect(
                 0.4,
                 [](Buffer& b)
                 {
                     Bell(b, 0, NoteHz(81), 0.12, 0.4f);
                     Bell(b, static_cast<std::size_t>(kRate * 0.07), NoteHz(85), 0.25, 0.4f);
                 },
                 0.15f, 0.2);
         }},
        // The level is won: a sparkle of bells climbing an arpeggio.
        {"win", false,
         []
         {
             return Effect(
                 1.0,
                 [](Buffer& b)
                 {
                     const int notes[] = {84, 88, 91, 96, 100};
                     for (int k = 0; k < 5; ++k)
                         Bell(b, static_cast<std::size_t>(kRate * 0.06 * k), NoteHz(notes[k]), 0.5, 0.3f);
                 },
                 0.3f, 0.5);
         }},
        // Coins paid: three quick bright pings, like coins dropping onto a pile.
        {"coins", false,
         []
         {
             return Effect(
                 0.55,
                 [](Buffer& b)
                 {
                     const int notes[] = {88, 93, 96};
                     for (int k = 0; k < 3; ++k)
                     {
                         const std::size_t at = static_cast<std::size_t>(kRate * 0.075 * k);
                         Bell(b, at, NoteHz(notes[k]), 0.22, 0.35f);
                         Piano(b, at, NoteHz(notes[k] - 12), 0.12, 0.15f);
                     }
                 },
                 0.2f, 0.25);
         }},
        // A reward star landing: a soft low thud under a rising shimmer.
        {"star", false,
         []
         {
             return Effect(
                 0.6,
                 [](Buffer& b)
                 {
                     Sweep(b, 0, 160.0, 90.0, 0.16, 0.5f);
                     Sweep(b, 0, 1200.0, 2400.0, 0.3, 0.12f);
                     Bell(b, static_cast<std::size_t>(kRate * 0.04), NoteHz(91), 0.4, 0.3f);
                 },
                 0.25f, 0.3);
         }},
        // The red car leaving through the exit: an engine rising past.
        {"exit", false,
         []
         {
             return Effect(
                 0.7,
                 [](Buffer& b)
                 {
                     std::uint32_t seed = 3;
                     Sweep(b, 0, 90.0, 260.0, 0.6, 0.6f);
                     Sweep(b, 0, 180.0, 520.0, 0.6, 0.2f);
                     NoiseSweep(b, 0, 300.0, 1500.0, 0.6, 0.35f, seed);
                 },
                 0.1f, 0.2);
         }},
    };
    return clips;
}

// The largest sample-to-sample step a clip takes in its 99.9th percentile: the seam of a loop
// must not jump more than the music itself does.
float TypicalStep(const std::vector<float>& s)
{
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(s[i] - s[i - 1]));
    if (steps.empty())
        return 0.0f;
    const std::size_t k = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
    return steps[k];
}

int Check(const std::filesystem::path& dir)
{
    int failures = 0;
    auto fail = [&](const std::string& what)
    {
        std::fprintf(stderr, "gridlock_synth: %s\n", what.c_str());
        ++failures;
    };
    for (const Clip& clip : Clips())
    {
        const std::string file = (dir / (std::string(clip.name) + ".wav")).string();
        const std::vector<float> s = ReadWav(file);
        if (s.empty())
        {
            fail(file + ": missing or unreadable");
            continue;
        }
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        const double seconds = static_cast<double>(s.size()) / kRate;
        if (peak < 0.1f || peak > 0.95f)
            fail(file + ": peak " + std::to_string(peak) + " outside 0.1..0.95");
        if (clip.loop)
        {
            if (seconds < 8.0)
                fail(file + ": a music loop of only " + std::to_string(seconds) + " s");
            const float seam = std::abs(s.front() - s.back());
            if (seam > TypicalStep(s))
                fail(file + ": loop seam jumps " + std::to_string(seam));
        }
        else
        {
            if (seconds > 4.0)
                fail(file + ": an effect of " + std::to_string(seconds) + " s");
            if (std::abs(s.front()) > 0.01f || std::abs(s.back()) > 0.01f)
                fail(file + ": does not start and end at silence");
        }
    }
    std::printf("gridlock_synth: %zu clips checked, %d problem(s)\n", Clips().size(), failures);
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--check")
        return Check(argv[2]);
    if (argc != 2 || argv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: gridlock_synth OUT_DIR | gridlock_synth --check OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Clip& clip : Clips())
    {
        const std::string file = (dir / (std::string(clip.name) + ".wav")).string();
        if (!WriteWav(file, clip.make()))
        {
            std::fprintf(stderr, "gridlock_synth: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("gridlock_synth: wrote %zu clips to %s\n", Clips().size(), dir.string().c_str());
    return 0;
}

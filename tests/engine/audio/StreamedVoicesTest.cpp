/*
 * Checks that clips streamed piece by piece sound exactly like the same clips decoded whole. The
 * fixture opens the dummy output, reads its format, and keeps both a streamed clip and its full
 * decoding as the reference. Most tests then mix voices into a plain buffer by hand and compare it
 * byte for byte with a buffer built from the reference by SDL's own mixing. The last test goes
 * through a source and the running output instead, with the clip's file being cut, removed and
 * replaced.
 */
#include "engine/audio/StreamedVoices.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/MonoWav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/TempStore.h"

using namespace engine;

namespace
{
// A mono 16-bit WAV whose samples all differ from their neighbours (a sweep with a ramp in it),
// so a dropped, repeated or reordered sample shows.
std::string SweepWav(float seconds, int rate)
{
    // The peak is 6000 plus 498, well inside 16 bits. The remainder is cast to int before 498 is
    // taken off, since unsigned arithmetic would wrap below zero.
    return MonoWav(static_cast<std::uint32_t>(seconds * static_cast<float>(rate)), rate,
                   [](std::uint32_t i)
                   { return 6000 * std::sin(i * (0.01 + i * 1e-7)) + static_cast<int>(i % 997) - 498; });
}

class StreamedVoicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Runtime::Get().Reset();
        AudioSystem::UseDummyDriver(true);
        AudioSystem::Get().Close();
        // Opens the output now, because the format queried below is that of the open device, and
        // QuerySpec returns 0 when there is none.
        AudioSystem::Get().device();
        ASSERT_NE(MixerLibrary::Get(), nullptr) << MixerLibrary::error();
        ASSERT_NE(MixerLibrary::Get()->QuerySpec(&frequency, &format, &channels), 0);
        wav = SweepWav(3.5f, 44100);
        clip = AudioClip::FromMemory(wav, "sweep");
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(clip->stream(), nullptr) << "a clip this long is streamed";
        EXPECT_EQ(clip->chunk(), nullptr) << "and never decoded whole";
        // Has to come after the output is open, since the mixer converts to the output's format as
        // it loads.
        decoded = Decode(wav);
    }
    void TearDown() override
    {
        Runtime::Get().Reset();
        AudioSystem::Get().Close();
    }

    // The clip as the mixer decodes it, in the output's format.
    std::vector<std::uint8_t> Decode(const std::string& bytes) const
    {
        // SDL reads the string in place without copying it, so it must live through the call. The
        // final 1 lets the loader close the reader.
        Mix_Chunk* chunk = MixerLibrary::Get()->LoadWAV_RW(
            SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        EXPECT_NE(chunk, nullptr) << Mix_GetError();
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // reported above and gives an empty result here.
        if (!chunk)
            return {};
        std::vector<std::uint8_t> sound(chunk->abuf, chunk->abuf + chunk->alen);
        MixerLibrary::Get()->FreeChunk(chunk);
        return sound;
    }
    // What the mixer's channel adds for `sound` at `volume` into `out` from byte `at` on.
    void AddAsChannel(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& sound, std::size_t at,
                      int volume) const
    {
        // Sound running past the end of the buffer is cut off, which lets a loop's last pass be
        // partial. The offset must not exceed the buffer's size, or the unsigned subtraction
        // wraps.
        const std::size_t n = std::min(sound.size(), out.size() - at);
        SDL_MixAudioFormat(out.data() + at, sound.data(), format, static_cast<Uint32>(n), volume);
    }
    // Mixes `voices` into `out` the way the output does, in buffers of varying sizes.
    void MixInBuffers(StreamedVoices& voices, std::vector<std::uint8_t>& out, std::size_t from = 0,
                      std::size_t to = SIZE_MAX) const
    {
        // All sizes are whole 4-byte stereo frames, but they differ so that buffer edges fall at
        // changing places in the clip.
        const int sizes[] = {512, 4096, 1024, 2052};
        // Only bytes from `from` up to but not including `to` are mixed, and the default end means
        // the whole buffer. The last piece is shortened to fit.
        to = std::min(to, out.size());
        for (std::size_t at = from, i = 0; at < to; ++i)
        {
            const auto n = std::min<std::size_t>(static_cast<std::size_t>(sizes[i % 4]), to - at);
            voices.Mix(out.data() + at, static_cast<int>(n));
            at += n;
        }
    }
    // Gives the index of the first differing byte, or SIZE_MAX when the buffers are equal. If one
    // is merely the start of the other, the shorter length is returned.
    static std::size_t FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
    {
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                return i;
        return a.size() == b.size() ? SIZE_MAX : std::min(a.size(), b.size());
    }

    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    std::string wav;
    std::shared_ptr<AudioClip> clip;
    std::vector<std::uint8_t> decoded;
};
} // namespace

TEST_F(StreamedVoicesTest, AStreamedClipAddsExactlyWhatItsDecodedChunkWould)
{
    // 3.5 s at 44100 is 154350 samples or 308700 bytes of mono, so 617400 bytes decoded.
    ASSERT_EQ(decoded.size(), (wav.size() - 44) * 2) << "mono becomes stereo";
    EXPECT_NEAR(clip->length(), 3.5f, 1e-3f);
    // Resampling is left to the decoder, which does it in one go.
    auto other = AudioClip::FromMemory(SweepWav(3.5f, frequency == 48000 ? 44100 : 48000), "other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->stream(), nullptr);
    EXPECT_NE(other->chunk(), nullptr);
    // Gains become SDL's whole-number volumes out of 128, so 0.3 is 38.4 and rounds to 38. The
    // streamed voice must round the same way to match exactly.
    for (float gain : {1.0f, 0.5f, 0.3f})
    {
        StreamedVoices voices(frequency, format, channels);
        const int voice = voices.Start(*clip->stream(), false);
        ASSERT_GE(voice, StreamedVoices::kFirstHandle);
        voices.SetGain(voice, gain);
        // Over something already in the buffer, and on past the end of the clip.
        std::vector<std::uint8_t> out(decoded.size() + 8192, 7), expected = out;
        MixInBuffers(voices, out);
        AddAsChannel(expected, decoded, 0, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
        EXPECT_EQ(FirstDifference(out, expected), SIZE_MAX) << "at gain " << gain;
        EXPECT_EQ(voices.active(), 0) << "a clip that does not loop ends";
    }
}

TEST_F(StreamedVoicesTest, ALoopRunsFromTheFilesEndStraightIntoItsStart)
{
    StreamedVoices voices(frequency, format, channels);
    voices.Start(*clip->stream(), true);
    // Two and a half passes, so the join from end to start is crossed twice and the buffer stops
    // in mid-clip.
    std::vector<std::uint8_t> out(decoded.size() * 5 / 2, 0), expected = out;
    MixInBuffers(voices, out);
    for (std::size_t at = 0; at < expected.size(); at += decoded.size())
        AddAsChannel(expected, decoded, at, MIX_MAX_VOLUME);
    EXPECT_EQ(FirstDifference(out, expected), SIZE_MAX);
    EXPECT_EQ(voices.active(), 1);
}

TEST_F(StreamedVoicesTest, PauseHoldsThePlaceStopEndsAndVoicesOverlap)
{
    StreamedVoices voices(frequency, format, channels);
    const int first = voices.Start(*clip->stream(), false);
    std::vector<std::uint8_t> out(decoded.size(), 0), expected = out;
    MixInBuffers(voices, out, 0, 40000);
    voices.Pause(first);
    // A separate buffer, so that the silent stretch leaves no gap in `out`. If the pause let the
    // voice move on, the later comparison would be off by 20000 bytes.
    std::vector<std::uint8_t> held(20000, 0);
    MixInBuffers(voices, held);
    EXPECT_EQ(FirstDifference(held, std::vector<std::uint8_t>(20000, 0)), SIZE_MAX)
        << "a paused voice is silent";
    EXPECT_EQ(voices.active(), 1) << "and still there";
    voices.Resume(first);
    // A second voice of the same clip starts over the first one.
    const int second = voices.Start(*clip->stream(), false);
    EXPECT_NE(second, first);
    EXPECT_EQ(voices.active(), 2);
    MixInBuffers(voices, out, 40000);
    // The first voice is expected unbroken from byte 0 and the second from byte 40000. Their peaks
    // add up to at most 12996, so nothing saturates and the order of adding does not matter.
    AddAsChannel(expected, decoded, 0, MIX_MAX_VOLUME);
    AddAsChannel(expected, decoded, 40000, MIX_MAX_VOLUME);
    EXPECT_EQ(FirstDifference(out, expected), SIZE_MAX) << "the paused voice went on where it stopped";

    voices.Stop(first);
    voices.Stop(second);
    // Stopping a voice that is already gone must do nothing.
    voices.Stop(second);
    EXPECT_EQ(voices.active(), 0);
    std::vector<std::uint8_t> after(4096, 0);
    voices.Mix(after.data(), static_cast<int>(after.size()));
    EXPECT_EQ(FirstDifference(after, std::vector<std::uint8_t>(4096, 0)), SIZE_MAX)
        << "a stopped voice is gone";
}

TEST_F(StreamedVoicesTest, ALongClipFromAFileHoldsNoneOfItAndAMissingFileFailsOnce)
{
    testing_support::TempDir dir;
    const auto file = dir.path() / "music.wav";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // clip is made from it.
    std::ofstream(file, std::ios::binary) << wav;
    auto music = AudioClip::FromFile(file);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->stream(), nullptr);
    EXPECT_EQ(music->stream()->bytes, nullptr) << "the file's bytes are not kept";
    EXPECT_NEAR(music->length(), 3.5f, 1e-3f);

    // Through a source on the real output: the music loops, a one-shot of it plays over it.
    GameObject& go = SceneManager::ActiveScene().CreateObject("Music");
    auto& source = go.AddComponent<AudioSource>();
    source.clip = music;
    source.loop = true;
    AudioDevice& device = AudioSystem::Get().device();
    source.Play();
    source.PlayOneShot(music);
    EXPECT_EQ(device.activeVoices(), 2);
    source.Pause();
    // Paused voices still count as active.
    EXPECT_EQ(device.activeVoices(), 2);
    source.UnPause();
    source.Stop();
    EXPECT_EQ(device.activeVoices(), 0);

    // The output really reads the file while it plays: a file cut short under a playing loop
    // ends the voice within a few buffers.
    source.Play();
    // Leaves the 44-byte header and no samples.
    std::filesystem::resize_file(file, 44);
    // The output runs in its own time, so the test polls for the ending and gives up after five
    // seconds instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.activeVoices() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device.activeVoices(), 0);
    source.Stop();

    std::vector<std::string> errors;
    // Collects everything above Info, so a stray warning would also break the count of exactly one
    // message.
    auto sink = Log::AddSink(
        [&](Log::Level level, std::string_view line)
        {
            if (level != Log::Level::Info)
                errors.emplace_back(line);
        });
    std::filesystem::remove(file);
    source.Play();
    EXPECT_EQ(device.activeVoices(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("music"), std::string::npos) << errors[0];

    // A file replaced by something else is refused the same way.
    std::ofstream(file, std::ios::binary) << SweepWav(4.0f, 44100);
    errors.clear();
    source.Play();
    EXPECT_EQ(device.activeVoices(), 0);
    EXPECT_EQ(errors.size(), 1u);
}

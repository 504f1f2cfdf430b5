/*
 * Exercises audio playback from the decibel arithmetic of the mixer up to a source whose voices
 * are counted on an output device. The two mixer tests need no device; the others share a fixture
 * that builds a half-second clip and a source routed to the SFX group. Time passes for a source
 * only as the test steps the runtime, so positions and endings follow from the number of steps.
 * Most tests ask the device how many voices it holds, and one swaps in a recording device to read
 * each voice's gain.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/MonoWav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace
{
// A mono 16-bit WAV file of a quiet sine, built in memory.
std::string SineWav(float seconds, int rate = 22050)
{
    // The product is truncated to whole samples: half a second at the default rate gives 11025.
    return MonoWav(static_cast<std::uint32_t>(seconds * static_cast<float>(rate)), rate,
                   [](std::uint32_t i) { return 3000 * std::sin(i * 0.1); });
}

// Remembers the gain of every voice it was asked to play.
class RecordingDevice : public AudioDevice
{
public:
    // Borrowed from the fixture, so the map has to outlive the device that writes to it.
    std::map<int, float>* gains;
    int next = 0;
    explicit RecordingDevice(std::map<int, float>* g) : gains(g) {}
    int Play(const AudioClip&, bool) override
    {
        (*gains)[next] = -1.0f;
        // Handles count up from 0 on a new device, so a test can name voices by the order they
        // were started. The gain stays at -1 until SetGain is called, which tells a voice that
        // never got a level from a silent one.
        return next++;
    }
    void Stop(int voice) override { gains->erase(voice); }
    void Pause(int) override {}
    void Resume(int) override {}
    void SetGain(int voice, float gain) override
    {
        // Indexing the map would create a missing entry, so without this check a late gain for a
        // stopped voice would bring it back and raise activeVoices.
        if (gains->count(voice))
            (*gains)[voice] = gain;
    }
    int activeVoices() const override { return static_cast<int>(gains->size()); }
    std::string description() const override { return "recording"; }
};

// Each test starts from an empty runtime and a closed audio system, then gets a source with its
// clip and mixer group already set.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Runtime::Get().Reset();
        AudioSystem::UseDummyDriver(true);
        AudioSystem::Get().Close();
        clip = AudioClip::FromMemory(SineWav(0.5f), "sine");
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // the clip unchecked.
        ASSERT_TRUE(clip);
        mixer = AudioMixer::CreateDefault();
        GameObject& go = SceneManager::ActiveScene().CreateObject("Audio");
        source = &go.AddComponent<AudioSource>();
        source->clip = clip;
        source->outputAudioMixerGroup = mixer->FindGroup("SFX");
    }
    void TearDown() override
    {
        Runtime::Get().Reset();
        AudioSystem::Get().Close();
    }
    // Advances the runtime in steps of 0.05 s, so 0.3 s takes six. The small margin absorbs
    // rounding in the running sum, which could otherwise add a seventh step.
    void StepSeconds(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            Runtime::Get().Step(0.05f);
    }

    std::map<int, float> gains; // voices of the recording device
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixer> mixer;
    AudioSource* source = nullptr;
};
} // namespace

TEST(AudioMixerTest, DecibelsMapToGains)
{
    struct Case
    {
        float db;
        float gain;
    };
    // The rows follow 10^(dB/20): -20 dB gives 0.1 and -6.0206 dB gives one half. From -80 dB down
    // the expected gain is zero instead of the formula's 0.0001.
    for (Case c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f},
                   Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}})
        EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    // Just above the floor is still (very faintly) audible; the floor itself is silence.
    EXPECT_GT(DecibelsToGain(-79.9f), 0.0f);
    EXPECT_FLOAT_EQ(GainToDecibels(1.0f), 0.0f);
    // Zero has no finite logarithm, so the conversion is expected to give the floor value.
    EXPECT_FLOAT_EQ(GainToDecibels(0.0f), kSilenceDb);
}

TEST(AudioMixerTest, ExposedParametersSetTheirGroupsAndChainDownwards)
{
    auto mixer = AudioMixer::CreateDefault();
    auto bgm = mixer->FindGroup("BGM");
    auto sfx = mixer->FindGroup("SFX");
    ASSERT_TRUE(bgm && sfx);
    EXPECT_FLOAT_EQ(bgm->EffectiveGain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("BGMVolume", -80.0f));
    EXPECT_FLOAT_EQ(bgm->EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -6.0206f));
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
    // Gains multiply down the chain: 0.5 for the group times 0.5 for the master is 0.25.
    EXPECT_NEAR(sfx->EffectiveGain(), 0.25f, 1e-4f);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -80.0f));
    EXPECT_FLOAT_EQ(sfx->EffectiveGain(), 0.0f);

    // Starts at a value no group holds, so the check below passes only if GetFloat wrote to it.
    float db = 1.0f;
    EXPECT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    // Unknown names and non-numbers change nothing.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("MusicVolume", db));
    // A NaN must be refused before it is stored; the next lines read back the level set earlier.
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::nanf("")));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    // Levels stay within the mixer's range.
    EXPECT_TRUE(mixer->SetFloat("BGMVolume", -300.0f));
    EXPECT_TRUE(mixer->GetFloat("BGMVolume", db));
    EXPECT_FLOAT_EQ(db, kSilenceDb);
}

TEST_F(AudioTest, OneShotsOverlapWhilePlayFromStartCutsOff)
{
    // The real SDL_mixer output (dummy driver): count the voices it is really mixing.
    AudioDevice& device = AudioSystem::Get().device();
    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    EXPECT_EQ(source->voiceCount(), 2);
    EXPECT_EQ(device.activeVoices(), 2);
    // Stop ends the one-shots as well as the main clip.
    source->Stop();
    EXPECT_EQ(device.activeVoices(), 0);

    source->Play();
    StepSeconds(0.2f);
    // Only 0.2 s of the half-second clip has gone by, so the first voice is still running and has
    // to be replaced, not joined by a second.
    source->Play();
    EXPECT_EQ(source->voiceCount(), 1);
    EXPECT_EQ(device.activeVoices(), 1);
    EXPECT_NEAR(source->time(), 0.0f, 1e-6f) << "Play starts from the beginning";

    // A one-shot over the main clip leaves it playing.
    source->PlayOneShot(clip);
    EXPECT_EQ(source->voiceCount(), 2);
    EXPECT_EQ(device.activeVoices(), 2);
}

TEST_F(AudioTest, ClipsEndOnTheirOwnUnlessLooping)
{
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    source->Play();
    StepSeconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);
    StepSeconds(0.3f);
    EXPECT_FALSE(source->isPlaying());
    // The device must have let go of the voice too, not just the source's own bookkeeping.
    EXPECT_EQ(AudioSystem::Get().device().activeVoices(), 0);

    source->loop = true;
    source->Play();
    StepSeconds(1.3f);
    EXPECT_TRUE(source->isPlaying());
    // 1.3 s is two full passes of 0.5 s and 0.3 s into the third.
    EXPECT_NEAR(source->time(), 0.3f, 0.03f) << "a loop wraps round";
}

TEST_F(AudioTest, PauseHoldsPlaybackAndUnPauseContinues)
{
    source->Play();
    StepSeconds(0.2f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Twice the clip's length, so a pause that let time run on would end the voice.
    StepSeconds(1.0f);
    EXPECT_EQ(source->voiceCount(), 1) << "a paused clip does not run out";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.02f);
}

TEST_F(AudioTest, MixerLevelsAndMuteReachPlayingVoices)
{
    // Installed before anything plays, so the main clip gets voice 0 and the one-shot voice 1.
    AudioSystem::Get().SetDevice(std::make_unique<RecordingDevice>(&gains));
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(clip, 0.5f);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_FLOAT_EQ(gains[0], 0.5f);
    // A one-shot's own scale multiplies the source volume: 0.5 times 0.5.
    EXPECT_FLOAT_EQ(gains[1], 0.25f);

    mixer->SetFloat("SFXVolume", -80.0f);
    // A mixer change is looked for after one step, while the mute below is checked with no step in
    // between and so has to reach the voices at once.
    Runtime::Get().Step(0.01f);
    EXPECT_FLOAT_EQ(gains[0], 0.0f) << "the new level reaches a clip already playing";
    EXPECT_TRUE(source->isPlaying()) << "a silent group does not stop the clip";

    mixer->SetFloat("SFXVolume", 0.0f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(gains[0], 0.0f);
    EXPECT_FLOAT_EQ(gains[1], 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(gains[0], 0.5f);
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsIt)
{
    source->Play();
    source->PlayOneShot(clip);
    source->SetEnabled(false);
    EXPECT_EQ(AudioSystem::Get().device().activeVoices(), 0);
    source->SetEnabled(true);
    source->Play();
    // No step follows, so the voice must be stopped by the time Destroy returns.
    Destroy(source->gameObject());
    EXPECT_EQ(AudioSystem::Get().device().activeVoices(), 0);
}

TEST_F(AudioTest, TheMixerCanDecodeBothClipFormats)
{
    // Called for its effect, not its result: SDL_mixer fills its decoder list when the audio
    // output is opened.
    AudioSystem::Get().device();
    const MixerLibrary* mix = MixerLibrary::Get();
    ASSERT_NE(mix, nullptr) << MixerLibrary::error();
    bool wav = false, ogg = false;
    for (int i = 0; i < mix->GetNumChunkDecoders(); ++i)
    {
        const std::string name = mix->GetChunkDecoder(i);
        wav = wav || name == "WAVE";
        ogg = ogg || name == "OGG";
    }
    EXPECT_TRUE(wav);
    EXPECT_TRUE(ogg);
}

TEST_F(AudioTest, ADecodedClipHoldsOnlyItsSound)
{
    // A mono file at the device's rate becomes stereo: every sample twice, nothing more kept.
    const std::string wav = SineWav(3.0f, 44100);
    auto clip = AudioClip::FromMemory(wav, "long");
    ASSERT_NE(clip, nullptr);
    const Mix_Chunk* chunk = clip->chunk();
    ASSERT_NE(chunk, nullptr);
    // 44 is the size of the header MonoWav writes, and a mono sample takes 2 bytes. Three seconds
    // make 132300 frames, which become 529200 bytes at 4 bytes per stereo frame.
    const size_t frames = (wav.size() - 44) / 2;
    ASSERT_EQ(chunk->alen, frames * 4);
    // Asks the allocator for the block's real size, as alen alone would not show spare room left
    // from decoding. An eighth is allowed for rounding.
    EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + chunk->alen / 8);
    std::int16_t last = 0, left = 0, right = 0;
    std::memcpy(&last, wav.data() + wav.size() - 2, 2);
    // The last stereo frame is the final 4 bytes, left sample first, and both halves must equal
    // the last mono sample.
    std::memcpy(&left, chunk->abuf + chunk->alen - 4, 2);
    std::memcpy(&right, chunk->abuf + chunk->alen - 2, 2);
    EXPECT_EQ(left, last);
    EXPECT_EQ(right, last);
}

TEST_F(AudioTest, BadClipsAreRefused)
{
    EXPECT_EQ(AudioClip::FromMemory("not a sound", "junk"), nullptr);
    // A WAV is decoded at its first play, but one that cannot be read is refused at once.
    std::string cut = SineWav(0.5f);
    // 40 bytes end just after the "data" tag, so the sample size and all samples are missing.
    cut.resize(40);
    EXPECT_EQ(AudioClip::FromMemory(cut, "cut"), nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/no_such_clip"), nullptr);
    source->clip = nullptr;
    source->Play(); // no clip: silence, no crash
    EXPECT_FALSE(source->isPlaying());
}

// The audio controller: the stored switch bits as every operation reads and writes them (and
// finds them again after a restart), music per clip with its own looping, effects that cut off
// or overlap, pausing, muting, and clip names that have no clip.
#include "play/PlayFixtures.h"

#include "audio/AudioController.h"
#include "audio/PlayAudio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MonoWav.h"
#include "engine/core/GameObject.h"
#include "engine/storage/TempStore.h"
#include "play/GameController.h"
#include "shell/InstanceController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using engine::PlayerPrefs;
using playtest::LogCapture;

namespace
{
// A quiet mono 16-bit WAV file, built in memory.
std::string Wav(float seconds)
{
    const int rate = 22050;
    // The cast truncates seconds times rate, so 0.5 s gives 11025 samples and 2 s gives 44100. The
    // sine peaks at 2000, far below the 32767 a 16-bit sample can hold.
    return MonoWav(static_cast<std::uint32_t>(seconds * float(rate)), rate,
                   [](std::uint32_t i) { return 2000 * std::sin(double(i) * 0.05); });
}

// Keeps handles on the mixer and both sources, so a test can look at what the controller did to
// them and not only at its own fields. Each Make() overwrites all three, so they describe the
// newest controller only.
struct AudioControllerTest : playtest::EngineTest
{
    std::shared_ptr<engine::AudioMixer> mixer;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;

    // A controller as the scene builds one; it wakes when `wake` is set.
    AudioController& Make(bool wake = true)
    {
        engine::GameObject& object = scene().CreateObject("Controllers");
        // Switched off before the components are added, so that the controller cannot wake while
        // its mixer, sources and clip profiles are still unset. SetActive(true) below wakes it
        // once they are in place.
        object.SetActive(false);
        mixer = engine::AudioMixer::CreateDefault();
        music = &object.AddComponent<engine::AudioSource>();
        music->outputAudioMixerGroup = mixer->FindGroup("BGM");
        effects = &object.AddComponent<engine::AudioSource>();
        effects->outputAudioMixerGroup = mixer->FindGroup("SFX");
        auto& audio = object.AddComponent<AudioController>();
        audio._mixer = mixer;
        audio._bgmSource = music;
        audio._sfxSourcePrimary = effects;
        // The last field of a music profile is its looping flag; "win_music" is the one clip that
        // must not loop. "main" lasts 2 s, longer than the half second the music test lets it
        // play.
        audio._bgmClipProfiles = {{"main", Clip("main", 2.0f), true},
                                  {"game", Clip("game", 2.0f), true},
                                  {"win_music", Clip("win_music", 0.5f), false}};
        audio._sfxClipProfiles = {{"move_car", Clip("move_car", 0.5f)}, {"win", Clip("win", 0.5f)}};
        if (wake)
        {
            object.SetActive(true);
            // Gives the woken controller a first frame, so what the tests read afterwards is its
            // state after starting.
            engine::Runtime::Get().Step(0.016f);
        }
        return audio;
    }
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds)
    {
        return engine::AudioClip::FromMemory(Wav(seconds), name);
    }
    float Param(const char* name) const
    {
        // The result of GetFloat is not looked at. No test expects 1234, so a lookup that leaves
        // db untouched fails the comparison, where an initial 0 would pass for full level.
        float db = 1234.0f;
        mixer->GetFloat(name, db);
        return db;
    }
    // Bit 0 set means music off and bit 1 set means effects off; off is -80 dB and on is 0 dB.
    // Bits 2 therefore expect BGMVolume at 0 and SFXVolume at -80. The master level has its own
    // argument because the bits do not tell it.
    void ExpectMixer(int bits, float master = 0.0f)
    {
        EXPECT_FLOAT_EQ(Param("MasterVolume"), master) << "bits " << bits;
        EXPECT_FLOAT_EQ(Param("BGMVolume"), bits & 1 ? -80.0f : 0.0f) << "bits " << bits;
        EXPECT_FLOAT_EQ(Param("SFXVolume"), bits & 2 ? -80.0f : 0.0f) << "bits " << bits;
    }
};
} // namespace

TEST_F(AudioControllerTest, StoredBitsSetTheMixerAtStartAndEverySwitchWritesBitsTheNextStartReads)
{
    // The operation is a pointer to a member function, so one loop can drive all three switches.
    // `stored` goes into the preferences before the start, and `written` must be there after a
    // single call.
    struct Case
    {
        int stored;
        void (AudioController::*operation)();
        int written;
    };
    // The music switch flips bit 0 and keeps bit 1, so 2 becomes 3. The effects switch flips bit 1
    // and keeps bit 0, so 3 becomes 1.
    const Case cases[] = {
        {0, &AudioController::ChangeBGMLevel, 1},
        {1, &AudioController::ChangeBGMLevel, 0},
        {2, &AudioController::ChangeBGMLevel, 3},
        {3, &AudioController::ChangeBGMLevel, 2},
        {0, &AudioController::ChangeSFXLevel, 2},
        {1, &AudioController::ChangeSFXLevel, 3},
        {2, &AudioController::ChangeSFXLevel, 0},
        {3, &AudioController::ChangeSFXLevel, 1},
        // The master control's first step is silence: everything off, whatever was on.
        {0, &AudioController::ChangeSoundLevel, 3},
        {1, &AudioController::ChangeSoundLevel, 3},
        {2, &AudioController::ChangeSoundLevel, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " -> " + std::to_string(c.written));
        engine::Runtime::Get().Reset();
        // Leaves nothing from the row before. The bits must be stored before Make(), because the
        // controller reads them while it starts.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("soundlevel", c.stored);
        AudioController& audio = Make();
        // The level fields hold the bits themselves, so 1 means switched off: stored 2 gives music
        // level 0 and effect level 1.
        EXPECT_EQ(audio.currentMusicLevel, c.stored & 1);
        EXPECT_EQ(audio.currentEffectLevel, (c.stored >> 1) & 1);
        ExpectMixer(c.stored);

        (audio.*c.operation)();
        // The default of -1 tells a missing key from a stored 0. The next check shows that the
        // switch also saved the value and did not merely set it.
        EXPECT_EQ(PlayerPrefs::GetInt("soundlevel", -1), c.written);
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
        EXPECT_EQ(audio.currentMusicLevel, c.written & 1);
        EXPECT_EQ(audio.currentEffectLevel, (c.written >> 1) & 1);

        // What the next start makes of it: the same switches, the master at full level.
        engine::Runtime::Get().Reset();
        Make();
        // The master is back at 0 dB even after ChangeSoundLevel, which had taken it to -80: that
        // level is not part of the stored bits. Bits 3 still silence both groups.
        ExpectMixer(c.written);
    }
}

TEST_F(AudioControllerTest, MasterControlStepsBackToFullWithEverythingOn)
{
    PlayerPrefs::SetInt("soundlevel", 1);
    AudioController& audio = Make();
    // The first call turns bits 1 into 3 and drops the master to -80 dB. The second clears both
    // bits and raises the master, so the music that was off at the start comes on too; the earlier
    // setting is not brought back.
    audio.ChangeSoundLevel();
    ExpectMixer(3, -80.0f);
    audio.ChangeSoundLevel();
    ExpectMixer(0, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("soundlevel", -1), 0);
    EXPECT_EQ(audio.GetSoundLevel(0), 1);
    EXPECT_EQ(audio.GetSoundLevel(1), 0);
}

TEST_F(AudioControllerTest, SwitchesAreFoundAgainByTheNextRunOfTheProgram)
{
    testing_support::TempDir dir;
    const std::string file = (dir.path() / "prefs.db").string();
    PlayerPrefs::Open(file);
    Make().ChangeSFXLevel();
    // Closing and reopening stands for a restart of the program: the bits must now come from the
    // file, not from a store still held in memory.
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    engine::Runtime::Get().Reset();
    AudioController& again = Make();
    EXPECT_EQ(again.currentEffectLevel, 1);
    EXPECT_EQ(again.currentMusicLevel, 0);
    // Closed while `dir` still exists, so the store does not outlive the directory its file lies
    // in.
    PlayerPrefs::Close();
}

TEST_F(AudioControllerTest, MenuMusicStartsOnceLevelEndReturnsToItAndLoopingFollowsTheClip)
{
    // Both controllers are in the scene before Make(), so the audio controller can find them as it
    // starts. The LevelComplete raised at the end has to reach it from here.
    engine::GameObject& registry = scene().CreateObject("InstanceController");
    registry.AddComponent<InstanceController>();
    GameController& game = registry.CreateChild("GameController").AddComponent<GameController>();
    // Captures from before Make(), because the message about "main" is logged during the start.
    LogCapture log;
    AudioController& audio = Make();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), "main");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(log.Has("[AudioController] Music: main"));

    // Thirty frames of 1/60 s make half a second: past the 0.3 s asserted below, and short of the
    // clip's 2 s, so the position has not wrapped round. A restart would put it back to 0, below
    // playedFor.
    for (int i = 0; i < 30; ++i)
        engine::Runtime::Get().Step(1.0f / 60.0f);
    const float playedFor = music->time();
    ASSERT_GT(playedFor, 0.3f);
    audio.BackHome(); // already on: not restarted
    EXPECT_GE(music->time(), playedFor);

    audio.PlayBGMByName("win_music");
    EXPECT_EQ(music->clip->name(), "win_music");
    EXPECT_FALSE(music->loop);
    // Going back to a looping clip must set the flag again; a source that kept the false of
    // "win_music" would play "game" just once.
    audio.PlayBGMByName("game");
    EXPECT_TRUE(music->loop);
    // The handler acts within Raise(), with no frame stepped in between, so the new clip must
    // stand near its beginning when its time is read.
    game.LevelComplete.Raise(Difficult::Easy, 1, 1, 5);
    EXPECT_EQ(music->clip->name(), "main");
    EXPECT_LT(music->time(), 0.1f);
}

TEST_F(AudioControllerTest, PlayedEffectsCutEachOtherOffOneShotsOverlap)
{
    AudioController& audio = Make();
    audio.PlaySFXByName("move_car");
    audio.PlaySFXByName("move_car");
    // The second played effect took the voice of the first, so there is one. The two one-shots
    // below add a voice each, 1 + 2 = 3. No frame is stepped, so no voice can run out during the
    // test.
    EXPECT_EQ(effects->voiceCount(), 1);
    audio.PlaySFXByNameOneShot("win");
    audio.PlaySFXByNameOneShot("win");
    EXPECT_EQ(effects->voiceCount(), 3);
    audio.PlaySFXByName("win");
    EXPECT_EQ(effects->voiceCount(), 3); // the one-shots play on; the played effect is replaced
}

TEST_F(AudioControllerTest, MissingClipNameIsLoggedOncePerNameAndPlaysNothing)
{
    AudioController& audio = Make();
    LogCapture log;
    audio.PlaySFXByName("no_such_effect");
    audio.PlaySFXByNameOneShot("no_such_effect");
    audio.PlayBGMByName("no_such_music");
    audio.PlayBGMByName("no_such_music");
    EXPECT_EQ(effects->voiceCount(), 0);
    // The music source ends up with no clip at all after an unknown name, so an earlier clip does
    // not stay on it.
    EXPECT_FALSE(music->clip);
    // Counts the lines that hold the part both names share; the comparison adds 1 or 0. Each name
    // was asked for twice, so 2 and not 4 shows the once-per-name rule. The effect name came
    // through two different methods, which must share that memory.
    int warnings = 0;
    for (const auto& line : log.lines)
        warnings += line.text.find("no_such_") != std::string::npos;
    EXPECT_EQ(warnings, 2);
    // The type chooses where the name is looked up: "main" is a music clip, so it is found as BGM
    // and not as SFX, and a type cast from 7 finds nothing.
    EXPECT_FALSE(audio.GetClipByName("main", AudioType(7)));
    EXPECT_TRUE(audio.GetClipByName("main", AudioType::BGM));
    EXPECT_FALSE(audio.GetClipByName("main", AudioType::SFX));
}

TEST_F(AudioControllerTest, PauseHoldsTheMusicFocusResumesItMuteSilencesBothSources)
{
    AudioController& audio = Make();
    audio.PlaySFXByName("move_car");
    // The application events are called by hand here. A pause holds the music source but not the
    // effects source, and gaining focus is enough to resume the music, without an
    // OnApplicationPause(false). The test never starts the music itself: it has been playing since
    // Make().
    audio.OnApplicationPause(true);
    EXPECT_TRUE(music->paused());
    EXPECT_FALSE(effects->paused());
    audio.OnApplicationFocus(true);
    EXPECT_FALSE(music->paused());
    EXPECT_TRUE(music->isPlaying());

    audio.SetIsMuted(true);
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(effects->mute());
    audio.SetIsMuted(false);
    EXPECT_FALSE(music->mute() || effects->mute());
}

TEST_F(AudioControllerTest, PlayAudioPlaysItsEffectOverOthersThroughTheControllersObject)
{
    // The result is dropped because nothing hands the controller to PlayAudio; the component has
    // to find it by itself.
    Make();
    engine::GameObject& button = scene().CreateObject("Button");
    auto& play = button.AddComponent<PlayAudio>();
    play.m_SFXName = "win";
    engine::Runtime::Get().Step(0.016f);
    play.PlayAudioClip();
    play.PlayAudioClip();
    // Two calls give two voices, so the component plays one-shots; a played effect would have
    // replaced the first and left 1.
    EXPECT_EQ(effects->voiceCount(), 2);
}

/*
 * Checks the audio manager's channels, volumes, fades and stored settings, mostly against a
 * recording device that notes what each channel was told. Music uses two channels: plain plays and
 * fades stay on the current one, while a cross-fade moves to the other, and every fade advances
 * with the frames the test steps. Mute flags and player levels go through a real profile store, so
 * tests can change them behind the manager's back. The last test swaps in a loopback mixer and
 * measures the sound itself.
 */
#include "game/services/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/audio.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/audio_content.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/openal/loopback_audio_device.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "support/recording_audio.h"
#include "support/signal_measure.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

using test::RecordingChannel;
using test::RecordingDevice;

// Channels are told apart by the name of their clip, so the sound is just a short constant level.
ClipRef NamedClip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->pcm.assign(100, ToPcm(0.1f));
  return clip;
}

// The entries' names differ from their clips' names in the capital letter, which lets the tests
// see that lookup goes by the entry's exact name. An effect lists its volume, its lowest and
// highest pitch and whether it loops; "Fill" has equal pitch bounds, so its pitch is fixed.
AudioContent TestContent() {
  AudioContent content;
  content.sfxMasterVolume = 0.6f;
  content.musicMasterVolume = 0.7f;
  content.sfxList = {{"Shot", NamedClip("shot"), 0.5f, 0.9f, 1.1f, false},
                     {"Fill", NamedClip("fill"), 0.8f, 1.0f, 1.0f, true}};
  content.musicList = {{"Main", NamedClip("main")}, {"Boss", NamedClip("boss")}};
  return content;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // The store and the device are installed before the manager is made, because its start-up reads
  // the stored levels and asks the device for its channels.
  void SetUp() override {
    store = SqliteProfileStore::Open(dir.File("profile.db"));
    Prefs::Install(store.get());
    Audio::Install(&device);
    manager = TestContent().CreateManager(engine.scene());
    driver.Step();
  }
  // Runs before the members are destroyed, so neither global is left pointing at a dead store or
  // device.
  void TearDown() override {
    Audio::Install(nullptr);
    Prefs::Install(nullptr);
  }

  // Channels are kept in the order they were made: the effects in list order at 0 and 1, then the
  // two music channels at 2 and 3.
  RecordingChannel* Effect(size_t i) const { return device.channels.at(i); }
  RecordingChannel* Music1() const {
    return static_cast<RecordingChannel*>(manager->musicSource());
  }
  RecordingChannel* Music2() const {
    return static_cast<RecordingChannel*>(manager->musicSource2());
  }
  // Returns the warnings alone, in the order they were logged, so that a test can compare the full
  // list.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
      if (line.level == LogLevel::Warning) out.push_back(line.text);
    }
    return out;
  }
  // Sixty frames make one second of game time at normal time scale; the tests below count their
  // fades in these frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) driver.Step();
  }

  // Declared before the store, so the folder is removed only after the store in it has been
  // destroyed.
  testing::TempDir dir;
  testing::LogCapture log;
  std::unique_ptr<SqliteProfileStore> store;
  RecordingDevice device;  // outlives the engine, whose teardown frees the channels
  Engine engine;
  FixedStepDriver driver{engine};
  // Owned by the scene, not by the fixture.
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, StartUpGivesEveryEffectItsChannelAndTwoLoopingMusicChannels) {
  ASSERT_EQ(AudioManager::Instance(), manager);
  ASSERT_EQ(device.channels.size(), 4u);
  EXPECT_EQ(Effect(0)->ClipName(), "shot");
  EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.6f * 0.5f);
  // The pitch is drawn from the effect's range, so only its bounds can be checked.
  EXPECT_GE(Effect(0)->Pitch(), 0.9f);
  EXPECT_LE(Effect(0)->Pitch(), 1.1f);
  EXPECT_FALSE(Effect(0)->Loop());
  EXPECT_TRUE(Effect(1)->Loop());
  EXPECT_EQ(Music1(), device.channels[2]);
  EXPECT_EQ(Music2(), device.channels[3]);
  EXPECT_TRUE(Music1()->Loop());
  EXPECT_TRUE(Music2()->Loop());
  EXPECT_TRUE(manager->gameObject().IsPersistent());
}

TEST_F(AudioManagerTest, UnknownNamesWarnAndChangeNothing) {
  manager->PlaySFX("Player_Shot");
  manager->StopSFX("shot");  // names are compared exactly
  manager->PlayMusic("main");
  manager->PlayMusicWithFade("Menu", 1.0f);
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Sound Effect named 'Player_Shot' not found!",
                                                  "Sound Effect named 'shot' not found!",
                                                  "Music named 'main' not found!",
                                                  "Music named 'Menu' not found!"}));
  // Neither count can be negative, so a sum of zero means that both are zero.
  for (RecordingChannel* channel : device.channels) {
    EXPECT_EQ(channel->plays + channel->stops, 0);
    EXPECT_TRUE(channel->oneShots.empty());
  }
  EXPECT_FALSE(manager->firstMusicSourceIsPlaying());
}

TEST_F(AudioManagerTest, OneShotsOverlapOnTheEffectsChannelEachWithAFreshPitch) {
  for (int i = 0; i < 50; ++i) manager->PlaySFX("Shot");
  ASSERT_EQ(device.channels.size(), 4u);  // rapid repeats make no channels
  const auto& shots = Effect(0)->oneShots;
  ASSERT_EQ(shots.size(), 50u);
  float lowest = 2.0f, highest = 0.0f;
  for (const auto& shot : shots) {
    EXPECT_EQ(shot.clip, "shot");
    EXPECT_FLOAT_EQ(shot.volumeScale, 0.5f);  // heard at 0.5 x 0.5 x 0.6
    lowest = std::min(lowest, shot.pitch);
    highest = std::max(highest, shot.pitch);
  }
  EXPECT_GE(lowest, 0.9f);
  EXPECT_LE(highest, 1.1f);
  // The range is 0.2 wide. Fifty even draws practically never all fall within half of it, whereas
  // one pitch reused for all of them would give a spread of zero.
  EXPECT_GT(highest - lowest, 0.1f);  // drawn anew for every play
  EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.3f);
  EXPECT_EQ(Effect(0)->plays, 0);
}

// The flag is written straight to the store and takes effect at the next play. A muted effect is
// still started, only at volume zero, and the looping one goes through a plain play that restarts
// it, hence two plays and no one-shots.
TEST_F(AudioManagerTest, MutedEffectsStillPlayAtVolumeZeroAndALoopRestarts) {
  Prefs::SetInt("SFXMuted", 1);
  manager->PlaySFX("Shot");
  EXPECT_EQ(Effect(0)->oneShots.size(), 1u);
  EXPECT_EQ(Effect(0)->Volume(), 0.0f);
  manager->PlaySFX("Fill");
  manager->PlaySFX("Fill");
  EXPECT_EQ(Effect(1)->plays, 2);
  EXPECT_TRUE(Effect(1)->IsPlaying());
  EXPECT_EQ(Effect(1)->Volume(), 0.0f);

  Prefs::SetInt("SFXMuted", 2);  // only exactly 1 mutes
  manager->PlaySFX("Fill");
  EXPECT_FLOAT_EQ(Effect(1)->Volume(), 0.8f * 0.6f);
  manager->StopSFX("Fill");
  EXPECT_FALSE(Effect(1)->IsPlaying());
}

// No cross-fade has flipped the channels yet, so the second one is current. A later plain play
// replaces the clip on that same channel.
TEST_F(AudioManagerTest, FirstMusicPlaysOnTheSecondChannelAtMasterVolume) {
  manager->PlayMusic("Main");
  EXPECT_EQ(Music2()->ClipName(), "main");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
  EXPECT_FALSE(Music1()->IsPlaying());

  Prefs::SetInt("MusicMuted", 1);
  manager->PlayMusic("Boss");
  EXPECT_EQ(Music2()->ClipName(), "boss");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_EQ(Music2()->Volume(), 0.0f);
}

// The given time is spent twice, half a second down and half a second up, on a single channel.
// After 15 of the 30 frames down, the volume is half of 0.7, which is 0.35; by frame 31 the clip
// has just been switched.
TEST_F(AudioManagerTest, FadeSwitchesAtSilenceAndFadesInShortOfFullVolume) {
  manager->PlayMusic("Main");
  manager->PlayMusicWithFade("Boss", 0.5f);
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);  // first step set at once
  Frames(15);                                 // a quarter second of game time
  EXPECT_NEAR(Music2()->Volume(), 0.35f, 0.03f);
  EXPECT_EQ(Music2()->ClipName(), "main");
  Frames(16);
  EXPECT_EQ(Music2()->ClipName(), "boss");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_LT(Music2()->Volume(), 0.1f);
  // Each frame of the fade-in adds 0.7 / 30, about 0.023. Ending one step short gives about 0.677,
  // which lies between the two bounds.
  Frames(40);
  EXPECT_LT(Music2()->Volume(), 0.7f);
  EXPECT_GT(Music2()->Volume(), 0.65f);
  EXPECT_FALSE(Music1()->IsPlaying());
}

TEST_F(AudioManagerTest, FadeWithMusicMutedOrNoTimeSwitchesAtOnce) {
  manager->PlayMusic("Main");
  manager->SetMusicVolume(0.4f);
  // Writing the flag directly leaves the channel at 0.4, where SetMusicMute would have set it to
  // zero. The check can thus show that this path does not touch the volume.
  Prefs::SetInt("MusicMuted", 1);
  manager->PlayMusicWithFade("Boss", 2.0f);
  EXPECT_EQ(Music2()->ClipName(), "boss");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.4f);  // left as it was

  Prefs::SetInt("MusicMuted", 0);
  manager->PlayMusicWithFade("Main", 0.0f);
  EXPECT_EQ(Music2()->ClipName(), "main");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.4f);
}

// The volumes run as 1 - t and t, so halfway both stand at 0.5, where scaling by the master volume
// would give 0.35. After 61 frames the second is over: the old channel is stopped and the new one
// rests just below 1.
TEST_F(AudioManagerTest, CrossFadeRunsBothChannelsUnscaledAndStopsTheOldOne) {
  manager->PlayMusic("Main");
  manager->PlayMusicWithCrossFade("Boss", 1.0f);
  EXPECT_TRUE(manager->firstMusicSourceIsPlaying());
  EXPECT_EQ(Music1()->ClipName(), "boss");
  EXPECT_TRUE(Music1()->IsPlaying());
  Frames(30);
  EXPECT_NEAR(Music2()->Volume(), 0.5f, 0.03f);  // not times musicMasterVolume
  EXPECT_NEAR(Music1()->Volume(), 0.5f, 0.03f);
  EXPECT_TRUE(Music2()->IsPlaying());
  Frames(31);
  EXPECT_FALSE(Music2()->IsPlaying());
  EXPECT_TRUE(Music1()->IsPlaying());
  EXPECT_GT(Music1()->Volume(), 0.95f);
  EXPECT_LT(Music1()->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, CrossFadeToUnknownMusicStillFlipsTheChannels) {
  manager->PlayMusicWithCrossFade("Nothing", 1.0f);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Music named 'Nothing' not found!"});
  // A plain play lands on the current channel, so finding the clip on the first one proves the
  // flip.
  manager->PlayMusic("Main");
  EXPECT_EQ(Music1()->ClipName(), "main");
  EXPECT_FALSE(Music2()->IsPlaying());
}

TEST_F(AudioManagerTest, MutedCrossFadeStopsTheOldChannelAtOnce) {
  manager->PlayMusic("Main");
  // A value that no master volume or fade would produce, so that any write to the channel's volume
  // shows.
  Music1()->SetVolume(0.25f);
  Prefs::SetInt("MusicMuted", 1);
  manager->PlayMusicWithCrossFade("Boss", 1.0f);
  EXPECT_FALSE(Music2()->IsPlaying());
  EXPECT_TRUE(Music1()->IsPlaying());
  EXPECT_FLOAT_EQ(Music1()->Volume(), 0.25f);  // its previous volume
}

// The fade stays on the current channel and flips nothing. A step is 0.7 / 60, about 0.012, so the
// last value before the stop lies well below 0.05.
TEST_F(AudioManagerTest, StopWithFadeFadesThenStopsOrStopsAtOnce) {
  manager->PlayMusic("Main");
  manager->StopMusicWithFade(1.0f);
  Frames(30);
  EXPECT_NEAR(Music2()->Volume(), 0.35f, 0.03f);
  EXPECT_TRUE(Music2()->IsPlaying());
  Frames(31);
  EXPECT_FALSE(Music2()->IsPlaying());
  EXPECT_LT(Music2()->Volume(), 0.05f);  // left at its last faded value
  EXPECT_FALSE(manager->firstMusicSourceIsPlaying());

  manager->PlayMusic("Main");
  manager->StopMusicWithFade(0.0f);
  EXPECT_FALSE(Music2()->IsPlaying());
  manager->PlayMusic("Main");
  Prefs::SetInt("MusicMuted", 1);
  // No frame is stepped before the check, so the five seconds are skipped altogether when music is
  // muted.
  manager->StopMusicWithFade(5.0f);
  EXPECT_FALSE(Music2()->IsPlaying());
}

TEST_F(AudioManagerTest, DeathFadeWaitsWhileTimeStandsStillThenEnds) {
  manager->PlayMusic("Main");
  manager->StopMusicWithFade(1.0f);
  engine.time.timeScale = 0.0f;  // the revive offer
  // Five seconds of frames against a one-second fade: the fade counts game time, so it does not
  // move at all and needs its full second afterwards.
  Frames(300);
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
  EXPECT_TRUE(Music2()->IsPlaying());
  engine.time.timeScale = 1.0f;
  Frames(61);
  EXPECT_FALSE(Music2()->IsPlaying());
  Frames(120);
  EXPECT_FALSE(Music2()->IsPlaying());  // nothing restarts it
}

TEST_F(AudioManagerTest, ResumingMusicCallsOffTheWaitingDeathFade) {
  manager->PlayMusic("Main");
  manager->StopMusicWithFade(1.0f);
  engine.time.timeScale = 0.0f;  // the revive offer and the countdown
  Frames(300);
  engine.time.timeScale = 1.0f;
  manager->ResumeMusic("Main");
  // Three times the length of the fade, so one that was still waiting would have stopped the music
  // by now.
  Frames(180);
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_EQ(Music2()->ClipName(), "main");
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
  // Muted, it comes back silent, as any play does.
  Prefs::SetInt("MusicMuted", 1);
  manager->ResumeMusic("Main");
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.0f);
}

// The effects' new master volume is multiplied by each effect's own: 0.5 x 0.5 = 0.25 and 0.8 x
// 0.5 = 0.4. No play is needed for a setting to be heard, and lifting the mute brings back the
// volume set before it.
TEST_F(AudioManagerTest, VolumeAndMuteSettingsApplyAtOnceAndMuteIsStored) {
  manager->SetSFXVolume(0.5f);
  EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.25f);
  EXPECT_FLOAT_EQ(Effect(1)->Volume(), 0.4f);
  manager->SetSFXMute(true);
  EXPECT_EQ(Effect(0)->Volume(), 0.0f);
  EXPECT_EQ(Effect(1)->Volume(), 0.0f);
  EXPECT_EQ(Prefs::GetInt("SFXMuted"), 1);
  EXPECT_TRUE(manager->IsSFXMuted());
  manager->SetSFXMute(false);
  EXPECT_FLOAT_EQ(Effect(1)->Volume(), 0.4f);
  EXPECT_EQ(Prefs::GetInt("SFXMuted"), 0);

  manager->SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(Music1()->Volume(), 0.3f);
  // Both music channels follow the setting, whichever of them is current.
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.3f);
  manager->SetMusicMute(true);
  EXPECT_EQ(Music1()->Volume(), 0.0f);
  EXPECT_EQ(Prefs::GetInt("MusicMuted"), 1);
  EXPECT_TRUE(manager->IsMusicMuted());
  manager->SetMusicMute(false);
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.3f);
  EXPECT_FALSE(manager->IsMusicMuted());
}

TEST_F(AudioManagerTest, TheAmbientLoopCarriesOnWhenAskedAgainAndFadesOutForGood) {
  manager->PlayAmbient("Boss", 1.0f);
  ASSERT_EQ(Music2()->ClipName(), "boss");
  // Ten frames past the one-second fade-in, which ends at exactly the master volume, unlike the
  // fade of PlayMusicWithFade.
  Frames(70);
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
  // From the game-over screen back to the menu: no restart, no dip.
  manager->PlayAmbient("Boss", 1.0f);
  Frames(5);
  // A single play over both requests proves that the loop was not restarted.
  EXPECT_EQ(Music2()->plays, 1);
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
  EXPECT_TRUE(manager->AmbientPlaying());

  manager->StopAmbient(0.5f);
  Frames(10);
  EXPECT_GT(Music2()->Volume(), 0.0f);
  EXPECT_LT(Music2()->Volume(), 0.7f);
  Frames(30);
  EXPECT_FALSE(Music2()->IsPlaying());
  EXPECT_FALSE(manager->AmbientPlaying());

  manager->PlayAmbient("Nothing", 1.0f);
  EXPECT_EQ(Warnings().back(), "Music named 'Nothing' not found!");
}

// The music takes over the very channel the ambient loop was fading on. Ninety frames outlast the
// one-second fade, so a leftover fade would have lowered or stopped the music by the time of the
// checks.
TEST_F(AudioManagerTest, MusicThatTakesOverDuringTheAmbientFadeKeepsItsVolume) {
  manager->PlayAmbient("Boss", 2.0f);
  Frames(20);
  manager->StopAmbient(1.0f);
  manager->PlayMusic("Main");
  Frames(90);
  EXPECT_EQ(Music2()->ClipName(), "main");
  EXPECT_TRUE(Music2()->IsPlaying());
  EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f);
}

// The player's levels scale the scene's master volumes, are stored, and come back at the next
// start; whatever the profile holds, a level stays within 0..1.
TEST_F(AudioManagerTest, PlayerLevelsAreStoredAppliedAndKeptInRange) {
  struct Case {
    float music, effects;            // asked for
    float musicHeard, effectsHeard;  // kept
  };
  // Values beyond the range go to its nearer end, 7 to 1 and -3 to 0, while a value that is not a
  // number becomes full level.
  const Case cases[] = {{0.5f, 0.25f, 0.5f, 0.25f},
                        {0.0f, 1.0f, 0.0f, 1.0f},
                        {7.0f, -3.0f, 1.0f, 0.0f},
                        {std::nanf(""), std::nanf(""), 1.0f, 1.0f}};
  manager->PlayMusic("Main");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    manager->SetMusicLevel(c.music);
    manager->SetSFXLevel(c.effects);
    EXPECT_FLOAT_EQ(manager->MusicLevel(), c.musicHeard);
    EXPECT_FLOAT_EQ(manager->SFXLevel(), c.effectsHeard);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), c.musicHeard);
    EXPECT_FLOAT_EQ(Music2()->Volume(), 0.7f * c.musicHeard);
    EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.6f * c.effectsHeard * 0.5f);
    // A play works the volume out again, and it must agree with what setting the level had already
    // applied.
    manager->PlaySFX("Shot");
    EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.6f * c.effectsHeard * 0.5f);
  }
  // Muted, a new level is kept for later and nothing sounds.
  manager->SetSFXMute(true);
  manager->SetSFXLevel(0.5f);
  EXPECT_EQ(Effect(0)->Volume(), 0.0f);
  manager->SetSFXMute(false);
  EXPECT_FLOAT_EQ(Effect(0)->Volume(), 0.6f * 0.5f * 0.5f);

  // The next start of the game reads them back, hostile values included.
  Prefs::SetFloat("MusicVolume", 0.4f);
  // Written past SetSFXLevel, so the limit has to be applied when the value is read: 42 counts as
  // 1 and leaves the master at 0.6. The music level of 0.4 gives 0.7 x 0.4 = 0.28.
  Prefs::SetFloat("SFXVolume", 42.0f);
  engine.scene().Destroy(&manager->gameObject());
  // The old manager has to be gone before the next one is made, since a newcomer destroys itself
  // while another is in place.
  driver.Step();
  ASSERT_EQ(AudioManager::Instance(), nullptr);
  AudioManager* fresh = TestContent().CreateManager(engine.scene());
  driver.Step();
  ASSERT_EQ(AudioManager::Instance(), fresh);
  EXPECT_FLOAT_EQ(fresh->musicMasterVolume, 0.7f * 0.4f);
  EXPECT_FLOAT_EQ(fresh->sfxMasterVolume, 0.6f);
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  // A Ref can still be asked whether its object is alive after the step has destroyed it; a plain
  // pointer could not.
  Ref<AudioManager> second = TestContent().CreateManager(engine.scene());
  driver.Step();
  EXPECT_FALSE(second.Alive());
  EXPECT_EQ(AudioManager::Instance(), manager);
  EXPECT_EQ(device.channels.size(), 4u);  // the newcomer made none
  manager->PlaySFX("Shot");
  EXPECT_EQ(Effect(0)->oneShots.size(), 1u);
}

// The whole road: data-made clips through the real mixer, heard at volume x volume x master.
TEST(AudioManagerLoopbackTest, EffectIsHeardAtItsVolumeSquaredTimesMaster) {
  testing::TempDir dir;
  auto store = SqliteProfileStore::Open(dir.File("profile.db"));
  Prefs::Install(store.get());
  std::string error;
  auto device = LoopbackAudioDevice::Open(44100, error);
  ASSERT_TRUE(device) << error;
  Audio::Install(device.get());
  {
    // One second of a 500 Hz tone at amplitude 0.5, longer than the two renders below together, so
    // the sound does not run out while it is measured.
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 500.0 * i / 44100));
    }
    auto tone = std::make_shared<AudioClip>(AudioClip::FromFloats("tone", 44100, samples));
    AudioContent content;
    content.sfxMasterVolume = 0.8f;
    content.sfxList = {{"Tone", tone, 0.5f, 1.0f, 1.0f, false}};
    // Lives in the inner block, so the engine and its manager are gone before the device is
    // uninstalled and destroyed.
    Engine engine;
    AudioManager* manager = content.CreateManager(engine.scene());
    manager->PlaySFX("Tone");
    // This first stretch is thrown away to keep the start of the sound out of the measurement.
    device->Render(2205);
    const auto heard = device->Render(22050);
    // On more than one channel the mono tone is expected at the square root of one half on each
    // side.
    const double gain = device->Channels() == 1 ? 1.0 : std::sqrt(0.5);
    // The RMS of a sine is its amplitude over the square root of 2, about 0.354. The effect's
    // volume counts twice, on the channel and on the one-shot: 0.354 x 0.5 x 0.5 x 0.8 is about
    // 0.071, or 0.05 per side in stereo.
    const double expected = 0.5 / std::sqrt(2.0) * 0.5 * 0.5 * 0.8 * gain;
    EXPECT_NEAR(test::Rms(test::ChannelOf(heard, device->Channels(), 0)), expected,
                expected * 0.05);
  }
  Audio::Install(nullptr);
  Prefs::Install(nullptr);
}

}  // namespace
}  // namespace sv

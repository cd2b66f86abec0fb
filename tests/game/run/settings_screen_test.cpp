/*
 * Plays the settings of the real game scene with taps and checks what is shown, what is written to
 * Prefs and how sound, vibration and links respond. Where a stored value matters, it goes into
 * Prefs before OpenMenu loads the scene, so that the screen is seen picking it up. Recorders for
 * vibration, links and sound take the place of the device, which lets a test count calls and read
 * volumes. The last test confirms the reset and waits for the scene to be loaded again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/link_opener.h"
#include "engine/services/vibrator.h"
#include "engine/store/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/names/profile_keys.h"
#include "game/powerups/powerup_list.h"
#include "game/services/audio_manager.h"
#include "game/services/haptic_feedback.h"
#include "game/shop/ship_list.h"
#include "game/tutorials/tutorial_game.h"
#include "tests/game/run/filled_profile.h"
#include "tests/game/tapping_scene_fixture.h"
#include "tests/support/recording_audio.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(long long milliseconds) override { calls.push_back(milliseconds); }
  void Cancel() override {}
  std::vector<long long> calls;
};

class RecordingLinks : public LinkOpener {
 public:
  bool OpenURL(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

// The real "game" scene on the main menu, played with taps.
class SettingsScreen : public TappingSceneFixture {
 protected:
  // The assertion leaves only this helper when it fails; the calling test goes on.
  void OpenMenu() {
    LoadGame();
    Step(2);
    ASSERT_EQ(State(), "menu");
  }
  GameObject* Find(const char* name) const { return engine->scene().Find(name); }
  // A name that is not found counts as not shown, so a hidden check proves something only beside a
  // check that the same object does appear.
  bool Shown(const char* name) const {
    GameObject* object = Find(name);
    return object && object->ActiveInHierarchy();
  }
  Toggle* Switch(const char* name) const {
    GameObject* row = Find(name);
    return row ? row->GetComponent<Toggle>() : nullptr;
  }
  float TimeScale() const { return engine->time.timeScale; }
};

TEST_F(SettingsScreen, OpeningStopsGameTimeAndBackOrTheBackKeyResumesIt) {
  OpenMenu();
  EXPECT_FALSE(Shown("SettingsCanvas"));
  // Both rounds run in one loaded scene, so the second also shows that the settings open again
  // after being closed.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "back button");
    Tap("SettingsButton");
    ASSERT_TRUE(Shown("SettingsCanvas"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("CreditsPanel"));
    EXPECT_FALSE(Shown("ResetPanel"));
    EXPECT_EQ(TimeScale(), 0);
    const double gameTime = engine->time.time;
    Step(30);
    EXPECT_EQ(engine->time.time, gameTime) << "game time stands still under the settings";

    if (byKey) {
      driver->Back(driver->Frame());
      Step(2);
    } else {
      Tap("SettingsBackButton");
    }
    EXPECT_FALSE(Shown("SettingsCanvas"));
    EXPECT_EQ(TimeScale(), 1);
    Step(5);
    EXPECT_GT(engine->time.time, gameTime);
    EXPECT_TRUE(Shown("MenuCanvas")) << "the menu is still there to start from";
  }
}

TEST_F(SettingsScreen, CreditsAndTheResetConfirmationTakeTurnsWithTheSettings) {
  OpenMenu();
  Tap("SettingsButton");
  Tap("CreditsButton");
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("CreditsPanel"));
  Tap("CreditsBackButton");
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("CreditsPanel"));

  Prefs::SetInt(keys::kMoney, 50);
  Tap("ResetButton");
  EXPECT_TRUE(Shown("ResetPanel"));
  EXPECT_TRUE(Shown("SettingsPanel")) << "the confirmation lies over the settings";
  Tap("ResetNoButton");
  EXPECT_FALSE(Shown("ResetPanel"));
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(Prefs::GetInt(keys::kMoney), 50) << "cancelling changes nothing";
  EXPECT_EQ(TimeScale(), 0) << "still in the settings";

  // The back key leaves from the credits too, and the next visit starts on the settings.
  Tap("CreditsButton");
  driver->Back(driver->Frame());
  Step(2);
  EXPECT_FALSE(Shown("SettingsCanvas"));
  EXPECT_EQ(TimeScale(), 1);
  Tap("SettingsButton");
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("CreditsPanel"));
}

TEST_F(SettingsScreen, EachSwitchShowsAndStoresItsSetting) {
  struct Case {
    const char* row;
    std::string key;
    int stored;       // value before the scene loads; absent when kAbsent
    bool shownOn;     // what the switch shows for it
    int afterTap;     // the value a tap writes
    int afterSecond;  // and a second tap
  };
  // Also serves as the default when reading back, so a missing key cannot pass for a 0 or 1 that
  // was written.
  constexpr int kAbsent = -99;
  // The sound key holds the opposite of its switch: on means not muted, so the first tap from on
  // writes 1. The other two store 1 for on; a vibration value of -3 shows off and 5 shows on, and
  // a tap then writes plain 1 or 0. An absent key shows on for all three.
  const Case cases[] = {
      {"SoundToggle", std::string(keys::kSFXMuted), kAbsent, true, 1, 0},
      {"SoundToggle", std::string(keys::kSFXMuted), 1, false, 0, 1},
      {"SoundToggle", std::string(keys::kSFXMuted), 2, true, 1, 0},  // only exactly 1 mutes
      {"VibrationsToggle", std::string(keys::kCanVibrate), kAbsent, true, 0, 1},
      {"VibrationsToggle", std::string(keys::kCanVibrate), 0, false, 1, 0},
      {"VibrationsToggle", std::string(keys::kCanVibrate), -3, false, 1, 0},
      {"VibrationsToggle", std::string(keys::kCanVibrate), 5, true, 0, 1},
      {"NotificationsToggle", std::string(keys::kNotificationsOn), kAbsent, true, 0, 1},
      {"NotificationsToggle", std::string(keys::kNotificationsOn), 0, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " with " + c.key + " = " + std::to_string(c.stored));
    if (c.stored == kAbsent) {
      Prefs::DeleteKey(c.key);
    } else {
      Prefs::SetInt(c.key, c.stored);
    }
    // Loads the scene anew for each case, after the value is stored; the toggle has to be looked
    // up again each time too.
    OpenMenu();
    Tap("SettingsButton");
    Toggle* toggle = Switch(c.row);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->IsOn(), c.shownOn);
    EXPECT_EQ(toggle->graphic->ActiveSelf(), c.shownOn);
    EXPECT_EQ(toggle->offGraphic->ActiveSelf(), !c.shownOn);
    EXPECT_EQ(Prefs::HasKey(c.key), c.stored != kAbsent) << "showing a setting writes nothing";

    Tap(c.row);
    EXPECT_EQ(Prefs::GetInt(c.key, kAbsent), c.afterTap);
    EXPECT_EQ(toggle->IsOn(), !c.shownOn);
    EXPECT_EQ(toggle->graphic->ActiveSelf(), !c.shownOn);
    Tap(c.row);
    EXPECT_EQ(Prefs::GetInt(c.key, kAbsent), c.afterSecond);
  }
}

// With the audio manager of the game: the switch mutes and restores every effect as it stores
// the setting, and the music plays on.
class SettingsScreenWithSound : public SettingsScreen {
 protected:
  test::TestAudio audio;  // torn down after the engine, which TearDown resets first
};

TEST_F(SettingsScreenWithSound, SoundSwitchMutesAndRestoresEveryEffect) {
  // Created before the scene loads; the check of Instance below makes sure that loading did not
  // put another manager in its place.
  AudioManager* manager = audio.CreateManager(engine->scene());
  OpenMenu();
  Tap("SettingsButton");
  ASSERT_EQ(AudioManager::Instance(), manager);
  test::RecordingChannel* click = audio.Channel("UI_ButtonClick");
  ASSERT_NE(click, nullptr);
  const float loud = click->Volume();
  ASSERT_GT(loud, 0) << "the click has played";

  Tap("SoundToggle");
  EXPECT_EQ(Prefs::GetInt(keys::kSFXMuted), 1);
  EXPECT_TRUE(manager->IsSFXMuted());
  for (const std::string& effect : test::GameSoundNames()) {
    if (test::RecordingChannel* channel = audio.Channel(effect)) {
      EXPECT_EQ(channel->Volume(), 0) << effect;
    }
  }
  EXPECT_FALSE(manager->IsMusicMuted()) << "the switch is for effects only";

  Tap("SoundToggle");
  EXPECT_EQ(Prefs::GetInt(keys::kSFXMuted), 0);
  EXPECT_FLOAT_EQ(click->Volume(), loud);
}

// The music and effects levels: shown from the profile, set by a press or a drag on the slider
// or by steps, stored at once and heard at once.
TEST_F(SettingsScreenWithSound, LevelSlidersShowStoreAndApplyTheLevels) {
  struct Case {
    const char* row;
    std::string key;
    float stored;  // below 0: absent
    float shown;
    float pressAt;  // share of the slider's width the press lands on
    float kept;     // the level stored after it
  };
  // A stored 3.0 is shown as 1.0, the top of the range. The kept level lies on one of the slider's
  // steps: a press at 0.62 keeps 0.6, one at 0.25 keeps 0.25. Presses at 0 and 1 test both ends.
  const Case cases[] = {
      {"MusicLevel", std::string(keys::kMusicVolume), -1, 1.0f, 0.25f, 0.25f},
      {"MusicLevel", std::string(keys::kMusicVolume), 0.4f, 0.4f, 0.0f, 0.0f},
      {"EffectsLevel", std::string(keys::kSFXVolume), 3.0f, 1.0f, 0.62f, 0.6f},
      {"EffectsLevel", std::string(keys::kSFXVolume), 0.5f, 0.5f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " from " + std::to_string(c.stored));
    if (c.stored < 0) {
      Prefs::DeleteKey(c.key);
    } else {
      Prefs::SetFloat(c.key, c.stored);
    }
    // The test manager's master volumes are 1: what it plays at is the player's level.
    AudioManager* manager = audio.CreateManager(engine->scene());
    OpenMenu();
    ASSERT_EQ(AudioManager::Instance(), manager);
    Tap("SettingsButton");
    Step(60);  // the panel has popped in: the slider stands at its full size
    GameObject* area = Find(c.row)->FindChild("Slider");
    Slider* slider = area->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->Value(), c.shown);
    // Uses lround rather than a plain cast, since a float product slightly under a whole number
    // would lose a percent.
    EXPECT_EQ(slider->valueText->text, std::to_string(int(std::lround(c.shown * 100))) + "%");

    // A press on the slider, a little drag past it and back, and the release.
    const Rect r = area->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 screen = engine->camera.screenSize;
    // The driver takes points as shares of the screen, so pixels are divided by its size. With
    // pressAt 0.25 the point lies a quarter of the way along the slider at half its height; the
    // second point lies 30 percent of the slider's width past its right end.
    const Vec2 at{(r.x + r.w * c.pressAt) / screen.x, (r.y + r.h / 2) / screen.y};
    const Vec2 beyond{(r.x + r.w * 1.3f) / screen.x, at.y};
    // The four events are set for frames now, now + 3, now + 6 and now + 8, and Step(12) plays
    // them all. The finger comes back to its first point before the release, so the far drag must
    // leave no trace in the level kept.
    const uint64_t now = driver->Frame();
    driver->Press(now, at);
    driver->Move(now + 3, beyond);
    driver->Move(now + 6, at);
    driver->Release(now + 8, at);
    Step(12);
    EXPECT_NEAR(Prefs::GetFloat(c.key, -1), c.kept, 1e-4);
    EXPECT_NEAR(slider->Value(), c.kept, 1e-4);
    const bool music = c.key == keys::kMusicVolume;
    EXPECT_NEAR(music ? manager->musicMasterVolume : manager->sfxMasterVolume, c.kept, 1e-4);
    // A step for keys and pads.
    slider->StepBy(-1);
    // One step down from the kept level: from 0 it stays at 0 instead of going negative.
    EXPECT_NEAR(Prefs::GetFloat(c.key, -1), std::max(0.0f, c.kept - slider->step), 1e-4);
    Tap("SettingsBackButton");
    // The next round makes its own manager and expects it to be Instance, so this one goes first
    // and gets a frame to do so.
    engine->scene().Destroy(&manager->gameObject());
    Step();
  }
}

TEST_F(SettingsScreen, ReducedFlashingSwitchShowsAndStoresItsSetting) {
  Prefs::SetInt(keys::kReducedFlashing, 1);
  OpenMenu();
  Tap("SettingsButton");
  Toggle* toggle = Switch("ReducedFlashingToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn());
  Tap("ReducedFlashingToggle");
  EXPECT_EQ(Prefs::GetInt(keys::kReducedFlashing, -1), 0);
  EXPECT_FALSE(toggle->IsOn());
  Tap("ReducedFlashingToggle");
  EXPECT_EQ(Prefs::GetInt(keys::kReducedFlashing, -1), 1);
}

TEST_F(SettingsScreen, VibrationSwitchedOffSilencesEveryLaterVibration) {
  RecordingVibrator vibrator;
  // The recorder is a local variable, so Install(nullptr) at the end takes it out before it is
  // destroyed.
  HapticFeedback::Install(&vibrator);
  OpenMenu();
  Tap("SettingsButton");
  EXPECT_EQ(vibrator.calls, std::vector<long long>{10}) << "a button click vibrates";

  Tap("VibrationsToggle");
  ASSERT_EQ(Prefs::GetInt(keys::kCanVibrate, 1), 0);
  vibrator.calls.clear();
  Tap("CreditsButton");
  Tap("CreditsBackButton");
  // A direct call has to be silent as well, so the setting must be obeyed inside HapticFeedback
  // and not just by the buttons.
  HapticFeedback::Vibrate(10);
  EXPECT_TRUE(vibrator.calls.empty());

  Tap("VibrationsToggle");
  Tap("CreditsButton");
  EXPECT_EQ(vibrator.calls, std::vector<long long>{10}) << "and on again";
  HapticFeedback::Install(nullptr);
}

TEST_F(SettingsScreen, LinkButtonsOpenTheirConfiguredWebAddresses) {
  RecordingLinks links;
  LinkOpener::Install(&links);
  OpenMenu();
  Tap("SettingsButton");
  // This button is tapped with the settings panel up and the other four with the credits up, so it
  // has to come before the panels change.
  Tap("RateUsButton");
  Tap("CreditsButton");
  for (const char* button :
       {"WebsiteButton", "TwitterButton", "FacebookButton", "InstagramButton"}) {
    Tap(button);
  }
  const LinkSettings& configured = content->settings.links;
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{configured.storePage, configured.website, configured.twitter,
                                      configured.facebook, configured.instagram}));
  for (const std::string& address : links.opened) EXPECT_TRUE(IsWebAddress(address)) << address;
  LinkOpener::Install(nullptr);
}

// A profile with everything filled in, a catalogue with a ninth ship, and the reset confirmed.
TEST_F(SettingsScreen, ResetWipesProgressKeepsSettingsAndReloadsTheGame) {
  Ship ninth = content->ships.back();
  ninth.id = static_cast<int>(content->ships.size());
  ASSERT_EQ(ninth.id, 8) << "the shipped catalogue holds ships 0 to 7";
  // Added before the profile is filled and the scene loads, so both work with nine ships, ids 0 to
  // 8, and the reset has to cope with more than the shipped eight.
  content->ships.push_back(ninth);

  const std::vector<ProfileEntry> entries = FilledProfile(*content);
  Fill(profile.Store(), entries);

  OpenMenu();
  ASSERT_EQ(PowerupList::Instance()->cards.size(), content->cards.size());
  ASSERT_EQ(ShipList::Instance()->ships.size(), 9u);
  // Watches the first scene's object: once it is gone and Scripts() finds another, the old scene
  // cannot be mistaken for the new one.
  Ref<GameObject> oldScripts(Scripts());
  Tap("SettingsButton");
  Tap("ResetButton");
  Tap("ResetYesButton");
  EXPECT_EQ(TimeScale(), 1) << "the fade to the fresh scene runs on";
  // Read right after the tap and before waiting for the new scene; each entry carries the value it
  // must have after the reset, whether wiped or kept.
  for (const ProfileEntry& e : entries) {
    EXPECT_EQ(Read(profile.Store(), e), e.afterReset) << e.key;
  }

  ASSERT_TRUE(driver->RunUntil([&] { return !oldScripts.Alive() && Scripts(); }, 180))
      << "the game scene is loaded afresh";
  Step(2);
  EXPECT_EQ(State(), "menu");
  EXPECT_FALSE(Shown("SettingsCanvas"));
  EXPECT_EQ(Find("BestDistance")->GetComponent<Text>()->text, "BEST  0km");
  // The default of -1 means the key must really hold 0 after the reset.
  ASSERT_EQ(Prefs::GetInt(keys::kTutorialPassedGameplay, -1), 0);
  Tap("TapToStartArea");
  // The gameplay tutorial takes the first run again: it is running, or it has been passed.
  EXPECT_TRUE(Script<Tutorial_Game>()->isTutorialActive ||
              Prefs::GetInt(keys::kTutorialPassedGameplay, 0) == 1);
}

}  // namespace
}  // namespace sv::testing

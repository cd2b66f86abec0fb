/*
 * Drives a click-sound component on a real engine scene with a recording audio double and a
 * counting vibrator. The fixture puts the button and the component on one object, a step lets the
 * component attach its listener, and clicks are then read back as one-shots and vibration lengths.
 * Settings live in a temporary profile, so they can be changed between clicks.
 */
#include "game/services/button_click_sound.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/services/vibrator.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/services/haptic_feedback.h"
#include "game/temp_profile.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/profile_test_support.h"
#include "support/recording_audio.h"

namespace sv {
namespace {

class CountingVibrator : public Vibrator {
 public:
  void Vibrate(long long milliseconds) override { calls.push_back(milliseconds); }
  void Cancel() override {}
  std::vector<long long> calls;
};

class ButtonClickSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HapticFeedback::Install(&vibrator);
    audio.CreateManager(engine.scene());
    GameObject* object = engine.scene().Create("RetryButton");
    button = object->AddComponent<Button>();
    clickSound = object->AddComponent<ButtonClickSound>();
  }
  // The vibrator is a fixture member, so the global pointer to it is cleared before the member is
  // destroyed.
  void TearDown() override { HapticFeedback::Install(nullptr); }

  testing::TempProfile profile;
  CountingVibrator vibrator;
  test::TestAudio audio;  // before the engine: the manager's channels go first
  Engine engine;
  FixedStepDriver driver{engine};
  Button* button = nullptr;
  ButtonClickSound* clickSound = nullptr;
};

TEST_F(ButtonClickSoundTest, EveryClickSoundsAndVibratesTenMilliseconds) {
  driver.Step();  // the listener is in place before the first frame's updates
  button->Click();
  button->Click();
  EXPECT_EQ(audio.OneShots("UI_ButtonClick"), 2);
  EXPECT_EQ(vibrator.calls, (std::vector<long long>{10, 10}));

  // Both settings change after the listener is attached, so they must be honoured at click time:
  // one-shots go from 2 to 3 while vibrations stay at 2.
  Prefs::SetInt("CanVibrate", 0);
  Prefs::SetInt("SFXMuted", 1);
  button->Click();
  EXPECT_EQ(audio.OneShots("UI_ButtonClick"), 3);  // still played, at volume 0
  EXPECT_EQ(audio.Channel("UI_ButtonClick")->Volume(), 0.0f);
  EXPECT_EQ(vibrator.calls.size(), 2u);
}

TEST_F(ButtonClickSoundTest, WithoutAButtonItSaysSoOnce) {
  testing::LogCapture log;
  engine.scene().Create("Label")->AddComponent<ButtonClickSound>();
  // Two steps are run so that a message repeated per frame would give two lines.
  driver.Step();
  driver.Step();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "ButtonClickSound on 'Label' has no button to click");
  EXPECT_EQ(audio.OneShots("UI_ButtonClick"), 0);
}

}  // namespace
}  // namespace sv

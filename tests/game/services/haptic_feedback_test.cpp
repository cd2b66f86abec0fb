/*
 * Checks the static vibration front end against a recording device. Vibrate calls pass through the
 * CanVibrate setting, while cancel calls go straight to the device, and both do nothing when no
 * device is installed. The device pointer is global, so the fixture installs it on construction
 * and clears it on destruction.
 */
#include "game/services/haptic_feedback.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "game/temp_profile.h"

namespace sv {
namespace {

class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(long long milliseconds) override {
    calls.push_back("vibrate " + std::to_string(milliseconds));
  }
  void Cancel() override { calls.push_back("cancel"); }
  std::vector<std::string> calls;
};

class HapticFeedbackTest : public ::testing::Test {
 protected:
  HapticFeedbackTest() { HapticFeedback::Install(&vibrator); }
  ~HapticFeedbackTest() override { HapticFeedback::Install(nullptr); }
  testing::TempProfile profile;
  RecordingVibrator vibrator;
};

TEST_F(HapticFeedbackTest, CanVibrateSettingDecidesWhetherVibrateReachesTheDevice) {
  struct Case {
    std::optional<int> canVibrate;  // nullopt: never written
    bool vibrates;
  };
  // The absent case has to come first, because later cases write the key and nothing removes it.
  // Only values above zero, or no value, let the call through: -3 records nothing, 5 records
  // "vibrate 10".
  for (Case c :
       {Case{std::nullopt, true}, Case{0, false}, Case{-3, false}, Case{1, true}, Case{5, true}}) {
    if (c.canVibrate) Prefs::SetInt("CanVibrate", *c.canVibrate);
    vibrator.calls.clear();
    HapticFeedback::Vibrate(10);
    std::vector<std::string> expected;
    if (c.vibrates) expected.push_back("vibrate 10");
    EXPECT_EQ(vibrator.calls, expected)
        << "CanVibrate " << (c.canVibrate ? std::to_string(*c.canVibrate) : "absent");
  }
}

TEST_F(HapticFeedbackTest, CancelIgnoresTheSetting) {
  Prefs::SetInt("CanVibrate", 0);
  HapticFeedback::Cancel();
  EXPECT_EQ(vibrator.calls, std::vector<std::string>{"cancel"});
}

TEST_F(HapticFeedbackTest, WithoutAVibratorNothingHappens) {
  // Replaces the fixture's device with none, so the recorder staying empty shows that the old
  // pointer is no longer used.
  HapticFeedback::Install(nullptr);
  HapticFeedback::Vibrate(10);
  HapticFeedback::Cancel();
  EXPECT_TRUE(vibrator.calls.empty());
}

}  // namespace
}  // namespace sv

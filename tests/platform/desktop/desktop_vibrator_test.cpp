/*
 * Checks the log lines the vibrator writes when there is no controller, and that durations of zero
 * or less write none. Both tests set the log level to Debug for the calls and put the old one
 * back, as the level is shared by later tests.
 */
#include "platform/desktop/desktop_vibrator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

std::vector<std::string> Texts(const testing::LogCapture& log) {
  std::vector<std::string> texts;
  for (const auto& line : log.Lines()) texts.push_back(line.text);
  return texts;
}

TEST(DesktopVibrator, WithoutAControllerEachCallIsOneLogLine) {
  LogLevel previous = Log::Level();
  Log::SetLevel(LogLevel::Debug);
  for (bool controllerSubsystem : {false, true}) {
    // With the subsystem up there is still no controller on a test machine.
    if (controllerSubsystem && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) continue;
    // With a joystick attached the expected lines might not appear, so this round is left out,
    // after undoing the init made just above.
    if (controllerSubsystem && SDL_NumJoysticks() > 0) {
      SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
      continue;
    }
    testing::LogCapture log;
    {
      // The vibrator is destroyed before the log is read and before the subsystem goes down, so
      // its destructor must add no line either.
      DesktopVibrator vibrator;
      vibrator.Vibrate(10);
      vibrator.Cancel();
      vibrator.Vibrate(250);
    }
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{"vibrate 10 ms", "vibration cancelled", "vibrate 250 ms"}));
    if (controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  Log::SetLevel(previous);
}

TEST(DesktopVibrator, NonPositiveDurationsDoNothing) {
  testing::LogCapture log;
  LogLevel previous = Log::Level();
  Log::SetLevel(LogLevel::Debug);
  DesktopVibrator vibrator;
  vibrator.Vibrate(0);
  vibrator.Vibrate(-5);
  Log::SetLevel(previous);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace sv

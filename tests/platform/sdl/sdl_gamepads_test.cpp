/*
 * Runs SdlGamepads against SDL's virtual controllers, from plugging in to pulling out. A test
 * changes the device's state, and the fixture's Pump carries it through SDL's event queue and the
 * pads into Input, where the checks read it. Nothing shows in Input before a Pump. The second test
 * goes the other way: a vibration asked of the game's vibrator has to arrive at the connected
 * pad's rumble callback.
 */
#include "platform/sdl/sdl_gamepads.h"

#include <gtest/gtest.h>

#include "platform/desktop/desktop_vibrator.h"

namespace sv {
namespace {

// A gamepad plugged in and out while the game runs: SDL's virtual controller stands in for a
// real one, with the same events the game gets from a device.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pads.Start()) GTEST_SKIP() << "SDL's game controller support does not start here";
  }
  // The update makes SDL read the device and queue its changes. Latch comes after the queue is
  // empty, so all of them count as one frame.
  void Pump() {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Handle(e, input);
    input.Latch();
  }

  SdlGamepads pads;
  Input input;
};

TEST_F(VirtualPad, IsOpenedWhenPluggedInSteersAndLetsGoWhenPulledOut) {
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  ASSERT_EQ(pads.Connected(), 1u);
  // SDL finds a joystick by instance id only while it is open, so the Pump that lets the pads open
  // it has to come first.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Pump();
  EXPECT_TRUE(input.KeyDown(Key::Confirm));
  EXPECT_TRUE(input.KeyHeld(Key::Fire));
  EXPECT_NEAR(input.MoveDirection().x, 1, 1e-3);

  // Pulled out with the button down: nothing stays held.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  Pump();
  EXPECT_EQ(pads.Connected(), 0u);
  EXPECT_FALSE(input.KeyHeld(Key::Fire));
  EXPECT_FALSE(input.KeyHeld(Key::Right));
  EXPECT_EQ(input.MoveDirection(), (Vec2{}));
}

TEST_F(VirtualPad, TheVibrationOfTheGameRumblesTheConnectedPad) {
  struct Rumbles {
    int calls = 0;
    Uint16 low = 0, high = 0;
  } rumbles;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.userdata = &rumbles;
  // SDL takes a plain function pointer, so the lambda captures nothing and reaches the counters
  // through userdata. Returning 0 reports success.
  desc.Rumble = [](void* data, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumbles*>(data);
    ++r->calls;
    r->low = low, r->high = high;
    return 0;
  };
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  ASSERT_EQ(pads.Connected(), 1u);
  {
    DesktopVibrator vibrator;
    vibrator.Vibrate(10);
  }
  EXPECT_GE(rumbles.calls, 1);
  EXPECT_GT(rumbles.low, 0);
  EXPECT_GT(rumbles.high, 0);
  // The device holds the address of rumbles, so it is detached while that still exists.
  SDL_JoystickDetachVirtual(device);
  Pump();
}

}  // namespace
}  // namespace sv

/*
 * Feeds hand-made SDL events to SdlInput and checks what the game reads from Input. Send passes an
 * event on with the sizes of the target and the window, and Latch then turns what has gathered
 * into one frame's state, in which a press or release shows as new and a hold persists. Pointer,
 * keyboard and controller all end in the same Input, while requests to quit or to toggle full
 * screen are asked of SdlInput itself. Focus is the exception to the frame rule, as it changes
 * without a Latch.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sv {
namespace {

// A 200x100 px target in a window of 100x50 points (a high-density screen).
class SdlEvents : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e) { sdl.Handle(e, input, {200, 100}, {100, 50}); }

  // SDL_Event is a union, so the type decides which member gets filled. A which of 0 stands for a
  // real mouse; SDL_TOUCH_MOUSEID marks events SDL makes from touches.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0,
                         Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = button;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y pointing down, not
  // in points as for the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  // The scancode stays zero here, so such an event can be recognised by its keycode alone. Tests
  // that map keys by place fill it in themselves.
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
  }

  SdlInput sdl;
  Input input;
};

TEST_F(SdlEvents, MouseBecomesThePointerInTargetPixelsWithYUp) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5));
  input.Latch();
  EXPECT_TRUE(input.PointerDown());
  // Two target pixels per window point: x is 10 * 2 = 20, and y is 100 - 5 * 2 = 90 once turned to
  // point up.
  EXPECT_EQ(input.PointerPosition(), (Vec2{20, 90}));
  Send(Mouse(SDL_MOUSEMOTION, 50, 25));
  input.Latch();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), (Vec2{100, 50}));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 50));
  input.Latch();
  EXPECT_TRUE(input.PointerUp());
  EXPECT_EQ(input.PointerPosition(), (Vec2{200, 0}));
}

TEST_F(SdlEvents, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5, 0, SDL_BUTTON_RIGHT));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5, SDL_TOUCH_MOUSEID));
  input.Latch();
  EXPECT_FALSE(input.PointerDown());
  EXPECT_FALSE(input.PointerHeld());
}

TEST_F(SdlEvents, TheFirstFingerSteersAndOthersAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  input.Latch();
  EXPECT_TRUE(input.PointerDown());
  // Fractions scale by the target's size: 0.25 * 200 = 50, and 100 - 0.25 * 100 = 75.
  EXPECT_EQ(input.PointerPosition(), (Vec2{50, 75}));
  Send(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f));
  // Finger 8 moves and lifts around finger 7's motion. Neither may shift the pointer or end the
  // hold, so the position stays at finger 7's (100, 0).
  Send(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  input.Latch();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerUp());
  EXPECT_EQ(input.PointerPosition(), (Vec2{100, 0}));
  Send(Finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  input.Latch();
  EXPECT_TRUE(input.PointerUp());
  // A mouse press while a finger is down does not take over either.
  Send(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
  input.Latch();
  // The mouse at (0, 0) would have put the pointer at (0, 100); the finger's own place is still
  // reported.
  EXPECT_EQ(input.PointerPosition(), (Vec2{100, 50}));
}

TEST_F(SdlEvents, KeysMapToBackConfirmPauseAndFullScreen) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    Key expected;
    bool toggles;
  };
  for (const Case& c : {Case{SDLK_ESCAPE, KMOD_NONE, Key::Back, false},
                        Case{SDLK_AC_BACK, KMOD_NONE, Key::Back, false},
                        Case{SDLK_RETURN, KMOD_NONE, Key::Confirm, false},
                        Case{SDLK_p, KMOD_NONE, Key::Pause, false},
                        Case{SDLK_F11, KMOD_NONE, Key::Fullscreen, true},
                        Case{SDLK_RETURN, KMOD_LALT, Key::Fullscreen, true}}) {
    // A new Input for each case keeps keys of earlier cases out of the checks, while the same
    // SdlInput serves them all.
    Input fresh;
    sdl.Handle(KeyEvent(SDL_KEYDOWN, c.key, c.mod), fresh, {200, 100}, {100, 50});
    fresh.Latch();
    EXPECT_TRUE(fresh.KeyDown(c.expected)) << c.key;
    // Rules out double meanings: Alt+Return must not confirm as well as switch to full screen.
    for (Key other : {Key::Back, Key::Confirm, Key::Pause, Key::Fullscreen}) {
      if (other != c.expected) {
        EXPECT_FALSE(fresh.KeyDown(other)) << c.key;
      }
    }
    // Full screen is reported twice, as a key in Input and as a request here, and the other keys
    // must not raise the request.
    EXPECT_EQ(sdl.TakeFullscreenToggle(), c.toggles) << c.key;
    sdl.Handle(KeyEvent(SDL_KEYUP, c.key, c.mod), fresh, {200, 100}, {100, 50});
    fresh.Latch();
    EXPECT_FALSE(fresh.KeyHeld(c.expected)) << c.key;
  }
  // Held keys repeat; a repeat is not a new press.
  SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
  repeat.key.repeat = 1;
  Send(repeat);
  input.Latch();
  EXPECT_FALSE(input.BackPressed());
}

TEST_F(SdlEvents, ClosingTheWindowAsksToQuit) {
  EXPECT_FALSE(sdl.QuitRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  Send(e);
  EXPECT_TRUE(sdl.QuitRequested());
}

TEST_F(SdlEvents, LosingFocusMidDragLetsGo) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 5));
  input.Latch();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(e);
  input.Latch();
  // Losing focus ends the drag with an ordinary release, so code waiting for PointerUp still gets
  // it.
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 5));  // the late release changes nothing
  input.Latch();
  EXPECT_FALSE(input.PointerUp());
}

TEST_F(SdlEvents, ArrowsAndWasdSteerAndSpaceFires) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    Key expected;
  };
  for (const Case& c :
       {Case{SDLK_UP, SDL_SCANCODE_UP, Key::Up}, Case{SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
        Case{SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
        Case{SDLK_RIGHT, SDL_SCANCODE_RIGHT, Key::Right},
        Case{SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Fire}, Case{SDLK_1, SDL_SCANCODE_1, Key::Slot1},
        Case{SDLK_KP_2, SDL_SCANCODE_KP_2, Key::Slot2}, Case{SDLK_3, SDL_SCANCODE_3, Key::Slot3},
        // WASD by place: on an AZERTY keyboard the top-left letter is Z.
        Case{SDLK_z, SDL_SCANCODE_W, Key::Up}, Case{SDLK_q, SDL_SCANCODE_A, Key::Left},
        Case{SDLK_s, SDL_SCANCODE_S, Key::Down}, Case{SDLK_d, SDL_SCANCODE_D, Key::Right}}) {
    Input fresh;
    SDL_Event down = KeyEvent(SDL_KEYDOWN, c.key);
    // The WASD rows depend on this: keycode Z with scancode W has to mean Up, whatever letter the
    // key carries.
    down.key.keysym.scancode = c.scancode;
    sdl.Handle(down, fresh, {200, 100}, {100, 50});
    fresh.Latch();
    EXPECT_TRUE(fresh.KeyDown(c.expected)) << c.key;
    EXPECT_TRUE(fresh.KeyHeld(c.expected)) << c.key;
    // Copied from the press, so the release carries the same keycode and scancode and finds the
    // same key.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    sdl.Handle(up, fresh, {200, 100}, {100, 50});
    fresh.Latch();
    EXPECT_FALSE(fresh.KeyHeld(c.expected)) << c.key;
  }
  // Two keys steer diagonally, no faster than one.
  Send(KeyEvent(SDL_KEYDOWN, SDLK_RIGHT));
  Send(KeyEvent(SDL_KEYDOWN, SDLK_UP));
  input.Latch();
  // Right and Up add up to (1, 1), which is 1.414 long. Brought back to length 1, each part is
  // about 0.707, hence the bounds of 0.7 below.
  EXPECT_NEAR(input.MoveDirection().Length(), 1, 1e-5);
  EXPECT_GT(input.MoveDirection().x, 0.7f);
  EXPECT_GT(input.MoveDirection().y, 0.7f);
}

TEST_F(SdlEvents, TheWindowIsFocusedWhileItHasTheKeyboardAndIsNotMinimised) {
  // Sends without a Latch, because Focused follows the window's events at once.
  auto Window = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Send(e);
  };
  EXPECT_TRUE(input.Focused());
  Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(input.Focused());
  EXPECT_FALSE(input.KeyHeld(Key::Fire));  // its release goes to the other window
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(input.Focused());
  Window(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_FALSE(input.Focused());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(input.Focused());  // still minimised
  Window(SDL_WINDOWEVENT_RESTORED);
  // The focus gained while minimised was remembered, so restoring the window is enough. Both
  // conditions are kept apart and must hold together.
  EXPECT_TRUE(input.Focused());
}

// Controller events as SDL sends them; no device is needed.
TEST_F(SdlEvents, GamepadButtonsAndTheStickMapToTheGamesKeys) {
  auto Button = [&](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    Send(e);
  };
  struct Case {
    Uint8 button;
    std::vector<Key> keys;
  };
  for (const Case& c :
       {Case{SDL_CONTROLLER_BUTTON_A, {Key::Confirm}}, Case{SDL_CONTROLLER_BUTTON_B, {Key::Back}},
        Case{SDL_CONTROLLER_BUTTON_START, {Key::Pause}},
        Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {Key::Fire}},
        Case{SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up}},
        Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::Down}},
        Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::Left}},
        Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::Right}},
        Case{SDL_CONTROLLER_BUTTON_X, {Key::Slot1}}, Case{SDL_CONTROLLER_BUTTON_Y, {Key::Slot2}},
        Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {Key::Slot3}},
        Case{SDL_CONTROLLER_BUTTON_GUIDE, {}}}) {
    Button(SDL_CONTROLLERBUTTONDOWN, c.button);
    input.Latch();
    // Each button is checked against all these keys, so one that also pressed a second key would
    // fail. The guide button's empty list says that it presses none of them.
    for (Key k : {Key::Back, Key::Confirm, Key::Pause, Key::Up, Key::Down, Key::Left, Key::Right,
                  Key::Fire, Key::Slot1, Key::Slot2, Key::Slot3}) {
      bool expected = std::find(c.keys.begin(), c.keys.end(), k) != c.keys.end();
      EXPECT_EQ(input.KeyDown(k), expected) << int(c.button) << " " << int(k);
    }
    // The same Input serves every row, so the button is released and latched before the next one
    // is pressed.
    Button(SDL_CONTROLLERBUTTONUP, c.button);
    input.Latch();
    for (Key k : c.keys) EXPECT_FALSE(input.KeyHeld(k)) << int(c.button);
  }

  // Latches by itself, unlike Button, so each call is a frame of its own. An axis keeps its last
  // value until another event changes it.
  auto Axis = [&](Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    Send(e);
    input.Latch();
  };
  // Rest inside the dead zone; full tilt is the whole speed; SDL's y points down.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);
  // 4000 of 32767 is about 0.12 of full tilt.
  EXPECT_EQ(input.MoveDirection(), (Vec2{}));
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  // The x axis still stands at 4000 and must add nothing. If it counted, scaling the direction
  // back to length 1 would leave y at about -0.993, outside the tolerance.
  EXPECT_NEAR(input.MoveDirection().y, -1, 1e-4);
  EXPECT_TRUE(input.KeyDown(Key::Down));  // the stick also moves the focus
  // Down is let go only below the release mark, and pressed once.
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 16000);
  // 16000 is about 0.49 of full tilt and keeps the key held; 10000, about 0.31, lets it go. The
  // release mark lies between them, so small wavering of the stick does not press the key again.
  EXPECT_TRUE(input.KeyHeld(Key::Down));
  EXPECT_FALSE(input.KeyDown(Key::Down));
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 10000);
  EXPECT_FALSE(input.KeyHeld(Key::Down));
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(input.MoveDirection(), (Vec2{}));
  // The right trigger fires while pulled.
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  EXPECT_TRUE(input.KeyHeld(Key::Fire));
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000);
  EXPECT_FALSE(input.KeyHeld(Key::Fire));
}

}  // namespace
}  // namespace sv

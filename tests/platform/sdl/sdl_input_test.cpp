#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// A 200x100 px target in a window of 100x50 points (a high-density screen).
class SdlEvents : public ::testing::Test {
 protected:
  void Send(const SDL_Event& e) { sdl.Handle(e, input, {200, 100}, {100, 50}); }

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
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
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
  EXPECT_EQ(input.PointerPosition(), (Vec2{50, 75}));
  Send(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f));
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
    Input fresh;
    sdl.Handle(KeyEvent(SDL_KEYDOWN, c.key, c.mod), fresh, {200, 100}, {100, 50});
    fresh.Latch();
    EXPECT_TRUE(fresh.KeyDown(c.expected)) << c.key;
    for (Key other : {Key::Back, Key::Confirm, Key::Pause, Key::Fullscreen}) {
      if (other != c.expected) {
        EXPECT_FALSE(fresh.KeyDown(other)) << c.key;
      }
    }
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
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.PointerHeld());
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 5));  // the late release changes nothing
  input.Latch();
  EXPECT_FALSE(input.PointerUp());
}

}  // namespace
}  // namespace sv

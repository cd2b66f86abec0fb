#include "platform/sdl/sdl_input.h"

#include "platform/sdl/sdl_video.h"

namespace sv {
namespace {

// Arrows by their meaning, WASD by their place on the keyboard (whatever its layout), Space
// fires, 1 to 3 spend the quick slots. Nothing for other keys.
std::optional<Key> PlayKey(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Fire;
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Slot1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Slot2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Slot3;
    default:
      break;
  }
  switch (k.scancode) {
    case SDL_SCANCODE_W:
      return Key::Up;
    case SDL_SCANCODE_S:
      return Key::Down;
    case SDL_SCANCODE_A:
      return Key::Left;
    case SDL_SCANCODE_D:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

Vec2 SdlInput::FromWindow(float x, float y, Vec2 outputSize, Vec2 windowSize) const {
  float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1;
  return {x * sx, outputSize.y - y * sy};
}

bool SdlInput::Pump(Input& input) {
  Vec2 output = video_ ? video_->OutputSize() : Vec2{};
  Vec2 window = video_ ? video_->WindowSize() : output;
  gamepads_.Start();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input, output, window);
  if (TakeFullscreenToggle() && video_) video_->ToggleFullscreen();
  return !quit_;
}

void SdlInput::Focus(Uint8 windowEvent, Input& input) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      hasKeyboard_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      hasKeyboard_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      break;
    default:
      return;
  }
  bool focused = hasKeyboard_ && !minimised_;
  // Keys let go in another window never come back up here.
  if (!focused && input.Focused()) input.ReleaseAllKeys();
  input.SetFocused(focused);
}

bool SdlInput::TakeFullscreenToggle() {
  bool t = toggleFullscreen_;
  toggleFullscreen_ = false;
  return t;
}

void SdlInput::Handle(const SDL_Event& e, Input& input, Vec2 output, Vec2 window) {
  if (gamepads_.Handle(e, input)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events below handle them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (finger_) break;
      mouseDown_ = true;
      input.PressPointer(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                    output, window));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      input.MovePointer(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                   output, window));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) break;
      mouseDown_ = false;
      input.ReleasePointer(FromWindow(static_cast<float>(e.button.x),
                                      static_cast<float>(e.button.y), output, window));
      break;
    case SDL_FINGERDOWN:
      if (finger_ || mouseDown_) break;  // only the first finger steers
      finger_ = e.tfinger.fingerId;
      input.PressPointer({e.tfinger.x * output.x, (1 - e.tfinger.y) * output.y});
      break;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      input.MovePointer({e.tfinger.x * output.x, (1 - e.tfinger.y) * output.y});
      break;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      finger_.reset();
      input.ReleasePointer({e.tfinger.x * output.x, (1 - e.tfinger.y) * output.y});
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      SDL_Keycode k = e.key.keysym.sym;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        toggleFullscreen_ = true;
        input.PressKey(Key::Fullscreen);
      } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        input.PressKey(Key::Back);
      } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        input.PressKey(Key::Confirm);
      } else if (k == SDLK_p || k == SDLK_PAUSE) {
        input.PressKey(Key::Pause);
      } else if (std::optional<Key> play = PlayKey(e.key.keysym)) {
        input.PressKey(*play);
      }
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_F11) input.ReleaseKey(Key::Fullscreen);
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) input.ReleaseKey(Key::Back);
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        input.ReleaseKey(Key::Confirm);
        input.ReleaseKey(Key::Fullscreen);
      }
      if (k == SDLK_p || k == SDLK_PAUSE) input.ReleaseKey(Key::Pause);
      if (std::optional<Key> play = PlayKey(e.key.keysym)) input.ReleaseKey(*play);
      break;
    }
    case SDL_WINDOWEVENT:
      // A window that loses focus mid-drag would otherwise keep the finger down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown_ || finger_)) {
        mouseDown_ = false;
        finger_.reset();
        input.ReleasePointer(input.PointerPosition());
      }
      Focus(e.window.event, input);
      break;
    default:
      break;
  }
}

}  // namespace sv

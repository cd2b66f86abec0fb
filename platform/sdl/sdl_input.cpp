#include "platform/sdl/sdl_input.h"

#include "platform/sdl/sdl_video.h"

namespace sv {

Vec2 SdlInput::FromWindow(float x, float y, Vec2 outputSize, Vec2 windowSize) const {
  float sx = windowSize.x > 0 ? outputSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? outputSize.y / windowSize.y : 1;
  return {x * sx, outputSize.y - y * sy};
}

bool SdlInput::Pump(Input& input) {
  Vec2 output = video_ ? video_->OutputSize() : Vec2{};
  Vec2 window = video_ ? video_->WindowSize() : output;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input, output, window);
  if (TakeFullscreenToggle() && video_) video_->ToggleFullscreen();
  return !quit_;
}

bool SdlInput::TakeFullscreenToggle() {
  bool t = toggleFullscreen_;
  toggleFullscreen_ = false;
  return t;
}

void SdlInput::Handle(const SDL_Event& e, Input& input, Vec2 output, Vec2 window) {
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
      break;
    }
    case SDL_WINDOWEVENT:
      // A window that loses focus mid-drag would otherwise keep the finger down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown_ || finger_)) {
        mouseDown_ = false;
        finger_.reset();
        input.ReleasePointer(input.PointerPosition());
      }
      break;
    default:
      break;
  }
}

}  // namespace sv

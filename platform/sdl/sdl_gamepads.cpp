/*
 * Turns SDL controller events into key presses and a stick position on Input. Start brings up
 * SDL's controller support; after that Handle opens and closes pads and passes buttons and axes on
 * to Press, Release and Axis. The pads share one held_ table and one stick_, and held_ records the
 * keys pressed from here, so that Release lets go of no others.
 */
#include "platform/sdl/sdl_gamepads.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace sv {
namespace {

// What a button stands for: a key, or none.
struct ButtonKeys {
  Key key = Key::Count;
  const Key* begin() const { return &key; }
  // For Key::Count begin and end are equal, so the loops in Handle do nothing for a button without
  // a key.
  const Key* end() const { return key == Key::Count ? &key : &key + 1; }
};

ButtonKeys KeysOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return {Key::Confirm};
    case SDL_CONTROLLER_BUTTON_B:
      return {Key::Back};
    case SDL_CONTROLLER_BUTTON_START:
      return {Key::Pause};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return {Key::Fire};
    case SDL_CONTROLLER_BUTTON_X:
      return {Key::Slot1};
    case SDL_CONTROLLER_BUTTON_Y:
      return {Key::Slot2};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {Key::Slot3};
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {Key::Up};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {Key::Down};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {Key::Left};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {Key::Right};
    default:
      return {};
  }
}

float Unit(Sint16 value) {
  float v = static_cast<float>(value) / 32767.0f;
  // Needed at the negative end: -32768 / 32767 is slightly below -1.
  return v < -1 ? -1 : v > 1 ? 1 : v;
}

// The stick's travel past the dead zone, spread again over [0, 1].
float PastDeadZone(float v) {
  float a = std::fabs(v);
  if (a <= SdlGamepads::kDeadZone) return 0;
  // Starts from 0 at the edge of the dead zone instead of jumping. Were the zone 0.2, a value of
  // 0.6 would give 0.4 / 0.8 = 0.5, and -0.6 would give -0.5.
  return std::copysign((a - SdlGamepads::kDeadZone) / (1 - SdlGamepads::kDeadZone), v);
}

}  // namespace

SdlGamepads& SdlGamepads::operator=(SdlGamepads&& other) noexcept {
  if (this == &other) return *this;
  // Lets go of this object's own pads before taking over the others. The exchanges leave `other`
  // with no pads and not started, so its destructor closes nothing twice.
  Close();
  started_ = std::exchange(other.started_, false);
  failed_ = std::exchange(other.failed_, false);
  open_ = std::exchange(other.open_, {});
  held_ = std::exchange(other.held_, {});
  stick_ = std::exchange(other.stick_, {});
  return *this;
}

SdlGamepads::~SdlGamepads() {
  Close();
}

void SdlGamepads::Close() {
  // Controllers are closed while the subsystem is still up. The subsystem is quit only if Start
  // succeeded, because SDL counts each start.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool SdlGamepads::Start() {
  // A failure is remembered, so later calls neither try again nor repeat the log line.
  if (started_ || failed_) return started_;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    failed_ = true;
    Log::Info(std::string("gamepads: SDL's game controller support did not start (") +
              SDL_GetError() + "); keyboard and pointer only");
    return false;
  }
  started_ = true;
  return true;
}

void SdlGamepads::Press(Key key, Input& input) {
  held_[static_cast<size_t>(key)] = true;
  input.PressKey(key);
}

void SdlGamepads::Release(Key key, Input& input) {
  // Often called for keys that are not down: Axis does so on each trigger movement below the
  // threshold, and a removed pad does so for the whole table.
  if (!held_[static_cast<size_t>(key)]) return;
  held_[static_cast<size_t>(key)] = false;
  input.ReleaseKey(key);
}

void SdlGamepads::Direction(Key negative, Key positive, float value, Input& input) {
  for (auto [key, sign] : {std::pair{negative, -1.0f}, std::pair{positive, 1.0f}}) {
    // Measures the travel towards this key: at -0.7 the negative key sees 0.7 and the positive one
    // -0.7. Swinging across the centre therefore releases one key and presses the other.
    float along = value * sign;
    bool held = held_[static_cast<size_t>(key)];
    // Pressing and releasing have separate thresholds. If they were 0.6 and 0.4, a stick at 0.5
    // would leave the key as it was, so trembling there would not tap it repeatedly.
    if (!held && along >= kStickPress) Press(key, input);
    if (held && along < kStickRelease) Release(key, input);
  }
}

void SdlGamepads::Axis(Uint8 axis, Sint16 value, Input& input) {
  float v = Unit(value);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      stick_.x = PastDeadZone(v);
      // The keys get the raw value, so their thresholds are fractions of the stick's full travel,
      // not of what is left past the dead zone.
      Direction(Key::Left, Key::Right, v, input);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      stick_.y = -PastDeadZone(v);  // SDL's y points down
      Direction(Key::Up, Key::Down, v, input);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      if (v >= kTriggerPress && !held_[static_cast<size_t>(Key::Fire)]) Press(Key::Fire, input);
      if (v < kTriggerPress) Release(Key::Fire, input);
      break;
    default:
      return;
  }
  input.SetStick(stick_);
}

bool SdlGamepads::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!started_) return true;
      // In this event `which` is a device index, while the later events carry an instance id. The
      // id is therefore asked of the opened controller and used as the key in open_.
      SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
      if (!controller) {
        Log::Info(std::string("gamepads: a controller could not be opened: ") + SDL_GetError());
        return true;
      }
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (open_.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL counts the opens
        return true;
      }
      open_[id] = controller;
      const char* name = SDL_GameControllerName(controller);
      Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed controller"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(e.cdevice.which);
      // Nothing to undo for a pad that was never opened here, so held keys and the stick stay as
      // they are.
      if (it == open_.end()) return true;
      SDL_GameControllerClose(it->second);
      open_.erase(it);
      Log::Info("gamepad disconnected");
      // Whatever it held goes up with it.
      for (size_t k = 0; k < held_.size(); ++k) Release(static_cast<Key>(k), input);
      stick_ = {};
      input.SetStick(stick_);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      for (Key key : KeysOf(e.cbutton.button)) Press(key, input);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      for (Key key : KeysOf(e.cbutton.button)) Release(key, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      Axis(e.caxis.axis, e.caxis.value, input);
      return true;
    default:
      // Tells the caller that the event is not a gamepad one handled here.
      return false;
  }
}

}  // namespace sv

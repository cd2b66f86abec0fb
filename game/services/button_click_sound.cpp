/*
 * Start finds the button on its own object and adds a click listener; each click then runs
 * PlaySound, and OnDestroy removes the listener again.
 */
#include "game/services/button_click_sound.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/services/audio_manager.h"
#include "game/services/haptic_feedback.h"

namespace sv {

void ButtonClickSound::Start() {
  Button* button = GetComponent<Button>();
  if (!button) {
    Log::Warning("ButtonClickSound on '" + gameObject().name + "' has no button to click");
    return;
  }
  button_ = button;
  Ref<ButtonClickSound> self(this);
  // The listener holds a handle instead of a raw `this`, so a click arriving after the component
  // is gone does nothing.
  listener_ = button->onClick.AddListener([self] {
    if (ButtonClickSound* sound = self.Get()) sound->PlaySound();
  });
}

void ButtonClickSound::OnDestroy() {
  if (Button* button = button_.Get()) button->onClick.RemoveListener(listener_);
}

void ButtonClickSound::PlaySound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("UI_ButtonClick");
  HapticFeedback::Vibrate(10);
}

}  // namespace sv

#pragma once
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sv {

class Button;

// Gives the button on its object the common click: the sound "UI_ButtonClick" and a
// 10 ms vibration (skipped when vibration is off).
class ButtonClickSound : public Component {
 public:
  void Start() override;
  void OnDestroy() override;
  void PlaySound();

 private:
  Ref<Button> button_;
  size_t listener_ = 0;
};

}  // namespace sv

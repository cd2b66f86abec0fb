#pragma once
#include "engine/core/component.h"

namespace sv {

class Animator;

// Gives a dialog a short pop each time it is shown: the animator on the same object plays its
// "Appear" clip, a slight overshoot from a smaller size.
class AppearOnShow : public Component {
 public:
  void OnEnable() override;

  // Adds the animator with its "Appear" clip and this component to a dialog.
  static void AddTo(GameObject& dialog);
};

}  // namespace sv

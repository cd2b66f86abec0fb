#pragma once
#include "engine/core/component.h"

namespace sv {

// The run's experience: level, EXP bar and level label. Lives on the scripts object.
class ExpLogic : public Component {
 public:
  Ref<GameObject> InGameExpBar;  // the in-run EXP bar's object
  Ref<GameObject> LevelText;     // the "lvl N" label's object
  int Level = 1;
  int TotalEXPEarnt = 0;
};

}  // namespace sv

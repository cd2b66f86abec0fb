#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

// Pops its label each time the text changes: the label starts large and faint and settles to
// its size on real time, so it moves while the game stands still (the 3-2-1 after a revive).
class LabelPop : public Component {
 public:
  float startScale = 1.6f;
  float duration = 0.35f;  // real seconds

  void Update() override;
  void OnEnable() override;

 private:
  std::string shown_;
  float age_ = 0;
  bool popping_ = false;
};

}  // namespace sv

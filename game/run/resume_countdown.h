#pragma once
#include "engine/core/component.h"

namespace sv {

class Text;

// The 3-2-1 after a revive: the game stays frozen while the countdown screen shows "3", "2"
// and "1" a second of real time each, then play resumes with the music "Main" back on.
class ResumeCountdown : public Component {
 public:
  Ref<Text> countdownText;
  Ref<GameObject> canvas;  // the countdown screen

  void Start() override;
  // Starts the countdown, once per scene.
  void Resume();

 private:
  Routine Countdown();
  void Say(const char* text);

  bool isCountingDown = false;  // never cleared: one countdown per scene
};

}  // namespace sv

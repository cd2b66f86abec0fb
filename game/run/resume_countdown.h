#pragma once
#include "engine/core/component.h"

namespace sv {

class Text;

// The 3-2-1 after a revive or a pause: the game stays frozen while the countdown screen shows
// "3", "2" and "1" a second of real time each, then play resumes (after a revive with the music
// "Main" back on; a pause held the music where it was).
class ResumeCountdown : public Component {
 public:
  Ref<Text> countdownText;
  Ref<GameObject> canvas;  // the countdown screen

  void Start() override;
  // Starts the countdown of the revive, once per scene.
  void Resume();
  // Starts the countdown after a pause, as often as the player pauses; nothing while one runs.
  void ResumeAfterPause();
  bool Running() const { return running; }

 private:
  Routine Countdown(bool restartMusic);
  void Say(const char* text);

  bool isCountingDown = false;  // never cleared: one revive countdown per scene
  bool running = false;         // a countdown is on screen
};

}  // namespace sv

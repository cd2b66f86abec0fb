#pragma once
#include "engine/core/component.h"

namespace sv {

class GameManager;
class PlayerController;
class PlayerDeath;
class ResumeCountdown;
class Tutorial_Game;

// Pausing a run. The window losing focus (or being minimised), Escape, P, a gamepad's Start
// and the pause button of the in-run display freeze the game at once and hold every sound;
// the pause screen offers Resume, which lets the sound go on and resumes after the 3-2-1
// countdown of the revive, and ending the run the way a final death ends it. A pause starts
// only in flight: never in the menu, after the final death, or while the game is frozen
// already (the revive offer, its countdown, a tutorial dialogue). Lives on the scripts object.
class PauseLogic : public Component {
 public:
  Ref<GameObject> PauseCanvas;   // the pause screen
  Ref<GameObject> pauseButton;   // on the in-run display, shown while a pause can start
  Ref<GameObject> endRunButton;  // hidden during a tutorial, which has no run to end
  Ref<ResumeCountdown> resumeCountdown;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Whether a pause may start now.
  bool CanPause() const;
  // Pauses when a pause may start; otherwise nothing.
  void Pause();
  bool IsPaused() const { return paused; }

  void Button_Pause() { Pause(); }
  void Button_Resume();
  void Button_EndRun();

 private:
  void SetPaused(bool on);

  Ref<GameManager> gameManager;
  Ref<PlayerController> playerController;
  Ref<PlayerDeath> playerDeath;
  Ref<Tutorial_Game> tutorial;
  bool paused = false;
  bool soundHeld = false;  // this pause holds the sound
};

}  // namespace sv

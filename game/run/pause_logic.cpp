/*
 * Freezes a run by setting the engine's time scale to 0, and lets it go on through the countdown
 * or directly at 1. Update polls the keys and the window focus, and a pause from there or from the
 * button has to pass CanPause. SetPaused switches the screen, the buttons and the sound together
 * but leaves the time scale to its callers.
 */
#include "game/run/pause_logic.h"

#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "game/flow/tutorial_gates.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"
#include "game/run/resume_countdown.h"
#include "game/services/audio_manager.h"

namespace sv {

namespace {
// Calls SetActive only when the object's own flag differs, so Update can call this every frame; an
// empty reference is skipped.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void PauseLogic::Start() {
  gameManager = GetComponent<GameManager>();
  playerController = GetComponent<PlayerController>();
  playerDeath = GetComponent<PlayerDeath>();
  tutorial = GetComponent<TutorialGates>();
  Show(PauseCanvas, false);
  Show(pauseButton, false);
}

bool PauseLogic::CanPause() const {
  if (paused || engine().time.timeScale <= 0) return false;  // frozen already
  const GameManager* manager = gameManager.Get();
  const MenuLogic* menu = manager ? manager->Menu() : nullptr;
  if (!manager || !menu || menu->bInMenu) return false;
  if (manager->RunStopped() || manager->GameOverShown()) return false;
  const PlayerController* controller = playerController.Get();
  if (!controller || controller->isDead) return false;
  if (const PlayerDeath* death = playerDeath.Get(); death && death->ReviveShown()) return false;
  const ResumeCountdown* countdown = resumeCountdown.Get();
  // A missing countdown does not block a pause, while a missing manager, menu or controller has
  // already refused it above.
  return !(countdown && countdown->Running());
}

void PauseLogic::Update() {
  const Input& input = scene().Part<Input>();
  bool asked = input.KeyDown(Key::Pause) || input.BackPressed();
  if (paused) {
    // The same keys take the player back.
    if (asked) Button_Resume();
    return;
  }
  // Lost focus is a state rather than a key press, so it asks again each frame and pauses on the
  // first one CanPause allows.
  if ((asked || !input.Focused()) && CanPause()) {
    Pause();
    return;
  }
  Show(pauseButton, CanPause());
}

void PauseLogic::Pause() {
  if (!CanPause()) return;
  SetPaused(true);
  engine().time.timeScale = 0;
}

void PauseLogic::SetPaused(bool on) {
  paused = on;
  Show(PauseCanvas, on);
  if (on) Show(pauseButton, false);
  if (GameObject* endRun = endRunButton.Get()) {
    const TutorialGates* t = tutorial.Get();
    endRun->SetActive(!(t && t->isTutorialActive));
  }
  // AudioManager is told only of changes, and soundHeld remembers for OnDestroy that a hold is
  // still to be released.
  if (on != soundHeld) {
    soundHeld = on;
    AudioManager::SetPaused(on);
  }
}

void PauseLogic::Button_Resume() {
  if (!paused) return;
  SetPaused(false);
  if (ResumeCountdown* countdown = resumeCountdown.Get()) {
    countdown->ResumeAfterPause();
  } else {
    engine().time.timeScale = 1;
  }
}

void PauseLogic::Button_EndRun() {
  if (!paused) return;
  SetPaused(false);
  // The fade to the rank screen runs on game time.
  engine().time.timeScale = 1;
  if (PlayerDeath* death = playerDeath.Get()) death->EndRun();
}

void PauseLogic::OnDestroy() {
  // A scene load while paused must not leave the next scene silent.
  if (soundHeld) AudioManager::SetPaused(false);
  soundHeld = false;
}

}  // namespace sv

/*
 * Freezes the game by setting the time scale to 0, counts down in a coroutine, then sets the scale
 * back to 1. Two entry points share that coroutine and differ in their guard and in whether the
 * music restarts.
 */
#include "game/run/resume_countdown.h"

#include "engine/frame/engine.h"
#include "engine/ui/text.h"
#include "game/services/audio_manager.h"

namespace sv {

void ResumeCountdown::Start() {
  if (GameObject* screen = canvas.Get()) screen->SetActive(false);
}

void ResumeCountdown::Resume() {
  if (isCountingDown) return;
  isCountingDown = true;
  StartRoutine(Countdown(true));
}

void ResumeCountdown::ResumeAfterPause() {
  if (running) return;
  StartRoutine(Countdown(false));
}

void ResumeCountdown::Say(const char* text) {
  if (Text* label = countdownText.Get()) label->text = text;
}

Routine ResumeCountdown::Countdown(bool restartMusic) {
  running = true;
  engine().time.timeScale = 0;
  if (GameObject* screen = canvas.Get()) screen->SetActive(true);
  Say("3");
  // The waits must be in real time: with the time scale at 0, a wait in game time would not end.
  co_await WaitRealSeconds{1};
  Say("2");
  co_await WaitRealSeconds{1};
  Say("1");
  co_await WaitRealSeconds{1};
  if (GameObject* screen = canvas.Get()) screen->SetActive(false);
  engine().time.timeScale = 1;
  running = false;
  if (!restartMusic) co_return;
  // The death faded the music out; the revived run flies on with it.
  if (AudioManager* audio = AudioManager::Instance()) audio->ResumeMusic("Main");
}

}  // namespace sv

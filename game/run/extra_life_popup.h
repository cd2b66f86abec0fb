#pragma once
#include "engine/core/component.h"

namespace sv {

class Button;
class PlayerDeath;
class ProgressBarUI;
class ResumeCountdown;

// The revive offer after the first death of a run, with the game frozen: watch a rewarded
// video or pay 2 gems before the bar, running on real time, empties. Lives on the offer's own
// screen, which it hides before the first frame.
class ExtraLifePopup : public Component {
 public:
  static constexpr int kReviveGems = 2;

  float PopupTime = 5;             // seconds of real time the offer stays up
  Ref<ProgressBarUI> TimerSlider;  // counts down from PopupTime
  Ref<ResumeCountdown> resumeCountdown;
  Ref<Button> WatchAdButton;
  Ref<Button> PayWithCashButton;
  bool IsReviveUsed = false;  // taken or declined: the revive of this run is spent

  void Start() override;
  void Update() override;

  void EnablePopup(PlayerDeath* _playerDeathController);
  void Button_WatchAd();
  void Button_PayWithCash();
  // Declines; also what the bar running out does.
  void Button_No();

  bool IsTimerActive() const { return isTimerActive; }
  bool IsShown() const;

 private:
  void UseExtraLife();
  void ChangeToGameOver();

  bool isTimerActive = false;
  // Set by the decline: during its fade no button of the offer does anything any more, so the
  // run ends once and its EXP is credited once.
  bool isDeclining = false;
  Ref<GameObject> ExtraLifeCanvas;
  Ref<PlayerDeath> PlayerDeathController;
};

}  // namespace sv

#include "game/run/extra_life_popup.h"

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/run/player_death.h"
#include "game/run/resume_countdown.h"
#include "game/services/ad_mediation_manager.h"
#include "game/services/currency_ledger.h"

namespace sv {

namespace {
void SetShown(Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void ExtraLifePopup::Start() {
  IsReviveUsed = false;
  isTimerActive = false;
  ExtraLifeCanvas = &gameObject();
  gameObject().SetActive(false);
  if (ProgressBarUI* bar = TimerSlider.Get()) {
    bar->maxValue = PopupTime;
    bar->value = PopupTime;
  }
}

bool ExtraLifePopup::IsShown() const {
  GameObject* canvas = ExtraLifeCanvas.Get();
  return canvas && canvas->ActiveInHierarchy();
}

void ExtraLifePopup::EnablePopup(PlayerDeath* _playerDeathController) {
  PlayerDeathController = _playerDeathController;
  // With a video available the offer is a video two times in three, gems one time in three.
  int r = engine().random.Range(0, 3);
  AdMediationManager* ads = AdMediationManager::Instance();
  if (r != 0 && ads && ads->CanWatchAd()) {
    SetShown(WatchAdButton.Get(), true);
    SetShown(PayWithCashButton.Get(), false);
  } else {
    SetShown(PayWithCashButton.Get(), true);
    SetShown(WatchAdButton.Get(), false);
    if (Button* pay = PayWithCashButton.Get())
      pay->interactable = Prefs::GetInt(profile_keys::kGems, 0) >= kReviveGems;
  }
  if (!IsReviveUsed) {
    if (GameObject* canvas = ExtraLifeCanvas.Get()) canvas->SetActive(true);
    isTimerActive = true;
    engine().time.timeScale = 0;
  }
}

void ExtraLifePopup::Update() {
  if (!isTimerActive || !IsShown()) return;
  ProgressBarUI* bar = TimerSlider.Get();
  if (bar && bar->value > 0) {
    bar->value -= engine().time.unscaledDeltaTime;
  } else {
    Button_No();
  }
}

void ExtraLifePopup::Button_WatchAd() {
  if (isDeclining || !IsShown()) return;
  isTimerActive = false;
  // A video closed before its end gives nothing: the offer stays up with the bar stopped.
  Ref<ExtraLifePopup> self(this);
  if (AdMediationManager* ads = AdMediationManager::Instance()) {
    ads->ShowRewardBasedAd([self] {
      if (ExtraLifePopup* popup = self.Get()) popup->UseExtraLife();
    });
  }
}

void ExtraLifePopup::Button_PayWithCash() {
  if (isDeclining || !IsShown()) return;
  // A revive the wallet does not cover does nothing.
  int gems = Prefs::GetInt(profile_keys::kGems, 0);
  if (gems < kReviveGems) return;
  Prefs::SetInt(profile_keys::kGems, gems - kReviveGems);
  CurrencyLedger::SpendGems(GemSpending::Revives, kReviveGems);
  UseExtraLife();
}

void ExtraLifePopup::Button_No() {
  if (isDeclining || !IsShown()) return;
  isDeclining = true;
  isTimerActive = false;
  // The run ends here, not after the fade: its distance must not grow while the screen fades.
  if (PlayerDeath* death = PlayerDeathController.Get()) death->FinalDeath();
  // Fades wait on game time, which stands still while the offer is up.
  engine().time.timeScale = 1;
  Ref<ExtraLifePopup> self(this);
  FadeThen("ExtraLifePopup", [self] {
    if (ExtraLifePopup* popup = self.Get()) popup->ChangeToGameOver();
  });
}

void ExtraLifePopup::UseExtraLife() {
  if (GameObject* canvas = ExtraLifeCanvas.Get()) canvas->SetActive(false);
  IsReviveUsed = true;
  isTimerActive = false;
  if (PlayerDeath* death = PlayerDeathController.Get()) death->RevivePlayer();
  if (ResumeCountdown* countdown = resumeCountdown.Get()) countdown->Resume();
}

void ExtraLifePopup::ChangeToGameOver() {
  IsReviveUsed = true;
  if (GameObject* canvas = ExtraLifeCanvas.Get()) canvas->SetActive(false);
  if (PlayerDeath* death = PlayerDeathController.Get()) death->OnPlayerDeath();
}

}  // namespace sv

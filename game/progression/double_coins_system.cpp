/*
 * Measures how many coins a run brought in and offers to pay that amount once more for a watched
 * video. The balance taken by StartCoinTracking is the base for the difference that Show computes,
 * so tracking has to start before the run pays anything. Show then opens the offer or goes
 * directly to Close. Declining and the end of the video both fade into Close, the one place that
 * opens the game-over screen.
 */
#include "game/progression/double_coins_system.h"

#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/flow/screen_switch.h"
#include "game/flow/tutorial_gates.h"
#include "game/names/profile_keys.h"
#include "game/services/ad_mediation_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_ledger.h"

namespace sv {

namespace keys = profile_keys;

void DoubleCoinsSystem::Start() {
  // The screen starts hidden, unless this first frame is the one the offer was made in.
  if (!offered_) gameObject().SetActive(false);
}

void DoubleCoinsSystem::StartCoinTracking() {
  initialCoins = Prefs::GetInt(keys::kMoney, 0);
  tracking_ = true;
}

int DoubleCoinsSystem::CoinsGainedThisRun() const {
  return tracking_ ? Prefs::GetInt(keys::kMoney, 0) - initialCoins : 0;
}

// With 100 coins at the start and 140 now, earntCoins is 40 and the offer reads "EXTRA
// 40<sprite=0>?"; with 120 the gain of 20 is below 25 and no offer is made.
void DoubleCoinsSystem::Show(bool _shopTutorialActive) {
  shopTutorialActive = _shopTutorialActive;
  earntCoins = Prefs::GetInt(keys::kMoney, 0) - initialCoins;  // counted even untracked
  paid_ = false;
  closing_ = false;
  AdMediationManager* ads = AdMediationManager::Instance();
  if (ads && ads->CanWatchAd() && earntCoins >= kLeastCoinsOffered) {
    doubledCoinsLabel_ = "EXTRA " + std::to_string(earntCoins) + "<sprite=0>?";
    if (Text* label = doubledCoinsText.Get()) label->text = doubledCoinsLabel_;
    offered_ = true;
    gameObject().SetActive(true);
    return;
  }
  Close();
}

void DoubleCoinsSystem::Button_WatchAd() {
  AdMediationManager* ads = AdMediationManager::Instance();
  if (!ads) return;
  // The video ends later, when this component may be gone, so the callback holds a handle and
  // looks it up again.
  Ref<DoubleCoinsSystem> self = this;
  ads->ShowRewardBasedAd([self] {
    if (DoubleCoinsSystem* s = self.Get()) s->OnAdWatched();
  });
}

void DoubleCoinsSystem::OnAdWatched() {
  // One offer pays once, however many videos end while it is open.
  if (paid_) return;
  paid_ = true;
  Prefs::SetInt(keys::kMoney, Prefs::GetInt(keys::kMoney, 0) + earntCoins);
  CurrencyLedger::EarnCoins(CoinSource::DoubleCoins, earntCoins);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("UI_CoinsSpent");
  Button_No();
}

void DoubleCoinsSystem::Button_No() {
  if (closing_) return;
  // Set before the fade begins, so a second press while it runs cannot start another.
  closing_ = true;
  Ref<DoubleCoinsSystem> self = this;
  FadeThen("DoubleCoinsSystem", [self] {
    if (DoubleCoinsSystem* s = self.Get()) s->Close();
  });
}

void DoubleCoinsSystem::Close() {
  gameObject().SetActive(false);
  SetShown(gameoverCanvas, true);
  if (shopTutorialActive) {
    if (TutorialGates* tutorial = tutorialManager.Get()) tutorial->StartShopTutorial();
  }
}

}  // namespace sv

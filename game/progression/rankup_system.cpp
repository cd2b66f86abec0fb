/*
 * Turns a run's EXP into ranks and payments, then replays the result as a filling bar.
 * UpdateRankSystem computes the outcome and stores it before anything moves, then starts the fill
 * after a delay. Each Update either pauses for an open rank presentation, advances the fill or
 * ends it. Once the fill has ended, Continue fades into DisableRankUI, which leads to the
 * double-coins offer or the game-over screen. The replay runs the same SpendExp rule from the same
 * starting point as the accounting, so both must keep using initialRank, initialEXP and expNeeded_
 * unchanged until the fill is over.
 */
#include "game/progression/rankup_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/render/particle_system.h"
#include "engine/services/game_services.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/screen_switch.h"
#include "game/flow/tutorial_gates.h"
#include "game/names/profile_keys.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/rank_list.h"
#include "game/progression/rank_payout.h"
#include "game/progression/ranking_up_ui.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_ledger.h"
#include "game/services/gp_resources.h"
#include "game/services/haptic_feedback.h"
#include "game/shop/buy_indicator_icon.h"

namespace sv {

namespace keys = profile_keys;

namespace {
// At multiplier 1 the whole run's EXP fills in about one second, whatever its amount, so 5 cuts
// that to about 0.2 seconds, presentations aside.
constexpr float kFastFill = 5;
constexpr long long kFillVibrationMs = 10;
constexpr const char* kFillSound = "Rank_ExpIncreasing";
constexpr int kExperienceCollectorExp = 1000;  // a run above this much EXP
constexpr int kHalfwayRank = 16;

// Keeps the text in `shown` even when the label is missing from the scene.
void Write(std::string& shown, const Ref<Text>& label, std::string text) {
  shown = std::move(text);
  if (Text* t = label.Get()) t->text = shown;
}
}  // namespace

std::string RankupSystem::RankLabelText(int rank) {
  return "<sprite=" + std::to_string(rank) + ">RANK " + std::to_string(rank);
}

void RankupSystem::Start() {
  if (ParticleSystem* sparkles = Sparkles()) sparkles->Stop();
  SetShown(rankupCanvas, false);
}

// Reads the needs copied by UpdateRankSystem rather than the live table, so accounting and replay
// agree. At the top rank the copy has no entry and the default formula gives the bar its length.
int RankupSystem::ExpToNextRank(int rank) const {
  if (rank >= 0 && rank < static_cast<int>(expNeeded_.size()))
    return expNeeded_[static_cast<size_t>(rank)];
  return RankList::DefaultExpToNextRank(std::max(rank, 0));
}

void RankupSystem::UpdateRankSystem(int _expAmount) {
  SetShown(GameOverCanvas, false);

  if (_expAmount < 0) {
    Log::Warning("RankupSystem: a run cannot lose EXP, counting " + std::to_string(_expAmount) +
                 " as 0");
    _expAmount = 0;
  }
  int storedRank = Prefs::GetInt(keys::kRank, 0);
  // Clamped before use, because the rank indexes the needs and is the start of the payout.
  initialRank = std::clamp(storedRank, 0, maxRank);
  if (initialRank != storedRank) {
    Log::Warning("RankupSystem: stored rank " + std::to_string(storedRank) +
                 " is outside 0 to 30, counting it as " + std::to_string(initialRank));
  }
  initialEXP = std::max(Prefs::GetInt(keys::kCurrentEXP, 0), 0);

  // Must be filled before SpendExp below, whose callback reads it; clearing first keeps a second
  // run from appending to the old list.
  expNeeded_.clear();
  const RankList* table = RankList::Instance();
  if (!table) Log::Warning("RankupSystem: no rank table, using the default EXP per rank");
  for (int r = 0; r < maxRank; ++r) {
    expNeeded_.push_back(table ? table->ExpToNextRank(r) : RankList::DefaultExpToNextRank(r));
  }

  // With the default needs of 50, 300 and 550, starting at rank 0 with 20 EXP and gaining 400: 30
  // completes rank 0, 300 completes rank 1, and the last 70 remain as progress in rank 2.
  RankGain gain = SpendExp({initialRank, initialEXP}, _expAmount, maxRank,
                           [this](int rank) { return ExpToNextRank(rank); });
  stored_ = gain.reached;
  // EXP left over at the top rank turns into coins one for one. StoreRun and ShowMaxLevel both
  // read this total, so it is set before them.
  totalCoinsEarnt = gain.unitsLeft;
  StoreRun();

  if (initialRank < maxRank) {
    Write(expAmountLabel_, expAmountText, "+" + std::to_string(_expAmount) + "XP");
    SetRankLabel(initialRank);
    SetBar(static_cast<float>(initialEXP), static_cast<float>(ExpToNextRank(initialRank)));
    SetShown(canLevelUpGO, true);
    ShowMaxLevel(false);
    expAmountLeft = static_cast<float>(_expAmount);
  } else {
    SetShown(canLevelUpGO, false);
    ShowMaxLevel(true);
    expAmountLeft = 0;
  }

  totalExpAmount = _expAmount;
  // The replay starts from the old rank although the profile already holds the new one.
  currentRank = initialRank;
  currentEXP = static_cast<float>(initialEXP);
  shownExp_ = 0;
  fillEnded_ = false;
  leaving_ = false;

  // Strictly more is needed: a run of exactly 1000 EXP does not report.
  if (Social::IsSignedIn() && _expAmount > kExperienceCollectorExp) {
    Social::ReportProgress(GPResources::Values().achievement_experience_collector, 100.0);
  }

  Ref<RankupSystem> self = this;
  // The delay may outlast this component, hence the handle instead of a plain pointer.
  Invoke("StartProgressBar", startDelay, [self] {
    if (RankupSystem* s = self.Get()) s->StartProgressBar();
  });
}

void RankupSystem::StoreRun() {
  // The new rank, its progress, every reached rank's coins and gems and the coins beyond the top
  // are stored together, at once: closing the game anywhere on this screen loses none of it and
  // pays none of it twice. The fill and the presentations only replay what is stored here.
  RankPayout payout = RewardsOfRanks(RankList::Instance(), initialRank, stored_.rank);
  // Rank coins and coins beyond the top go into the wallet as one sum; the ledger calls below
  // split it again. For 200 from ranks and 50 beyond the top, the wallet gains 250 and the ledger
  // records 200 and 50.
  payout.coins = static_cast<int>(
      std::min<int64_t>(int64_t{payout.coins} + totalCoinsEarnt, std::numeric_limits<int>::max()));
  // Gives the new balance, not the amount added, since the write replaces stored values. The sum
  // is made in 64 bits and clamped, so a full wallet stays at the largest int instead of wrapping.
  auto added = [](std::string_view key, int amount) {
    int64_t total = int64_t{Prefs::GetInt(key, 0)} + amount;
    return static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
  };
  const IntWrite result[] = {{keys::kRank, stored_.rank},
                             {keys::kCurrentEXP, stored_.exp},
                             {keys::kMoney, added(keys::kMoney, payout.coins)},
                             {keys::kGems, added(keys::kGems, payout.gems)}};
  // The ledger is told only after the write succeeded, so it does not record earnings the wallet
  // never received.
  if (Prefs::SetInts(result)) {
    CurrencyLedger::EarnCoins(CoinSource::RankRewards, payout.coins - int64_t{totalCoinsEarnt});
    CurrencyLedger::EarnCoins(CoinSource::ExpBeyondTop, totalCoinsEarnt);
    CurrencyLedger::EarnGems(GemSource::RankRewards, payout.gems);
  } else {
    Log::Error("RankupSystem: the run's rank " + std::to_string(stored_.rank) + ", " +
               std::to_string(payout.coins) + " coins and " + std::to_string(payout.gems) +
               " gems could not be stored; the profile keeps rank " + std::to_string(initialRank));
  }
}

void RankupSystem::StartProgressBar() {
  isUpdatingProgressBar = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(kFillSound);
}

bool RankupSystem::PresentationShown() const {
  GameObject* canvas = rankupCanvas.Get();
  return canvas && canvas->ActiveInHierarchy();
}

bool RankupSystem::FillHasNothingLeft() const {
  // Every rank the accounting stored is presented before the fill may end.
  return currentRank >= maxRank || (expAmountLeft <= 0 && currentRank >= stored_.rank);
}

void RankupSystem::Update() {
  // No EXP is shown while a presentation is open; the fill picks up where it stopped once that
  // screen hides itself.
  if (!isUpdatingProgressBar || PresentationShown()) return;
  if (FillHasNothingLeft()) {
    EndFill();
    return;
  }
  ShowMaxLevel(false);
  SetShown(canLevelUpGO, true);
  StepFill();
}

void RankupSystem::EndFill() {
  // Everything is shown now: the bar rests on the stored progress.
  if (currentRank < maxRank) {
    // Takes the stored whole number in place of the fractional value left by the last step.
    currentEXP = static_cast<float>(stored_.exp);
    SetBar(currentEXP, static_cast<float>(ExpToNextRank(currentRank)));
  }
  // The coins beyond the top were stored with the rank; the label shows them now.
  if (totalCoinsEarnt > 0) {
    ShowMaxLevel(true);
    SetShown(canLevelUpGO, false);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSFX(kFillSound);
  isUpdatingProgressBar = false;
  // Lets the next press of Continue leave directly instead of being spent on speeding up the fill.
  canContinue = true;
  fillEnded_ = true;
  if (ParticleSystem* sparkles = Sparkles()) sparkles->Stop();
}

void RankupSystem::StepFill() {
  // During the fill canContinue means that the player asked for speed; the slow fill vibrates on
  // each step, the fast one does not.
  fillSpeedMultiplier = canContinue ? kFastFill : 1;
  if (!canContinue) HapticFeedback::Vibrate(kFillVibrationMs);

  // The bar follows the accounting: the progress shown is the stored rule applied to the EXP
  // shown so far, so a frame that covers several ranks presents them one after another and the
  // fill ends exactly on the stored rank and progress.
  auto position = [this] {
    return SpendExp({initialRank, initialEXP}, static_cast<int>(std::floor(shownExp_)), maxRank,
                    [this](int rank) { return ExpToNextRank(rank); })
        .reached;
  };
  RankProgress shown = position();
  // EXP advances only when no reached rank still waits to be shown. If one step leads from rank 2
  // to 4, this frame presents 3, and the first step after that screen closes presents 4 without
  // adding EXP.
  if (shown.rank <= currentRank) {
    // For a run of 600 EXP, a frame of 0.02 seconds adds 12, or 60 when fast.
    double step = static_cast<double>(engine().time.deltaTime) * fillSpeedMultiplier *
                  static_cast<double>(totalExpAmount);
    // Capped at the run's total, so expAmountLeft comes down to exactly 0, which
    // FillHasNothingLeft tests for.
    shownExp_ = std::min<double>(totalExpAmount, shownExp_ + step);
    expAmountLeft = static_cast<float>(totalExpAmount - shownExp_);
    shown = position();
  }

  if (shown.rank > currentRank) {
    canContinue = false;  // the fast fill ends with every new rank
    // Goes up by one, not to shown.rank, so that no rank's presentation is skipped.
    ++currentRank;
    currentEXP = 0;
    SetRankLabel(currentRank);
    SetShown(rankupCanvas, true);
    if (RankingUpUI* presentation = Presentation()) presentation->RankUP(currentRank);
  } else {
    // SpendExp counts whole units, so the fraction is added back to keep the bar smooth: from rank
    // 0 with 20 EXP, 12.25 shown gives 32 + 0.25.
    double fraction = shownExp_ - std::floor(shownExp_);
    currentEXP = static_cast<float>(shown.exp + fraction);
  }

  if (ParticleSystem* sparkles = Sparkles(); sparkles && !sparkles->IsPlaying()) sparkles->Play();
  SetBar(currentEXP, static_cast<float>(ExpToNextRank(currentRank)));
}

void RankupSystem::SetRankLabel(int rank) {
  Write(rankLabel_, rankText, RankLabelText(rank));
}

void RankupSystem::SetBar(float value, float maxValue) {
  barValue_ = value;
  barMaxValue_ = maxValue;
  // A need of 0 or less gives an empty fraction instead of a division by zero, and progress past
  // the need stays at the bar's end.
  float fraction = maxValue > 0 ? std::clamp(value / maxValue, 0.0f, 1.0f) : 0.0f;
  if (ProgressBarUI* bar = expBarSlider.Get()) {
    bar->maxValue = maxValue;
    bar->value = value;
    bar->UpdateValue();
  }
  // The sparkles sit on the fill front: horizontal anchors at the fraction, vertical kept.
  GameObject* effect = particleEffect_expBar.Get();
  if (auto* rect = effect ? effect->GetComponent<RectTransform>() : nullptr) {
    rect->anchorMin.x = fraction;
    rect->anchorMax.x = fraction;
    // Clears the offset from the anchors, so the effect sits on the new position itself.
    rect->SetAnchoredPosition({0, 0});
  }
}

void RankupSystem::ShowMaxLevel(bool shown) {
  SetShown(maxLevelReachedGO, shown);
  if (shown) {
    Write(maxLevelCoinLabel_, maxLevel_coinAmountText,
          "+" + std::to_string(totalCoinsEarnt) + "<sprite=0>");
  }
}

// The first press during a fill only speeds it up. Every new rank clears that again, so the fill
// after a presentation needs another press to run fast.
void RankupSystem::Button_Continue() {
  if (!canContinue) {
    canContinue = true;
    return;
  }
  // Leaving needs the fill's end to have run (every rank presented), and happens once.
  if (!fillEnded_ || leaving_) return;
  // Set before the fade, so pressing again while it runs cannot call DisableRankUI twice.
  leaving_ = true;
  Ref<RankupSystem> self = this;
  FadeThen("RankupSystem", [self] {
    if (RankupSystem* s = self.Get()) s->DisableRankUI();
  });
}

void RankupSystem::DisableRankUI() {
  gameObject().SetActive(false);
  canContinue = false;
  if (BuyIndicatorIcon* marker = shopBuyIndicatorIcon.Get()) marker->UpdateShopButtonState();

  // Read from the profile, which has held the final rank since StoreRun.
  int rank = Prefs::GetInt(keys::kRank, 0);
  if (Social::IsSignedIn()) {
    const GPResources& ids = GPResources::Values();
    // The top rank reports only its own achievement; ranks from 16 up to just below the top report
    // the halfway one.
    if (rank == maxRank) {
      Social::ReportProgress(ids.achievement_maxed_out, 100.0);
    } else if (rank >= kHalfwayRank) {
      Social::ReportProgress(ids.achievement_halfway_there, 100.0);
    }
  }
  // Whoever opens the game-over screen also starts the tutorial: the offer gets this flag and acts
  // on it when it closes, otherwise the end of this method does it.
  bool shopTutorialDue = rank > 0 && Prefs::GetInt(keys::kTutorialPassedShop, 0) == 0;
  // A draw of 0 skips the offer and goes to the game-over screen.
  if (engine().random.Range(0, 3) != 0) {
    SetShown(GameOverCanvas, false);
    if (DoubleCoinsSystem* offer = doubleCoinSystem.Get()) {
      offer->Show(shopTutorialDue);
      // Returns without showing the game-over screen, because the offer opens it from its own
      // Close, even when it decides not to appear.
      return;
    }
    Log::Warning("RankupSystem: no double-coins offer in this scene, showing the game-over screen");
  }
  SetShown(GameOverCanvas, true);
  if (shopTutorialDue) {
    if (TutorialGates* tutorial = tutorialManager.Get()) tutorial->StartShopTutorial();
  }
}

// Null when the canvas is unset or carries no presentation; StepFill then still counts the rank
// up.
RankingUpUI* RankupSystem::Presentation() const {
  GameObject* canvas = rankupCanvas.Get();
  return canvas ? canvas->GetComponent<RankingUpUI>() : nullptr;
}

ParticleSystem* RankupSystem::Sparkles() const {
  GameObject* effect = particleEffect_expBar.Get();
  return effect ? effect->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}

}  // namespace sv

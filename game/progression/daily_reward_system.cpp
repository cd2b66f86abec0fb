/*
 * Runs the daily reward popup from opening to payout. Start destroys the popup's object unless a
 * claim is due; otherwise it wires the buttons and fills the tiles. A claim button, or the
 * callback of a rewarded video, starts ClaimReward, which waits for the end of the frame, pays
 * once and swaps the claim buttons for the close button. The cycle's step and the last claim date
 * live in the profile, so a later session picks up from there.
 */
#include "game/progression/daily_reward_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/json_pointer.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/presentation/currency_type.h"
#include "game/progression/daily_reward_item_ui.h"
#include "game/services/ad_mediation_manager.h"
#include "game/services/currency_ledger.h"

namespace sv {

namespace keys = profile_keys;

namespace {

// A tutorial whose key is missing reads as 0 and so counts as not passed.
bool AllTutorialsPassed() {
  return Prefs::GetInt(keys::kTutorialPassedGameplay, 0) == 1 &&
         Prefs::GetInt(keys::kTutorialPassedPowerups, 0) == 1 &&
         Prefs::GetInt(keys::kTutorialPassedShop, 0) == 1;
}

CurrencyType CurrencyOf(const DailyReward& reward) {
  return reward.PaysGems() ? CurrencyType::GEM : CurrencyType::COIN;
}

void ShowButton(const Ref<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// The listener keeps a Ref and resolves it at the click, so a click that comes after the system is
// gone does nothing.
template <class Method>
void OnClick(const Ref<Button>& button, DailyRewardSystem* system, Method method) {
  Button* b = button.Get();
  if (!b) return;
  Ref<DailyRewardSystem> self = system;
  b->onClick.AddListener([self, method] {
    if (DailyRewardSystem* s = self.Get()) (s->*method)();
  });
}

}  // namespace

void DailyRewardSystem::Start() {
  if (!canvas.Alive()) canvas = &gameObject();
  if (!calendar) calendar = Calendar::Platform();
  if (dailyRewards.empty())
    Log::Warning("Daily reward: the popup has no days to pay; it stays shut");
  if (!calendar) Log::Warning("Daily reward: no calendar on this device; the popup stays shut");
  // CanClaim is also false without a calendar, so this one test covers both warnings above.
  if (dailyRewards.empty() || !AllTutorialsPassed() || !CanClaim()) {
    ShowScreen(false);
    scene().Destroy(&gameObject());
    return;
  }
  ShowScreen(true);

  ShowClaimButtons();
  OnClick(claimButton, this, &DailyRewardSystem::Claim);
  OnClick(claimDoubleButton, this, &DailyRewardSystem::WatchAd);
  OnClick(claimButton_NoAds, this, &DailyRewardSystem::Claim);
  // Stays hidden until ClaimReward has run its course and shows it.
  ShowButton(closeButton, false);
  OnClick(closeButton, this, &DailyRewardSystem::ClosePopup);

  UpdateUI();
}

void DailyRewardSystem::Update() {
  GameObject* screen = canvas.Get();
  if (!screen || !screen->ActiveInHierarchy()) return;
  // The ad network fills a video some time after start-up: until the claim, the buttons follow
  // whether one can be watched now.
  if (!claimed_) ShowClaimButtons();
  UpdateCurrencyText();
}

// With a video ready the player chooses between the single and the double claim; without one, the
// single claim moves to the button made for that case.
void DailyRewardSystem::ShowClaimButtons() {
  AdMediationManager* ads = AdMediationManager::Instance();
  const bool video = ads && ads->CanWatchAd();
  ShowButton(claimButton, video);
  ShowButton(claimDoubleButton, video);
  ShowButton(claimButton_NoAds, !video);
}

void DailyRewardSystem::UpdateUI() {
  UpdateCurrencyText();
  if (CanClaim()) {
    if (Button* b = claimButton.Get()) b->interactable = true;
  }
  // Zero-based, to match the tile index. On day 3 `today` is 2: tiles 0 and 1 are marked claimed
  // and tile 2 gets the frame.
  const int today = GetDayNumber() - 1;
  for (size_t i = 0; i < dailyRewards.size(); ++i) {
    DailyRewardItemUI* tile = dailyRewards[i].itemUI.Get();
    if (!tile) continue;
    tile->UpdateUI(dailyRewards[i]);
    tile->SetCurrentReward(static_cast<int>(i) == today);
    tile->SetClaimed(static_cast<int>(i) < today);
  }
}

void DailyRewardSystem::UpdateCurrencyText() {
  // The stored balance, less what is still flying in.
  const CurrencyExchangeAnimation* flight = currencyExchangeAnimaton.Get();
  if (Text* label = coinsText.Get()) {
    label->text =
        std::to_string(CurrencyExchangeAnimation::ShownBalance(CurrencyType::COIN, flight)) +
        " <sprite=0>";
  }
  if (Text* label = gemsText.Get()) {
    label->text =
        std::to_string(CurrencyExchangeAnimation::ShownBalance(CurrencyType::GEM, flight)) +
        " <sprite=1>";
  }
}

void DailyRewardSystem::Claim() {
  StartRoutine(ClaimReward(false));
}

// Pays nothing itself: the double claim starts from the callback, by which time the popup may be
// gone, hence the Ref.
void DailyRewardSystem::WatchAd() {
  AdMediationManager* ads = AdMediationManager::Instance();
  if (!ads) return;
  Ref<DailyRewardSystem> self = this;
  ads->ShowRewardBasedAd([self] {
    if (DailyRewardSystem* s = self.Get()) s->ClaimDouble();
  });
}

void DailyRewardSystem::ClaimDouble() {
  StartRoutine(ClaimReward(true));
}

void DailyRewardSystem::ClosePopup() {
  ShowScreen(false);
}

void DailyRewardSystem::ShowScreen(bool shown) {
  SetShown(canvas, shown);
}

// Gives yesterday when no claim was ever stored, which CanClaim takes as claimable. The ISO date
// is tried first and the calendar's short text second. If neither can be read the result is empty,
// and CanClaim offers the reward then too.
std::optional<CalendarDate> DailyRewardSystem::GetLastRewardDate() {
  const bool hasIso = Prefs::HasKey(keys::kLastRewardDateIso);
  const bool hasText = Prefs::HasKey(keys::kLastRewardDate);
  if (!calendar) return std::nullopt;
  if (!hasIso && !hasText) return AddDays(calendar->Today(), -1);
  if (hasIso) {
    if (auto date = ParseIsoDate(Prefs::GetString(keys::kLastRewardDateIso))) return date;
  }
  std::string text = Prefs::GetString(keys::kLastRewardDate);
  if (hasText) {
    if (auto date = calendar->ParseShortDate(text)) return date;
  }
  // CanClaim runs several times per popup, so the flag keeps the warning to one.
  if (loggedUnreadableDate_) return std::nullopt;
  loggedUnreadableDate_ = true;
  Log::Warning("Daily reward: the day of the last claim (\"" + PrintableText(text) + "\", \"" +
               PrintableText(Prefs::GetString(keys::kLastRewardDateIso)) +
               "\") cannot be read; today's reward is offered");
  return std::nullopt;
}

bool DailyRewardSystem::CanClaim() {
  if (!calendar) return false;
  std::optional<CalendarDate> last = GetLastRewardDate();
  return !last || *last != calendar->Today();
}

// The step the next claim pays, counted from 1. Clamping keeps day - 1 a valid index when the list
// is shorter than the stored step: a stored 9 with 7 days gives 7. The empty list returns early
// because std::clamp needs its low bound not above its high one.
int DailyRewardSystem::GetDayNumber() const {
  const int days = static_cast<int>(dailyRewards.size());
  if (days == 0) return 1;
  return std::clamp(Prefs::GetInt(keys::kRewardDayNumber, keys::kRewardDayNumberDefault), 1, days);
}

Routine DailyRewardSystem::ClaimReward(bool _claimDouble) {
  co_await EndOfFrame{};
  // One claim per popup, and none on a day already paid (a second tap in the same frame, a
  // video that ends after the single claim).
  if (claimed_ || !CanClaim()) co_return;
  // Set before paying, and nothing below suspends, so a second routine waiting on the same frame
  // finds it set. It also stops Update from bringing the claim buttons back.
  claimed_ = true;
  const int day = GetDayNumber();
  const DailyReward& reward = dailyRewards[static_cast<size_t>(day - 1)];
  // Doubled in 64 bits and then capped: 1,500,000,000 twice is 3,000,000,000, which becomes the
  // int maximum of 2,147,483,647.
  const int amount = static_cast<int>(std::min<int64_t>(
      int64_t{reward.amount} * (_claimDouble ? 2 : 1), std::numeric_limits<int>::max()));
  PayClaim(reward, amount, day, calendar->Today());
  if (CurrencyOf(reward) == CurrencyType::GEM) {
    CurrencyLedger::EarnGems(GemSource::DailyRewards, amount);
  } else {
    CurrencyLedger::EarnCoins(CoinSource::DailyRewards, amount);
  }
  // What is paid is stored; the flight from the day's tile only shows it arriving.
  if (DailyRewardItemUI* tile = reward.itemUI.Get()) {
    // Marked directly, not through UpdateUI: the stored step has already moved on, so UpdateUI
    // would frame the next tile or, after the last day, clear the marks.
    tile->SetClaimed(true);
    if (CurrencyExchangeAnimation* flight = currencyExchangeAnimaton.Get()) {
      flight->AddCurrency(CurrencyOf(reward), amount,
                          tile->gameObject().GetComponent<RectTransform>(), kFlightFadeSeconds);
    }
  }

  ShowButton(claimButton, false);
  ShowButton(claimDoubleButton, false);
  ShowButton(claimButton_NoAds, false);
  ShowButton(closeButton, true);
}

// Writes the new balance, the next step and the claim date in a single SetValues call, so the
// payment and the record that bars a second one go together.
bool DailyRewardSystem::PayClaim(const DailyReward& reward, int amount, int dayNumber,
                                 const CalendarDate& today) {
  const CurrencyType currency = CurrencyOf(reward);
  const std::string_view key = CurrencyKey(currency);
  const int balance = CurrencyBalanceAfter(currency, amount);
  // The cycle wraps: with 7 days, day 6 stores 7 and day 7 stores 1.
  const int next = dayNumber < static_cast<int>(dailyRewards.size()) ? dayNumber + 1 : 1;
  // Both texts need names of their own: `values` holds only views of them, which must stay valid
  // until SetValues returns.
  const std::string text = calendar->ShortDateText(today);
  const std::string iso = IsoDateText(today);
  const ValueWrite values[] = {{key, balance},
                               {keys::kRewardDayNumber, next},
                               {keys::kLastRewardDate, std::string_view(text)},
                               {keys::kLastRewardDateIso, std::string_view(iso)}};
  if (Prefs::SetValues(values)) return true;
  Log::Error("Daily reward: the claim of day " + std::to_string(dayNumber) +
             " could not be saved to the profile; it counts for this session");
  return false;
}

}  // namespace sv

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/calendar.h"
#include "game/progression/daily_reward.h"

namespace sv {

class Button;
class CurrencyExchangeAnimation;
class Text;

// The daily reward calendar, on the popup's screen. Once per load of its scene it decides
// whether it opens: only when today's reward has not been claimed and all three first-time
// tutorials are passed; otherwise it destroys its object. The player claims today's step once,
// or twice the amount after a video watched to the end.
//
// A claim is paid the moment it is made: the wallet, the next step and the day of the claim go
// to the profile in one all-or-nothing write, so a game killed during a claim has either paid
// the whole claim or none of it, and can never pay one day twice. The currency flight then only
// shows the payment: pictures fly from the day's tile to the wallet labels, which hold back
// what is still flying and so count up as the pictures land.
//
// The day of the last claim is kept twice: as the locale's short date text, and as YYYY-MM-DD,
// which reads back whatever the locale is now and is trusted first. A date that neither says
// (a text of another locale, or garbage) counts as another day than today: the reward stays
// claimable, and the claim writes both forms afresh. A stored step beyond the cycle (after the
// cycle was shortened) pays the cycle's last day; one below 1 pays day 1.
class DailyRewardSystem : public Component {
 public:
  // Seconds the wallet labels take to fade in for a flight (when the flight fades them).
  static constexpr float kFlightFadeSeconds = 0.5f;

  Ref<Button> claimButton;        // claim once, offered beside the video claim
  Ref<Button> claimButton_NoAds;  // claim once, when no video can be watched
  Ref<Button> claimDoubleButton;  // watch a video, claim twice the amount
  Ref<Button> closeButton;        // shown after a claim
  Ref<Text> coinsText, gemsText;  // the popup's wallet labels
  Ref<CurrencyExchangeAnimation> currencyExchangeAnimaton;  // shows a claim flying in
  std::vector<DailyReward> dailyRewards;                    // the cycle, day 1 first
  Ref<GameObject> canvas;  // the popup's own screen; this object when unset
  // The calendar; when not set before the first frame, the platform's.
  Calendar* calendar = nullptr;

  void Start() override;
  void Update() override;

  void UpdateUI();
  void Claim();
  void WatchAd();
  void ClosePopup();
  void ClaimDouble();

  // Whether today's reward is still to be claimed (false without a calendar).
  bool CanClaim();
  // The step the next claim pays, 1 to the cycle's length.
  int GetDayNumber() const;
  // The day of the last claim; yesterday when none was ever made, nothing when the stored date
  // cannot be read.
  std::optional<CalendarDate> GetLastRewardDate();
  // Whether this popup's claim has been paid.
  bool Claimed() const { return claimed_; }

 private:
  Routine ClaimReward(bool _claimDouble);
  // Pays `amount` of the day's currency and moves the cycle on, all in one write.
  bool PayClaim(const DailyReward& reward, int amount, int dayNumber, const CalendarDate& today);
  void UpdateCurrencyText();
  // The single and video claims when a video can be watched now, else the single claim alone.
  void ShowClaimButtons();
  void ShowScreen(bool shown);

  bool claimed_ = false;
  bool loggedUnreadableDate_ = false;
};

}  // namespace sv

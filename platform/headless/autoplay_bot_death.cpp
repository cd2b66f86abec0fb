#include "engine/frame/engine.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/button.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_death.h"
#include "platform/desktop/desktop_rewarded_video.h"
#include "platform/headless/autoplay_bot.h"

namespace sv {

namespace {
// Frames the bot looks at the revive offer before it answers, like a player reading it.
constexpr uint64_t kReadFrames = 30;

bool Tap(Button* button) {
  if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable())
    return false;
  button->Click();
  return true;
}
}  // namespace

bool AutoplayBot::WantsRevive(uint64_t seed) const {
  return (seed + runsEnded_) % 2 == 0;
}

bool AutoplayBot::PlayThroughDeath(Engine& engine, GameObject& scripts, uint64_t frame) {
  // A rewarded clip on screen: watched to its end, then collected.
  if (auto* clip = dynamic_cast<DesktopRewardedVideo*>(RewardedVideo::Platform());
      clip && clip->CurrentState() == DesktopRewardedVideo::State::Playing) {
    if (clip->ClipFinished()) clip->Close();
    return true;
  }
  auto* death = scripts.GetComponent<PlayerDeath>();
  if (!death) return false;
  ExtraLifePopup* popup = death->ExtraLifePopupRef.Get();
  if (!popup || !popup->IsShown()) {
    offerSeenAt_.reset();
    // The countdown after a revive: hands off until play resumes.
    return death->ReviveShown();
  }
  if (!offerSeenAt_) offerSeenAt_ = frame;
  if (frame < *offerSeenAt_ + kReadFrames) return true;
  // Revive or decline by the seed; a revive the wallet cannot pay for is declined.
  bool revived = WantsRevive(engine.random.SeedValue()) &&
                 (Tap(popup->WatchAdButton.Get()) || Tap(popup->PayWithCashButton.Get()));
  if (!revived) popup->Button_No();
  offerSeenAt_.reset();
  return true;
}

}  // namespace sv

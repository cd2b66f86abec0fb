#include "engine/frame/engine.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/button.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_death.h"
#include "platform/desktop/desktop_rewarded_video.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/screen_tap.h"

namespace sv {

namespace {
// Frames the bot looks at the revive offer before it answers, like a player reading it.
constexpr uint64_t kReadFrames = 30;
}  // namespace

bool AutoplayBot::WantsRevive(uint64_t seed) const {
  return (seed + runsEnded_) % 2 == 0;
}

bool AutoplayBot::PlayThroughDeath(Engine& engine, GameObject& scripts, uint64_t frame) {
  // A rewarded clip on screen: watched to its end, then collected.
  if (auto* clip = dynamic_cast<DesktopRewardedVideo*>(RewardedVideo::Platform());
      clip && clip->CurrentState() == DesktopRewardedVideo::State::Playing) {
    // Once played out, its close button has turned into the collect button.
    if (clip->ClipFinished())
      TapShownBelow(engine, engine.scene().Find("RewardedVideoClip"), "CollectButton");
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
  bool revived =
      WantsRevive(engine.random.SeedValue()) && (TapButton(engine, popup->WatchAdButton.Get()) ||
                                                 TapButton(engine, popup->PayWithCashButton.Get()));
  if (!revived) TapShownNear(engine, *popup, "NoThanks");
  offerSeenAt_.reset();
  return true;
}

}  // namespace sv

#include "engine/frame/engine.h"
#include "engine/services/rewarded_video.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event_system.h"
#include "game/names/profile_keys.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_death.h"
#include "game/run/score_system.h"
#include "platform/desktop/desktop_rewarded_video.h"
#include "platform/headless/autoplay_bot.h"

namespace sv {

namespace {
// Frames the bot looks at the revive offer before it answers, like a player reading it.
constexpr uint64_t kReadFrames = 30;

}  // namespace

bool AutoplayBot::WantsPaidRevive(float distance, float best, int gems) {
  // Gems are kept for a run worth saving: one well on its way, at least close to the best.
  return gems >= ExtraLifePopup::kReviveGems && distance >= kGoodRunKm &&
         distance >= kGoodRunShareOfBest * best;
}

bool AutoplayBot::PlayThroughDeath(Engine& engine, GameObject& scripts, uint64_t frame) {
  // A rewarded clip on screen: watched to its end, then collected.
  if (auto* clip = dynamic_cast<DesktopRewardedVideo*>(RewardedVideo::Platform());
      clip && clip->CurrentState() == DesktopRewardedVideo::State::Playing) {
    if (clip->ClipFinished()) {
      // Once played out, its close button has turned into the collect button.
      GameObject* view = engine.scene().Find("RewardedVideoClip");
      Button* collect = view ? ShownButtonOnScreenOf(*view, "CollectButton") : nullptr;
      if (!TapButton(engine, collect) && !UiEventSystem::Current()) clip->Close();
    }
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
  // A free video is always worth it; gems only for a good run.
  bool revived = TapButton(engine, popup->WatchAdButton.Get());
  if (!revived) {
    auto* score = scripts.GetComponent<ScoreSystem>();
    float distance = score ? score->Score : 0;
    float best = Prefs::GetFloat(profile_keys::kHighscore, 0);
    revived = WantsPaidRevive(distance, best, Prefs::GetInt(profile_keys::kGems, 0)) &&
              TapButton(engine, popup->PayWithCashButton.Get());
  }
  // No thanks: the offer's own button, or, without one (in an engine without touch handling
  // only, so the game's answers stay input a replay holds), directly.
  if (!revived && !TapButton(engine, ShownButtonOnScreenOf(popup->gameObject(), "NoThanks")) &&
      !UiEventSystem::Current())
    popup->Button_No();
  offerSeenAt_.reset();
  return true;
}

}  // namespace sv

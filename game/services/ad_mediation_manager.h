#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/single_instance.h"
#include "engine/services/rewarded_video.h"

namespace sv {

// The game's one door to the rewarded-video network: sets it up, tells callers whether a video
// may be offered now, shows one on request and runs the caller's reward when the player has
// watched it to the end. After every rewarded video it holds further offers back for
// adMinTimeDelay minutes of game time. The first manager created becomes Instance() and its
// object survives scene loads; a later one destroys its own object.
class AdMediationManager : public Component,
                           public SingleInstance<AdMediationManager>,
                           public RewardedVideoListener {
 public:
  using AdRewardFunc = std::function<void()>;

  bool isTesting = false;
  float adMinTimeDelay = 0;  // minutes without offers after a rewarded video (scene data)
  std::string appKey_Android;
  std::string appKey_iOS;  // kept for the iOS build; this build never passes it on
  // The network; when not set before the first frame, the platform's network.
  RewardedVideo* sdk = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A video is loaded and the waiting time after the last rewarded video is over.
  bool CanWatchAd() const;
  // Keeps `_onAdReward` (replacing an earlier one, even when nothing is shown) and shows a
  // video when one can be watched now. `_onAdReward` runs only for a video watched to the end.
  void ShowRewardBasedAd(AdRewardFunc _onAdReward);
  void EnableAdReady();

  void onRewardedVideoLoaded(bool) override {}
  void onRewardedVideoFailedToLoad() override {}
  void onRewardedVideoShowFailed() override {}
  void onRewardedVideoShown() override {}
  void onRewardedVideoFinished(double, std::string) override {}
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override {}
  void onRewardedVideoClicked() override {}

 private:
  AdRewardFunc adRewardFunc;
  bool isAdReady = false;
};

}  // namespace sv

#pragma once
#include <string>

namespace sv {

// The receiver of an ad network's rewarded-video notifications. Every notification arrives on
// the main thread, between or inside frames, never from another thread.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void onRewardedVideoLoaded(bool precache) = 0;
  virtual void onRewardedVideoFailedToLoad() = 0;
  virtual void onRewardedVideoShowFailed() = 0;
  virtual void onRewardedVideoShown() = 0;
  virtual void onRewardedVideoFinished(double amount, std::string name) = 0;
  // The video was dismissed; `finished` tells whether it was watched to the end.
  virtual void onRewardedVideoClosed(bool finished) = 0;
  virtual void onRewardedVideoExpired() = 0;
  virtual void onRewardedVideoClicked() = 0;
};

// An ad mediation network for rewarded videos. Once initialised it loads videos by itself; a
// loaded video can be shown over the game, and the listener hears how it went.
class RewardedVideo {
 public:
  // The ad type value of rewarded videos, the only type the game asks for.
  static constexpr int kRewardedVideoType = 128;

  virtual ~RewardedVideo() = default;

  // The network never asks the player for location access.
  virtual void DisableLocationPermissionCheck() = 0;
  virtual void SetTesting(bool testing) = 0;
  // Starts the network for the given ad types (a bit set of type values).
  virtual void Initialize(const std::string& appKey, int adTypes) = 0;
  // The receiver of the notifications (not owned); nullptr stops them.
  virtual void SetRewardedVideoCallbacks(RewardedVideoListener* listener) = 0;
  // Whether a video of `adType` is loaded and can be shown now.
  virtual bool IsLoaded(int adType) const = 0;
  // Shows a loaded video of `adType`; the closed notification follows when it is dismissed.
  virtual void Show(int adType) = 0;

  // The network of this device, installed by the program at start-up (not owned); nullptr
  // where there is none, and then no video is ever available.
  static void Install(RewardedVideo* platform);
  static RewardedVideo* Platform();
};

}  // namespace sv

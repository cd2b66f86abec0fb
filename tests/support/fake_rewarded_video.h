#pragma once
#include <string>
#include <vector>

#include "engine/services/rewarded_video.h"

namespace sv::testing {

// A rewarded-video network that a test drives by hand: it says whether a video is loaded, notes
// every call the game makes, and closes the video on screen when the test says so.
class FakeRewardedVideo : public RewardedVideo {
 public:
  bool loaded = true;  // a video can be shown now
  std::vector<std::string> calls;
  int shows = 0;
  bool onScreen = false;

  void DisableLocationPermissionCheck() override { calls.push_back("location check off"); }
  void SetTesting(bool testing) override {
    calls.push_back(std::string("test mode ") + (testing ? "on" : "off"));
  }
  void Initialize(const std::string& appKey, int adTypes) override {
    calls.push_back("initialise " + appKey + " " + std::to_string(adTypes));
  }
  void SetRewardedVideoCallbacks(RewardedVideoListener* l) override {
    calls.push_back(l ? "listener set" : "listener cleared");
    listener = l;
  }
  bool IsLoaded(int adType) const override {
    return adType == kRewardedVideoType && loaded && !onScreen;
  }
  void Show(int adType) override {
    calls.push_back("show " + std::to_string(adType));
    ++shows;
    onScreen = true;
    if (listener) listener->onRewardedVideoShown();
  }

  // The player dismisses the video on screen, at its end or before.
  void Close(bool finished) {
    onScreen = false;
    if (!listener) return;
    if (finished) listener->onRewardedVideoFinished(1, "revive");
    listener->onRewardedVideoClosed(finished);
  }

  RewardedVideoListener* listener = nullptr;
};

// Installs a fake network as the platform's while it lives.
class ScopedFakeRewardedVideo {
 public:
  ScopedFakeRewardedVideo() { RewardedVideo::Install(&fake); }
  ~ScopedFakeRewardedVideo() { RewardedVideo::Install(nullptr); }
  ScopedFakeRewardedVideo(const ScopedFakeRewardedVideo&) = delete;
  ScopedFakeRewardedVideo& operator=(const ScopedFakeRewardedVideo&) = delete;
  FakeRewardedVideo fake;
};

}  // namespace sv::testing

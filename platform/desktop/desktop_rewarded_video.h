#pragma once
#include <functional>
#include <string>

#include "engine/frame/engine.h"
#include "engine/services/rewarded_video.h"

namespace sv {

// Rewarded videos on the desktop: a video "loads" a short while after the network starts (and
// again after each one is closed) and plays as a short full-screen clip drawn in the game, with
// a countdown and a close button, on real time (it plays on while the game is frozen).
// Closing the clip before its countdown ends is an unfinished video. Every notification is
// delivered from the frame, on the main thread.
class DesktopRewardedVideo : public RewardedVideo, public EngineSystem {
 public:
  struct Timing {
    float fillDelaySeconds = 1.5f;  // from start-up or the last close to a loaded video
    float clipSeconds = 5;          // how long a clip must play to count as watched
  };
  enum class State { Off, Loading, Ready, Playing };

  // Opens the clip's screen over the game; the door closes it by destroying what it returns.
  using ClipView = std::function<Ref<GameObject>(Engine&, DesktopRewardedVideo&)>;

  // Adds itself to `engine`'s frame; `view` draws the clip (nothing is drawn without one). The
  // engine may go down first.
  DesktopRewardedVideo(Engine& engine, Timing timing, ClipView view = {});
  ~DesktopRewardedVideo() override;
  DesktopRewardedVideo(const DesktopRewardedVideo&) = delete;
  DesktopRewardedVideo& operator=(const DesktopRewardedVideo&) = delete;

  void DisableLocationPermissionCheck() override {}
  void SetTesting(bool testing) override { testing_ = testing; }
  void Initialize(const std::string& appKey, int adTypes) override;
  void SetRewardedVideoCallbacks(RewardedVideoListener* listener) override { listener_ = listener; }
  bool IsLoaded(int adType) const override;
  void Show(int adType) override;

  // The clip's close button: ends the clip, finished or not.
  void Close();

  void AfterInput(Engine& engine) override;

  State CurrentState() const { return state_; }
  bool Testing() const { return testing_; }
  // Real seconds the clip on screen has played, and has left until it counts as watched.
  float PlayedSeconds() const;
  float RemainingSeconds() const;
  bool ClipFinished() const { return finished_; }
  const Timing& ClipTiming() const { return timing_; }

 private:
  double Now() const { return engine_.time.unscaledTime; }
  void StartLoading();

  Engine& engine_;
  Timing timing_;
  ClipView view_;
  RewardedVideoListener* listener_ = nullptr;
  State state_ = State::Off;
  bool testing_ = false;
  bool finished_ = false;
  double since_ = 0;  // when loading or playing began, real seconds
  Ref<GameObject> clip_;
};

}  // namespace sv

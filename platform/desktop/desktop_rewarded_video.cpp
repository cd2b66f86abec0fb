#include "platform/desktop/desktop_rewarded_video.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sv {

DesktopRewardedVideo::DesktopRewardedVideo(Engine& engine, Timing timing, ClipView view)
    : engine_(engine), timing_(timing), view_(std::move(view)) {
  engine_.AddSystem(this);
}

DesktopRewardedVideo::~DesktopRewardedVideo() {
  // The engine may be gone already (the scenes' manager lets go of the door as it goes down).
  if (Engine::Current() == &engine_) engine_.RemoveSystem(this);
  if (RewardedVideo::Platform() == this) RewardedVideo::Install(nullptr);
}

void DesktopRewardedVideo::Initialize(const std::string& appKey, int adTypes) {
  if ((adTypes & kRewardedVideoType) == 0) {
    Log::Warning("rewarded video: initialised without the rewarded-video type; no video loads");
    return;
  }
  // The key identifies the game to the network; its start is enough to tell builds apart.
  Log::Info("rewarded video: started for app " + appKey.substr(0, 6) + "..." +
            (testing_ ? " (test videos)" : ""));
  if (state_ == State::Off) StartLoading();
}

void DesktopRewardedVideo::StartLoading() {
  state_ = State::Loading;
  since_ = Now();
}

bool DesktopRewardedVideo::IsLoaded(int adType) const {
  return adType == kRewardedVideoType && state_ == State::Ready;
}

void DesktopRewardedVideo::Show(int adType) {
  if (!IsLoaded(adType)) {
    if (listener_) listener_->onRewardedVideoShowFailed();
    return;
  }
  state_ = State::Playing;
  finished_ = false;
  since_ = Now();
  if (view_) clip_ = view_(engine_, *this);
  if (listener_) listener_->onRewardedVideoShown();
}

float DesktopRewardedVideo::PlayedSeconds() const {
  if (state_ != State::Playing) return 0;
  return static_cast<float>(Now() - since_);
}

float DesktopRewardedVideo::RemainingSeconds() const {
  if (state_ != State::Playing) return 0;
  return std::max(0.0f, timing_.clipSeconds - PlayedSeconds());
}

void DesktopRewardedVideo::Close() {
  if (state_ != State::Playing) return;
  if (GameObject* clip = clip_.Get(); clip && !clip->IsDestroyed()) clip->scene().Destroy(clip);
  clip_.Reset();
  bool finished = finished_;
  StartLoading();
  if (listener_) listener_->onRewardedVideoClosed(finished);
}

void DesktopRewardedVideo::AfterInput(Engine&) {
  switch (state_) {
    case State::Loading:
      if (Now() - since_ >= timing_.fillDelaySeconds) {
        state_ = State::Ready;
        if (listener_) listener_->onRewardedVideoLoaded(false);
      }
      break;
    case State::Playing:
      // A clip screen that went away on its own (the game shut its scene) is a close.
      if (view_ && !clip_.Alive()) {
        Close();
        break;
      }
      if (!finished_ && RemainingSeconds() <= 0) {
        finished_ = true;
        if (listener_) listener_->onRewardedVideoFinished(1, "Reward");
      }
      break;
    default:
      break;
  }
}

}  // namespace sv

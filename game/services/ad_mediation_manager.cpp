#include "game/services/ad_mediation_manager.h"

#include "engine/core/scene.h"

namespace sv {

void AdMediationManager::Awake() {
  if (!ClaimInstance(*this)) return;
  isAdReady = true;
}

void AdMediationManager::Start() {
  if (!IsInstance(*this)) return;  // a newcomer on its way out sets nothing up
  if (!sdk) sdk = RewardedVideo::Platform();
  if (!sdk) return;
  sdk->DisableLocationPermissionCheck();
  sdk->SetTesting(isTesting);
  sdk->Initialize(appKey_Android, RewardedVideo::kRewardedVideoType);
  sdk->SetRewardedVideoCallbacks(this);
}

void AdMediationManager::OnDestroy() {
  if (!IsInstance(*this)) return;
  if (sdk) sdk->SetRewardedVideoCallbacks(nullptr);
  ForgetInstance();
}

bool AdMediationManager::CanWatchAd() const {
  return sdk && sdk->IsLoaded(RewardedVideo::kRewardedVideoType) && isAdReady;
}

void AdMediationManager::ShowRewardBasedAd(AdRewardFunc _onAdReward) {
  adRewardFunc = std::move(_onAdReward);
  if (CanWatchAd()) sdk->Show(RewardedVideo::kRewardedVideoType);
}

void AdMediationManager::EnableAdReady() {
  isAdReady = true;
}

void AdMediationManager::onRewardedVideoClosed(bool finished) {
  // A video closed before its end pays nothing and leaves offers open.
  if (!finished) return;
  // The reward may replace the function (a caller asking for the next video at once), so run
  // a copy.
  if (AdRewardFunc reward = adRewardFunc) reward();
  isAdReady = false;
  Invoke("EnableAdReady", adMinTimeDelay * 60.0f, [this] { EnableAdReady(); });
}

}  // namespace sv

#include "engine/services/rewarded_video.h"

namespace sv {

namespace {
RewardedVideo* gPlatform = nullptr;
}

void RewardedVideo::SetPlatform(RewardedVideo* platform) {
  gPlatform = platform;
}

RewardedVideo* RewardedVideo::Platform() {
  return gPlatform;
}

}  // namespace sv

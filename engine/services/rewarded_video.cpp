/*
 * Holds the installed network as a plain pointer; a second Install replaces the first.
 */
#include "engine/services/rewarded_video.h"

namespace sv {

namespace {
RewardedVideo* gPlatform = nullptr;
}

void RewardedVideo::Install(RewardedVideo* platform) {
  gPlatform = platform;
}

RewardedVideo* RewardedVideo::Platform() {
  return gPlatform;
}

}  // namespace sv

/*
 * Holds the installed share sheet and the temporary folder's path, both shared by the whole
 * process.
 */
#include "engine/services/share_service.h"

namespace sv {

namespace {
ShareService* gPlatform = nullptr;
std::string& CachePath() {
  // Built at the first call, so even code running during static initialisation gets a constructed
  // string.
  static std::string path;
  return path;
}
}  // namespace

void ShareService::Install(ShareService* platform) {
  gPlatform = platform;
}

ShareService* ShareService::Platform() {
  return gPlatform;
}

void ShareService::SetTemporaryCachePath(std::string folder) {
  CachePath() = std::move(folder);
}

const std::string& ShareService::TemporaryCachePath() {
  return CachePath();
}

}  // namespace sv

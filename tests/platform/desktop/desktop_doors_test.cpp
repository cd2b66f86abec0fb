#include "platform/desktop/desktop_doors.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/services/share_service.h"
#include "platform/desktop/cache_folder.h"

namespace sv::testing {
namespace {

// The share picture goes to the cache folder the run uses; with the caches off, to the user's
// cache folder. The doors hand the folder to the share service while they live.
TEST(DesktopDoors, TheSharePictureGoesToTheCacheFolderInUse) {
  struct Case {
    std::string inUse;
    std::string expected;
  };
  for (const Case& c : {Case{"/tmp/run-cache", "/tmp/run-cache"}, Case{"", UserCacheFolder()}}) {
    SCOPED_TRACE(c.inUse);
    Engine engine;
    {
      DesktopDoors::Options options;
      options.shareFolder = c.inUse;
      DesktopDoors doors(engine, std::move(options));
      EXPECT_EQ(ShareService::TemporaryCachePath(), c.expected);
    }
    EXPECT_EQ(ShareService::TemporaryCachePath(), "");
  }
}

}  // namespace
}  // namespace sv::testing

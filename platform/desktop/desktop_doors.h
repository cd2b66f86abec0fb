#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/calendar.h"
#include "platform/desktop/desktop_rewarded_video.h"
#include "platform/desktop/desktop_store.h"

namespace sv {

class DesktopCalendar;
class DesktopLinks;
class SpriteCatalogue;
class DesktopShare;

// The desktop's doors to phone services that the game reaches through engine interfaces:
// rewarded videos, the store, the share sheet with its cache folder, links and the calendar.
// Installs them while it lives; create it after the engine and destroy it before.
class DesktopDoors {
 public:
  struct Options {
    std::vector<std::string> links;  // the addresses of the settings, the only ones opened
    DesktopRewardedVideo::Timing videoTiming;
    DesktopRewardedVideo::ClipView clipView;
    // The art of the in-game share confirmation and the store's sheet; without it the
    // confirmation is logged and the sheet is drawn in plain shapes.
    const SpriteCatalogue* sprites = nullptr;
    // The date the calendar gives as today; nothing for the system's local date.
    std::optional<CalendarDate> today;
    // Where the share picture is saved: the cache folder in use; when the caches are off
    // (empty), the user's cache folder, made only when a picture is saved.
    std::string shareFolder;
    // The store's products, ledger and locale; no store without a ledger path.
    DesktopStore::Options store;
  };

  DesktopDoors(Engine& engine, Options options);
  ~DesktopDoors();
  DesktopDoors(const DesktopDoors&) = delete;
  DesktopDoors& operator=(const DesktopDoors&) = delete;

  DesktopShare& Share() { return *share_; }
  // Null when no ledger path was given.
  DesktopStore* Store() { return store_.get(); }

 private:
  std::unique_ptr<DesktopRewardedVideo> video_;
  std::unique_ptr<DesktopStore> store_;
  std::unique_ptr<DesktopShare> share_;
  std::unique_ptr<DesktopLinks> links_;
  std::unique_ptr<DesktopCalendar> calendar_;
};

}  // namespace sv

/*
 * Builds the desktop services, owns them, and registers each with its engine interface, which is
 * how the game reaches them. Destruction takes the registrations back while the objects are still
 * alive, since the members are destroyed only after the destructor's body has run.
 */
#include "platform/desktop/desktop_doors.h"

#include "engine/services/link_opener.h"
#include "engine/services/share_service.h"
#include "platform/desktop/cache_folder.h"
#include "platform/desktop/desktop_calendar.h"
#include "platform/desktop/desktop_links.h"
#include "platform/desktop/desktop_share.h"
#include "platform/desktop/share_toast.h"
#include "platform/desktop/store_sheet.h"

namespace sv {

DesktopDoors::DesktopDoors(Engine& engine, Options options)
    : video_(std::make_unique<DesktopRewardedVideo>(engine, options.videoTiming,
                                                    std::move(options.clipView))),
      share_(std::make_unique<DesktopShare>()),
      links_(std::make_unique<DesktopLinks>(std::move(options.links))),
      calendar_(std::make_unique<DesktopCalendar>(options.today)) {
  RewardedVideo::Install(video_.get());
  // The ledger path is tested before options.store is moved from; without one store_ stays null
  // and no purchasing service is installed.
  if (!options.store.ledgerPath.empty()) {
    store_ = std::make_unique<DesktopStore>(engine, std::move(options.store),
                                            StoreSheetView(options.sprites));
    PurchasingService::Install(store_.get());
  }
  ShareService::Install(share_.get());
  ShareService::SetTemporaryCachePath(options.shareFolder.empty() ? UserCacheFolder()
                                                                  : options.shareFolder);
  LinkOpener::Install(links_.get());
  Calendar::Install(calendar_.get());
  if (const SpriteCatalogue* sprites = options.sprites) {
    Engine* game = &engine;
    // The presenter keeps raw pointers to the engine and the sprite catalogue, so both must
    // outlive any share made through it.
    share_->SetPresenter([game, sprites](const std::string& confirmation) {
      ShareToast::Show(*game, *sprites, confirmation);
    });
  }
}

DesktopDoors::~DesktopDoors() {
  // A slot is cleared only if it still holds this object's service, so one installed later by
  // someone else stays in place.
  if (RewardedVideo::Platform() == video_.get()) RewardedVideo::Install(nullptr);
  if (store_ && PurchasingService::Platform() == store_.get()) PurchasingService::Install(nullptr);
  if (ShareService::Platform() == share_.get()) ShareService::Install(nullptr);
  if (LinkOpener::Platform() == links_.get()) LinkOpener::Install(nullptr);
  if (Calendar::Platform() == calendar_.get()) Calendar::Install(nullptr);
  ShareService::SetTemporaryCachePath({});
}

}  // namespace sv

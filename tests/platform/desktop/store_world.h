#pragma once
#include <memory>
#include <string>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/content/app_settings.h"
#include "game/services/iap_manager.h"
#include "platform/desktop/desktop_store.h"
#include "platform/desktop/store_sheet.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/support/flaky_credits.h"

namespace sv::testing {

// The shipped store settings.
inline StoreSettings ShippedStore() {
  return LoadAppSettings(ContentDir(std::string(STARVANE_SOURCE_DIR) + "/data")).store;
}

// One start of the game's purchasing, for real: the profile and the store's ledger in
// `folder`, an engine stepped headless, the desktop store with its sheet and the game's
// manager. Going away is the game closing.
class StoreWorld {
 public:
  explicit StoreWorld(const std::string& folder, const std::string& locale = "en_US",
                      const StoreSettings& catalogue = ShippedStore())
      : profilePath(folder + "/profile.db"),
        profile(SqliteProfileStore::Open(profilePath)),
        flaky(*profile) {
    Prefs::Install(&flaky);
    DesktopStore::Options options;
    options.catalogue = catalogue;
    options.ledgerPath = DesktopStore::PathBesideProfile(profilePath);
    options.locale = locale;
    store = std::make_unique<DesktopStore>(*engine, options, StoreSheetView(nullptr));
    PurchasingService::Install(store.get());
    manager = engine->scene().Create("IAPManager")->AddComponent<IAPManager>();
  }
  ~StoreWorld() {
    // The manager lets go of the store as the engine goes down; the store goes after it.
    driver.reset();
    engine.reset();
    store.reset();
    Prefs::Install(nullptr);
  }
  StoreWorld(const StoreWorld&) = delete;
  StoreWorld& operator=(const StoreWorld&) = delete;

  void Step(int frames = 1) { driver->Run(static_cast<uint64_t>(frames)); }
  // Frames until the store has answered the manager (at most two seconds).
  void Start() {
    for (int i = 0; i < 120 && store->CurrentState() != DesktopStore::State::Ready &&
                    store->CurrentState() != DesktopStore::State::Failed;
         ++i) {
      Step();
    }
    Step();  // its notifications
  }
  GameObject* Sheet() const { return engine->scene().Find("StoreSheet"); }
  // Taps a button of the open sheet as the player would.
  bool Tap(const std::string& button) {
    GameObject* sheet = Sheet();
    GameObject* object = sheet ? sheet->FindChild("Panel/" + button) : nullptr;
    Button* b = object ? object->GetComponent<Button>() : nullptr;
    if (!b) return false;
    b->Click();
    return true;
  }
  int Gems() { return Prefs::GetInt("Gems", 0); }

  std::string profilePath;
  std::unique_ptr<SqliteProfileStore> profile;
  FlakyCredits flaky;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<FixedStepDriver> driver = std::make_unique<FixedStepDriver>(*engine);
  std::unique_ptr<DesktopStore> store;
  IAPManager* manager = nullptr;
};

}  // namespace sv::testing

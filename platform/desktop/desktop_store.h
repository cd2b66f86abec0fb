#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/services/in_app_purchasing.h"
#include "game/content/store_settings.h"
#include "platform/desktop/store_ledger.h"

namespace sv {

// The store on the desktop: it sells the products of the settings at prices written for the
// player's locale, asks the player to confirm every purchase on a sheet of its own over the
// game, and keeps every paid purchase in its ledger until the game has credited it. It starts
// a short real-time while after it is asked to, as a store that answers over the network does;
// at every start it delivers again each purchase that was paid but never completed. Every
// notification reaches the game from the frame, on the main thread.
class DesktopStore : public PurchasingService,
                     public StoreController,
                     public StoreExtensions,
                     public EngineSystem {
 public:
  struct Options {
    StoreSettings catalogue;
    std::string ledgerPath;  // where the ledger is kept (beside the profile)
    std::string locale;      // the monetary locale, "ll_CC"
    float startSeconds = 0.4f;
  };
  enum class State { Off, Starting, Ready, Failed };

  // Opens the confirmation sheet for a product; the store closes it by destroying what it
  // returns. Without one the purchase waits for Buy() or Cancel() from the caller.
  using SheetView = std::function<Ref<GameObject>(Engine&, DesktopStore&, const Product&)>;

  // The ledger beside a profile: "<folder>/<stem>_store.db".
  static std::string PathBesideProfile(const std::string& profilePath);

  // Adds itself to `engine`'s frame; the engine may go down first.
  DesktopStore(Engine& engine, Options options, SheetView sheet = {});
  ~DesktopStore() override;
  DesktopStore(const DesktopStore&) = delete;
  DesktopStore& operator=(const DesktopStore&) = delete;

  // PurchasingService
  void Initialize(StoreListener* listener, const ConfigurationBuilder& configuration) override;
  void ForgetListener(StoreListener* listener) override;
  // StoreController
  const Product* FindProduct(std::string_view id) const override;
  void InitiatePurchase(const Product& product) override;
  void ConfirmPendingPurchase(const std::string& purchaseToken) override;
  // StoreExtensions
  std::string PlatformName() const override;
  bool IsApplePlatform() const override;
  void RestoreTransactions(std::function<void(bool)> done) override;

  // The sheet's two buttons. Buy pays for the product on the sheet: the purchase is recorded
  // in the ledger, then delivered to the game. Cancel delivers a purchase failure.
  void Buy();
  void Cancel();

  void AfterInput(Engine& engine) override;

  State CurrentState() const { return state_; }
  // The product on the confirmation sheet, while one is asked for.
  const Product* Confirming() const { return confirming_ ? &*confirming_ : nullptr; }
  // The ledger, once the store has started (nullptr when it could not be opened).
  const StoreLedger* Ledger() const { return ledger_.get(); }

 private:
  double Now() const { return engine_.time.unscaledTime; }
  void FinishStarting();
  // Notifications wait here for the frame.
  void Post(std::function<void(StoreListener&)> notification);
  void Deliver(const PurchaseEvent& purchase);
  void Fail(const Product& product, PurchaseFailureReason reason);
  void CloseSheet();
  Product ProductFor(const std::string& productId) const;

  Engine& engine_;
  Options options_;
  SheetView sheet_;
  StoreListener* listener_ = nullptr;
  State state_ = State::Off;
  double since_ = 0;
  std::vector<ProductDefinition> requested_;
  std::vector<Product> products_;
  std::unique_ptr<StoreLedger> ledger_;
  std::string ledgerError_;
  std::optional<Product> confirming_;
  Ref<GameObject> sheetObject_;
  std::deque<std::function<void(StoreListener&)>> pending_;
};

}  // namespace sv

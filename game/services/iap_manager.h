#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/single_instance.h"
#include "engine/services/in_app_purchasing.h"
#include "engine/ui/ui_events.h"

namespace sv {

// The game's one door to the store: sells the three gem packs, credits a delivered pack to the
// wallet and holds each pack's price text for the gem packs screen. The first manager created
// becomes Instance() and its object survives scene loads; a later one destroys its own object.
//
// A pack is credited exactly once, however often the store delivers it: the profile records the
// purchase's token together with the gems, and only then does the store hear that the purchase
// is complete. A purchase the profile could not keep stays pending and is delivered again later.
class IAPManager : public Component, public SingleInstance<IAPManager>, public StoreListener {
 public:
  // Localized price texts, empty until the store has started.
  std::string gemsPrice_25;
  std::string gemsPrice_50;
  std::string gemsPrice_100;
  // The store; when not set before the first frame, the platform's.
  PurchasingService* service = nullptr;
  // Called with the gems of each pack credited to the wallet (not for a purchase credited
  // before), so the shop can show them arriving. Handlers capture handles, never raw pointers:
  // the manager outlives every scene.
  UiEvent<int> onGemsCredited;

  // The store's ids of the three packs (from settings); the code defaults stand otherwise.
  void SetProductIds(std::string id25, std::string id50, std::string id100);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitialisePurchasing();
  bool IsInitialised() const;
  void BuyGems25();
  void BuyGems50();
  void BuyGems100();
  // Earlier purchases delivered again: Apple platforms only.
  void RestorePurchases();

  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;
  void OnInitialized(StoreController& controller, StoreExtensions& extensions) override;

 private:
  void TestSingleton();
  void BuyProductID(const std::string& productId);
  // The gems of the pack with store id `productId`, 0 for none of the three.
  int GemsOf(const std::string& productId) const;

  static inline StoreController* m_StoreController = nullptr;
  static inline StoreExtensions* m_StoreExtensionProvider = nullptr;
  std::string gems25 = "com.orlune.starvane.gems25";
  std::string gems50 = "com.orlune.starvane.gems50";
  std::string gems100 = "com.orlune.starvane.gems100";
};

}  // namespace sv

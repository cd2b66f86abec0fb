/*
 * Connects the game to the store and turns delivered purchases into gems. Start registers the
 * three packs, the store answers through OnInitialized, and only from then on do the buy and
 * restore calls go through. A purchase comes back through ProcessPurchase, whose return value
 * tells the store whether it is finished or must be kept for another delivery. The store pointers
 * are static and shared by all managers, so only the claimed instance sets them up or clears them.
 */
#include "game/services/iap_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/services/currency_ledger.h"

namespace sv {

// Call this before InitialisePurchasing: the ids are registered with the store there, and later
// purchases are matched against the same strings.
void IAPManager::SetProductIds(std::string id25, std::string id50, std::string id100) {
  gems25 = std::move(id25);
  gems50 = std::move(id50);
  gems100 = std::move(id100);
}

void IAPManager::Awake() {
  TestSingleton();
}

void IAPManager::TestSingleton() {
  ClaimInstance(*this);
}

void IAPManager::Start() {
  if (!IsInstance(*this)) return;  // a newcomer on its way out starts nothing
  if (!m_StoreController) InitialisePurchasing();
}

void IAPManager::OnDestroy() {
  // A duplicate being destroyed must leave the shared store pointers alone, because the surviving
  // manager still uses them.
  if (!IsInstance(*this)) return;
  // The store and its controller outlive the manager only on the way down: it hears no more.
  if (service) service->ForgetListener(this);
  // Start skips the set-up while a controller is present, so clearing these lets a later manager
  // connect afresh.
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
  ForgetInstance();
}

void IAPManager::InitialisePurchasing() {
  if (IsInitialised()) return;
  // A service assigned beforehand is kept; the platform's is only the fallback.
  if (!service) service = PurchasingService::Platform();
  if (!service) {
    // Reported the same way as a refusal by the store. The pointers stay null, so buying only logs
    // a warning, and a later call may try again.
    OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  ConfigurationBuilder builder;
  builder.AddProduct(gems25, ProductType::Consumable);
  builder.AddProduct(gems50, ProductType::Consumable);
  builder.AddProduct(gems100, ProductType::Consumable);
  service->Initialize(this, builder);
}

bool IAPManager::IsInitialised() const {
  return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr;
}

void IAPManager::BuyGems25() {
  BuyProductID(gems25);
}

void IAPManager::BuyGems50() {
  BuyProductID(gems50);
}

void IAPManager::BuyGems100() {
  BuyProductID(gems100);
}

void IAPManager::BuyProductID(const std::string& productId) {
  if (!IsInitialised()) {
    Log::Warning("BuyProductID FAIL. Not initialised.");
    return;
  }
  // Looked up at each purchase, because the store can know a product and still not offer it.
  const Product* product = m_StoreController->FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    Log::Warning(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
        "for purchase");
    return;
  }
  Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
  // This only starts the purchase; no gems are given here, as crediting belongs to
  // ProcessPurchase.
  m_StoreController->InitiatePurchase(*product);
}

void IAPManager::RestorePurchases() {
  if (!IsInitialised()) {
    Log::Warning("RestorePurchases FAIL. Not intialised.");
    return;
  }
  if (!m_StoreExtensionProvider->IsApplePlatform()) {
    Log::Warning("RestorePurchases FAIL. Not supported on this platform. Current = " +
                 m_StoreExtensionProvider->PlatformName());
    return;
  }
  Log::Info("RestorePurchases started ...");
  m_StoreExtensionProvider->RestoreTransactions([](bool result) {
    Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
              ". If no further messages, no purchases available to restore.");
  });
}

void IAPManager::OnInitialized(StoreController& controller, StoreExtensions& extensions) {
  Log::Info("OnInitialized: PASS");
  // Both objects belong to the store; the manager keeps plain pointers and drops them in
  // OnDestroy.
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
  // A pack the store does not know gets an empty price text.
  auto priceOf = [&](const std::string& id) {
    const Product* product = controller.FindProduct(id);
    return product ? product->localizedPriceString : std::string();
  };
  gemsPrice_25 = priceOf(gems25);
  gemsPrice_50 = priceOf(gems50);
  gemsPrice_100 = priceOf(gems100);
}

void IAPManager::OnInitializeFailed(InitializationFailureReason reason) {
  Log::Warning(std::string("OnInitalizeFailed InitializationFailureReason: ") +
               InitializationFailureReasonName(reason));
}

int IAPManager::GemsOf(const std::string& productId) const {
  if (productId == gems25) return 25;
  if (productId == gems50) return 50;
  if (productId == gems100) return 100;
  return 0;
}

// Complete tells the store to close the purchase, Pending to keep it. Pending is returned wherever
// a known pack has not been recorded in the profile, so that the player's payment is not lost.
PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEvent& purchase) {
  const std::string& productId = purchase.purchasedProduct.definition.id;
  int gems = GemsOf(productId);
  if (gems == 0) {
    Log::Warning("Purchase failed");
    return PurchaseProcessingResult::Complete;
  }
  Log::Info("Give the player " + std::to_string(gems) + " gems");
  // The token makes a second delivery of the same purchase pay nothing.
  if (purchase.purchaseToken.empty()) {
    Log::Error("purchase of '" + productId + "' came without a token; it stays with the store");
    return PurchaseProcessingResult::Pending;
  }
  // The ledger and the event belong to the Credited case alone. When a 50 gem pack is delivered
  // twice with the same token, the first delivery adds 50, counts 50 and invokes the handlers with
  // 50; the second gets AlreadyCredited, adds nothing and still returns Complete, which stops
  // further deliveries.
  switch (Prefs::CreditOnce(purchase.purchaseToken, profile_keys::kGems, gems)) {
    case CreditResult::Credited:
      CurrencyLedger::EarnGems(GemSource::Store, gems);
      onGemsCredited.Invoke(gems);
      return PurchaseProcessingResult::Complete;
    case CreditResult::AlreadyCredited:
      Log::Info("purchase " + purchase.purchaseToken + " of '" + productId +
                "' was credited before; nothing added");
      return PurchaseProcessingResult::Complete;
    case CreditResult::Failed:
      // Leaves the switch for the error and the Pending result below.
      break;
  }
  Log::Error("purchase " + purchase.purchaseToken + " of '" + productId +
             "' could not be kept in the profile; the store will deliver it again");
  return PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  Log::Warning("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
               "', PurchaseFailureReason: " + PurchaseFailureReasonName(reason));
}

}  // namespace sv

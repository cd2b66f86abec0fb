#pragma once
#include <string>
#include <vector>

#include "engine/services/in_app_purchasing.h"

namespace sv::testing {

// A store that a test drives by hand: it starts, delivers and refuses when told to, and notes
// what the game asks of it.
class FakeStore : public PurchasingService, public StoreController, public StoreExtensions {
 public:
  std::vector<Product> products;
  std::vector<std::string> requested;  // the product ids the game configured, in order
  std::vector<std::string> initiated;  // the products the game started buying
  std::vector<std::string> confirmed;
  StoreListener* listener = nullptr;
  int initializeCalls = 0;
  bool apple = false;

  void Initialize(StoreListener* l, const ConfigurationBuilder& configuration) override {
    ++initializeCalls;
    listener = l;
    for (const ProductDefinition& p : configuration.Products()) requested.push_back(p.id);
  }
  void ForgetListener(StoreListener* l) override {
    if (listener == l) listener = nullptr;
  }
  const Product* FindProduct(std::string_view id) const override {
    for (const Product& p : products) {
      if (p.definition.id == id) return &p;
    }
    return nullptr;
  }
  void InitiatePurchase(const Product& product) override {
    initiated.push_back(product.definition.id);
  }
  void ConfirmPendingPurchase(const std::string& token) override { confirmed.push_back(token); }
  std::string PlatformName() const override { return "TestPlatform"; }
  bool IsApplePlatform() const override { return apple; }
  void RestoreTransactions(std::function<void(bool)> done) override { done(true); }

  void Start() { listener->OnInitialized(*this, *this); }
  PurchaseProcessingResult Deliver(const std::string& productId, const std::string& token) {
    return listener->ProcessPurchase({{{productId, productId + ".store"}, true, "", ""}, token});
  }

  static Product Pack(const std::string& id, const std::string& price, bool available = true) {
    return {{id, id + ".store", ProductType::Consumable}, available, "", price};
  }
};

// Installs a fake store as the platform's while it lives.
class ScopedFakeStore {
 public:
  ScopedFakeStore() { PurchasingService::Install(&fake); }
  ~ScopedFakeStore() { PurchasingService::Install(nullptr); }
  ScopedFakeStore(const ScopedFakeStore&) = delete;
  ScopedFakeStore& operator=(const ScopedFakeStore&) = delete;
  FakeStore fake;
};

}  // namespace sv::testing

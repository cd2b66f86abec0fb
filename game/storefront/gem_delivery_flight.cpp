/*
 * Listens to the store for credited gems from Start until OnDestroy, and for each delivery notes
 * the purchase and starts the flight.
 */
#include "game/storefront/gem_delivery_flight.h"

#include "engine/ui/rect_transform.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/services/iap_manager.h"
#include "game/shop/purchase_log.h"

namespace sv {

void GemDeliveryFlight::Start() {
  IAPManager* store = IAPManager::Instance();
  if (!store) return;
  // The manager outlives the shop: the listener holds a handle and is removed with the shop.
  Ref<GemDeliveryFlight> self(this);
  listener_ = store->onGemsCredited.AddListener([self](int gems) {
    if (GemDeliveryFlight* delivery = self.Get()) delivery->Delivered(gems);
  });
}

void GemDeliveryFlight::OnDestroy() {
  // 0 stands for no listener, which is the case when Start found no store.
  if (IAPManager* store = IAPManager::Instance(); store && listener_ != 0)
    store->onGemsCredited.RemoveListener(listener_);
  listener_ = 0;
}

void GemDeliveryFlight::Delivered(int gems) {
  // Noted before the animation is looked up, so the purchase is recorded even when nothing can
  // fly.
  PurchaseLog::Note({"Gems " + std::to_string(gems), 0, "money", 0});
  CurrencyExchangeAnimation* animation = flight.Get();
  if (!animation) return;
  Ref<RectTransform> start = fallbackStart;
  for (const auto& [count, rect] : packs) {
    // A pack whose rectangle is gone leaves the fallback in place; with two live packs of the same
    // count, the later one wins.
    if (count == gems && rect.Get()) start = rect;
  }
  animation->AddCurrency(CurrencyType::GEM, gems, start, 0);
}

}  // namespace sv

/*
 * Puts the store's gem prices on the three pack labels and passes the pack buttons on to the store
 * manager. Update polls each frame until the store reports that it is initialised, fills the
 * labels once, and then costTextFound ends the polling. Without a store manager the buttons do
 * nothing.
 */
#include "game/storefront/shop_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/services/iap_manager.h"

namespace sv {

namespace {
void ShowPrice(const Ref<Text>& label, const std::string& price) {
  if (Text* text = label.Get(); text && !price.empty()) text->text = price;
}
}  // namespace

void ShopManager::Update() {
  if (costTextFound) return;
  IAPManager* store = IAPManager::Instance();
  if (!store || !store->IsInitialised()) return;
  ShowPrice(buyGemsCostText_25, store->gemsPrice_25);
  ShowPrice(buyGemsCostText_50, store->gemsPrice_50);
  ShowPrice(buyGemsCostText_100, store->gemsPrice_100);
  // Set whether or not each price was filled in, so an empty one does not keep the polling alive.
  costTextFound = true;
  Log::Info("25 Gems Price = " + store->gemsPrice_25);
  Log::Info("50 Gems Price = " + store->gemsPrice_50);
  Log::Info("100 Gems Price = " + store->gemsPrice_100);
}

void ShopManager::Button_BuyGems_25() {
  if (IAPManager* store = IAPManager::Instance()) store->BuyGems25();
}

void ShopManager::Button_BuyGems_50() {
  if (IAPManager* store = IAPManager::Instance()) store->BuyGems50();
}

void ShopManager::Button_BuyGems_100() {
  if (IAPManager* store = IAPManager::Instance()) store->BuyGems100();
}

}  // namespace sv

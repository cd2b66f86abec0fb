/*
 * Creates a named object for each long-lived service and loads its component with data from the
 * content: the ship, card and rank catalogues, the ad and store settings, and the game-services
 * sign-in. Both scene builders make this call first, so the instances are there for whatever is
 * built or asked for later, such as the menu's card level keys.
 */
#include "game/scenes/persistent_services.h"

#include "engine/core/scene.h"
#include "game/content/game_content.h"
#include "game/powerups/powerup_list.h"
#include "game/progression/rank_list.h"
#include "game/scenes/game_services_object.h"
#include "game/services/ad_mediation_manager.h"
#include "game/services/iap_manager.h"
#include "game/shop/ship_list.h"

namespace sv {

void CreatePersistentServices(Scene& scene, const GameContent& content) {
  GameObject* ships = scene.Create("ShipList");
  ships->AddComponent<ShipList>()->ships = content.ships;
  GameObject* cards = scene.Create("PowerupList");
  cards->AddComponent<PowerupList>()->cards = content.cards;
  GameObject* adsObject = scene.Create("AdMediationManager");
  auto* ads = adsObject->AddComponent<AdMediationManager>();
  // Test mode and timing come from the tuning, while the app keys come from the settings.
  ads->isTesting = content.tuning.adMediationManager.isTesting;
  ads->adMinTimeDelay = content.tuning.adMediationManager.adMinTimeDelay;
  ads->appKey_Android = content.settings.ads.appKey_Android;
  ads->appKey_iOS = content.settings.ads.appKey_iOS;
  GameObject* ranks = scene.Create("RankList");
  auto* rankList = ranks->AddComponent<RankList>();
  rankList->Ranks = content.ranks.ranks;
  rankList->startingBadge = content.ranks.startingBadge;
  CreateGameServicesStartup(scene, content);
  const StoreSettings& store = content.settings.store;
  GameObject* purchasesObject = scene.Create("IAPManager");
  // The ids are passed by position, from the smallest gem pack to the largest, so their order must
  // be kept.
  purchasesObject->AddComponent<IAPManager>()->SetProductIds(
      store.Pack("gems25").id, store.Pack("gems50").id, store.Pack("gems100").id);
}

}  // namespace sv

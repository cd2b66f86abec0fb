/*
 * Assembles the shop: long-lived services and backdrop first, then the shop screen, then the three
 * tab canvases that are hung on its ShopMenu, and finally the fade and the click sounds. The
 * pieces are tied together by what earlier builders return: the screen yields the menu and the
 * wallet, and the announcement popup is shared by the ships and powerups tabs.
 */
#include "game/scenes/customise_ship_scene.h"

#include "engine/core/scene.h"
#include "engine/ui/screen.h"
#include "game/content/game_content.h"
#include "game/flow/level_loader.h"
#include "game/scenes/backdrop_builder.h"
#include "game/scenes/click_sounds.h"
#include "game/scenes/persistent_services.h"
#include "game/scenes/screens/menu_screen.h"
#include "game/scenes/screens/shop_announcement.h"
#include "game/scenes/screens/shop_gem_packs_tab.h"
#include "game/scenes/screens/shop_powerups_tab.h"
#include "game/scenes/screens/shop_screen.h"
#include "game/scenes/screens/shop_ships_tab.h"
#include "game/scenes/screens/shop_wallet.h"
#include "game/storefront/shop_menu.h"

namespace sv {

void BuildCustomiseShipScene(Scene& scene, const GameContent& content) {
  CreatePersistentServices(scene, content);
  AddBackdrop(scene, content);
  GameObject* loaderObject = scene.Create("LevelLoader");
  auto* loader = loaderObject->AddComponent<LevelLoader>();
  loader->transitionTime = content.tuning.levelLoader.transitionTime;
  // Filled in by BuildShopScreen through the pointer; the gem packs tab needs wallet.flight, so
  // the screen has to be built before that tab.
  ShopWallet wallet;
  ShopMenu* menu = BuildShopScreen(scene, content, &wallet);
  BoughtPopup* announcement = BuildBoughtAnnouncement(scene, content);
  menu->ChooseShipTabCanvas = BuildShipsTab(scene, content, announcement);
  menu->PowerupsTabCanvas = BuildPowerupsTab(scene, content, announcement);
  menu->ShopTabCanvas = BuildGemPacksTab(scene, content, wallet.flight);
  BuildFadeScreen(scene, loader);
  AddClickSounds(scene);  // last: every button built above clicks
}

}  // namespace sv

#include "game/scenes/persistent_services.h"

#include "engine/core/scene.h"
#include "game/content/game_content.h"
#include "game/scenes/game_services_object.h"
#include "game/shop/ship_list.h"

namespace sv {

void CreatePersistentServices(Scene& scene, const GameContent& content) {
  GameObject* ships = scene.Create("ShipList");
  ships->AddComponent<ShipList>()->ships = content.ships;
  CreateGameServicesStartup(scene, content);
}

}  // namespace sv

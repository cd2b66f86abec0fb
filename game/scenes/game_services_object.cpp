/*
 * Installs the game-services identifiers before creating the sign-in object, so that they are in
 * place when its component starts.
 */
#include "game/scenes/game_services_object.h"

#include "engine/core/scene.h"
#include "game/content/game_content.h"
#include "game/services/google_play_service_startup.h"
#include "game/services/gp_resources.h"

namespace sv {

void CreateGameServicesStartup(Scene& scene, const GameContent& content) {
  GPResources::Install(content.gameServices.ids);
  scene.Create("GooglePlayServiceStartup")->AddComponent<GooglePlayServiceStartup>();
}

}  // namespace sv

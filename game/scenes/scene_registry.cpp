#include "game/scenes/scene_registry.h"

#include "engine/frame/engine.h"
#include "game/names/scene_names.h"
#include "game/scenes/customise_ship_scene.h"
#include "game/scenes/game_scene.h"

namespace sv {

void RegisterScenes(Engine& engine, const GameContent& content) {
  engine.scenes().Register(scenes::kGame,
                           [&content](Scene& scene) { BuildGameScene(scene, content); });
  engine.scenes().Register(scenes::kCustomiseShip,
                           [&content](Scene& scene) { BuildCustomiseShipScene(scene, content); });
}

}  // namespace sv

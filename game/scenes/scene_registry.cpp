#include "game/scenes/scene_registry.h"

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/scenes/customise_ship_scene.h"
#include "game/scenes/game_scene.h"

namespace sv {

FocusLook GameFocusLook(const SpriteCatalogue& sprites) {
  // A gold ring in the game's button style, on every screen.
  FocusLook look;
  look.ring = sprites.Find("focus_ring", "keyboard focus");
  look.border = {34, 34, 34, 34};
  look.color = Color::White();
  look.margin = 14;
  return look;
}

void RegisterScenes(Engine& engine, const GameContent& content) {
  engine.scenes().Register(scenes::kGame,
                           [&content](Scene& scene) { BuildGameScene(scene, content); });
  engine.scenes().Register(scenes::kCustomiseShip,
                           [&content](Scene& scene) { BuildCustomiseShipScene(scene, content); });
}

}  // namespace sv

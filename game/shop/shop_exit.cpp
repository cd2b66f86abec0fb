/*
 * Polls the back key each frame and treats it like the button, fading through the level loader if
 * there is one and loading the scene directly otherwise.
 */
#include "game/shop/shop_exit.h"

#include "engine/frame/engine.h"
#include "game/flow/level_loader.h"
#include "game/names/scene_names.h"

namespace sv {

void ShopExit::Update() {
  if (scene().Part<Input>().BackPressed()) Button_Back();
}

void ShopExit::Button_Back() {
  if (leaving_) return;
  LevelLoader* loader = LevelLoader::Instance();
  if (!loader) {
    engine().scenes().LoadScene(scenes::kGame);
  } else {
    loader->LoadLevel(scenes::kGame);
  }
  leaving_ = true;
}

}  // namespace sv

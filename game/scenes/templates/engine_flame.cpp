#include "game/scenes/templates/engine_flame.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"

namespace sv::templates {

namespace {
constexpr int kEngineFlameSortingOrder = 9;  // just under the ship
}  // namespace

Template EngineFlame(const std::string& spriteName, const SpriteCatalogue& sprites) {
  const Sprite* sprite = sprites.Find(spriteName, "engine flame");
  return [sprite](GameObject& root) {
    root.name = "EngineFlame";
    GameObject* flame = root.scene().Create("Flame", &root);
    // The bright end of the flame sits on the engine point.
    flame->transform.localPosition = {sprite ? -sprite->size.x * 0.5f : 0, 0};
    flame->AddComponent<SpriteRenderer>(sprite)->sortingOrder = kEngineFlameSortingOrder;
  };
}

}  // namespace sv::templates

#include "game/scenes/templates/engine_flame.h"

#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"

namespace sv::templates {

namespace {
constexpr int kEngineFlameSortingOrder = 9;  // just under the ship

// The flame flickers: it shrinks a little and grows back, over and over.
AnimationClip Flicker() {
  AnimationClip clip("Flicker", 0.12f);
  clip.loop = true;
  clip.Track("", AnimProperty::Scale)
      .Key(0, {1, 1})
      .Key(0.06f, {0.8f, 0.9f}, Ease::InOutQuad)
      .Key(0.12f, {1, 1}, Ease::InOutQuad);
  return clip;
}
}  // namespace

Template EngineFlame(const std::string& spriteName, const SpriteCatalogue& sprites) {
  const Sprite* sprite = sprites.Find(spriteName, "engine flame");
  return [sprite](GameObject& root) {
    root.name = "EngineFlame";
    root.AddComponent<SpriteRenderer>(sprite)->sortingOrder = kEngineFlameSortingOrder;
    auto* animator = root.AddComponent<Animator>();
    animator->AddClip(Flicker());
    animator->defaultClip = "Flicker";
  };
}

}  // namespace sv::templates

#include "game/scenes/templates/shield_bubble.h"

#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/powerups/shield.h"

namespace sv::templates {

namespace {
constexpr int kShieldSortingOrder = 11;  // over the ship it wraps
// The bubble's rim is drawn at 108 of the picture's 112 half-size pixels.
constexpr float kRimShare = 108.0f / 112.0f;
}  // namespace

Template ShieldBubble(const SpriteCatalogue& sprites) {
  const Sprite* full = sprites.Find("shield_bubble", "shield");
  const Sprite* two = sprites.Find("shield_bubble_2", "shield");
  const Sprite* one = sprites.Find("shield_bubble_1", "shield");
  return [full, two, one](GameObject& root) {
    root.name = "Shield";
    // Its own template picture is the last-hit look: a squad ship's one-hit bubble keeps it.
    root.AddComponent<SpriteRenderer>(one)->sortingOrder = kShieldSortingOrder;
    auto* circle = root.AddComponent<CircleCollider>();
    circle->isTrigger = true;
    circle->radius = one ? one->size.x * 0.5f * kRimShare : 1;
    auto* shield = root.AddComponent<Shield>();
    shield->shieldSprite_lives1 = one;
    shield->shieldSprite_lives2 = two;
    shield->shieldSprite_lives3 = full;
  };
}

}  // namespace sv::templates

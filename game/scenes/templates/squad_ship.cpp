/*
 * Builds the template of an escort ship. The root stands at its station with the collider, the
 * SquadShip and the Animator, while the picture sits on a child that the fly-in clip moves. The
 * clip's closing event calls back into SquadShip, so the ship learns that it has arrived.
 */
#include "game/scenes/templates/squad_ship.h"

#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/game_content.h"
#include "game/powerups/squad_ship.h"
#include "game/scenes/templates/explosion.h"

namespace sv::templates {

namespace {

constexpr int kSquadShipSortingOrder = 10;  // level with the player's ship
constexpr float kFlyInSeconds = 0.9f;
constexpr Vec2 kFlyInFrom{-6, 0};  // behind the left edge, seen from any station

AnimationClip FlyIn() {
  AnimationClip clip("FlyIn", kFlyInSeconds);
  // The track finds its target by name, so it must match the child created as "Body" in the
  // template.
  clip.Track("Body", AnimProperty::Position)
      .Key(0, {kFlyInFrom.x, kFlyInFrom.y})
      .Key(kFlyInSeconds, {0, 0}, Ease::OutCubic);
  clip.Event(kFlyInSeconds, "OnFlyInAnimationEnd");
  return clip;
}

}  // namespace

Template SquadShipTemplate(const GameContent& content, Template shield) {
  const SpriteCatalogue& sprites = *content.sprites;
  std::vector<const Sprite*> looks;
  for (const char* name : {"squad_ship", "squad_ship_2", "squad_ship_3"}) {
    // A picture that is not found is skipped, so the list may be shorter than three or empty.
    if (const Sprite* s = sprites.Find(name, "squad ship")) looks.push_back(s);
  }
  Template explosion;
  if (const ExplosionKind* kind = content.enemies.FindExplosion("ShipBurst"))
    explosion = Explosion(*kind, sprites);
  return [looks, explosion, shield](GameObject& root) {
    root.name = "SquadShip";
    Scene& scene = root.scene();
    GameObject* body = scene.Create("Body", &root);
    const Sprite* look = looks.empty() ? nullptr : looks.front();
    body->AddComponent<SpriteRenderer>(look)->sortingOrder = kSquadShipSortingOrder;
    // Same place as the clip's first key, so the picture is already out on the left before the
    // animator first moves it.
    body->transform.localPosition = kFlyInFrom;
    auto* box = root.AddComponent<BoxCollider>();
    box->isTrigger = true;
    if (look) box->size = look->size * 0.7f;
    auto* ship = root.AddComponent<SquadShip>();
    ship->shipSprites = looks;
    ship->shieldPrefab = shield;
    ship->explosionPrefab = explosion;
    auto* animator = root.AddComponent<Animator>();
    animator->AddClip(FlyIn());
    animator->defaultClip = "FlyIn";
    // The callback goes through a checked handle, not a raw pointer, so it does nothing once the
    // ship is gone.
    Ref<SquadShip> handle = ship;
    animator->RegisterEvent("OnFlyInAnimationEnd", [handle] {
      if (SquadShip* s = handle.Get()) s->OnFlyInAnimationEnd();
    });
  };
}

}  // namespace sv::templates

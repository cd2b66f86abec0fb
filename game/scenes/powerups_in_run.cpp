/*
 * Equips a run with collectable powerups, on the display side and in the world. The display side
 * is a column for indicators and an animated name banner, both handed to a new PowerupManager on
 * the scripts object. The world side fills the item spawner with pickup templates and points it at
 * that same manager, which links what is spawned to what is shown. The manager is therefore
 * created first, and the templates borrow the sprite catalogue, which has to stay alive as long as
 * they are used.
 */
#include "game/scenes/powerups_in_run.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/powerup_indicator.h"
#include "game/powerups/powerup_manager.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/templates/nuke_blast.h"
#include "game/scenes/templates/pickup.h"
#include "game/scenes/templates/shield_bubble.h"
#include "game/scenes/templates/squad_ship.h"

namespace sv {
namespace {

namespace kit = screen_kit;

constexpr int kPowerupHudOrder = 6;  // just above the run's heads-up display
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kIndicatorSize{88, 88};
const Color kBannerGold{1.0f, 0.84f, 0.35f, 1};

// The banner pops in large, settles, holds and fades, all on game time.
AnimationClip BannerClip() {
  // The clip lasts 2.2 seconds: the alpha rises during the first 0.15, stays at 1 until 1.7 and
  // falls back to 0 in the last half second. Its length has to match the last keys, or the fade
  // would be cut short.
  AnimationClip clip("Activate", 2.2f);
  clip.Track("", AnimProperty::Alpha)
      .Key(0, {0})
      .Key(0.15f, {1}, Ease::OutQuad)
      .Key(1.7f, {1})
      .Key(2.2f, {0}, Ease::InQuad);
  // Shrinks from 1.6 to normal size in 0.3 seconds; OutBack overshoots, so the text dips slightly
  // below full size before it settles.
  clip.Track("", AnimProperty::Scale)
      .Key(0, {1.6f, 1.6f})
      .Key(0.3f, {1, 1}, Ease::OutBack)
      .Key(2.2f, {1, 1});
  return clip;
}

// One indicator: the card's icon in a small dark tile, the seconds left beside it.
Template Indicator(const SpriteCatalogue& sprites) {
  // The template runs long after this function has returned, so it captures a pointer to the
  // catalogue and not the local reference.
  const SpriteCatalogue* catalogue = &sprites;
  return [catalogue](GameObject& root) {
    root.name = "PowerupIndicator";
    Scene& scene = root.scene();
    auto* rect = root.AddComponent<RectTransform>();
    // Pinned to the parent's top left corner, which is what the manager's startPosition of 90
    // right and 210 down is measured from.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->sizeDelta = kIndicatorSize;
    // Starts without a sprite, since one template serves all cards; the indicator gets the
    // catalogue for finding pictures.
    kit::Picture(&root, nullptr)->raycastTarget = false;
    auto* indicator = root.AddComponent<PowerupIndicator>();
    indicator->sprites = catalogue;
    GameObject* label = kit::Element(scene, "Seconds", &root, {96, 0}, {120, 60}, {0.5f, 0.5f});
    Text* text = kit::Label(label, "", 40, FontFace::Bold, TextAlignH::Left);
    text->outlineWidth = 2;
    text->outlineColor = Color{0.02f, 0.05f, 0.18f, 0.9f};
  };
}

}  // namespace

void AddPowerupsToRun(Scene& scene, const GameContent& content, GameObject& scripts,
                      GameObject& itemSpawner) {
  const SpriteCatalogue& sprites = *content.sprites;
  auto* manager = scripts.AddComponent<PowerupManager>();

  GameObject* hud = &kit::MakeScreen(scene, "PowerupHud", kPowerupHudOrder)->gameObject();
  GameObject* column = kit::Stretched(scene, "PowerupIndicators", hud);
  manager->powerupIndicatorsParent = column;
  manager->indicatorPrefab = Indicator(sprites);
  manager->startPosition = {90, -210};
  // Negative because y grows upwards and the column runs down. A step of 100 against tiles 88 high
  // leaves 12 between neighbours.
  manager->offset = -100;

  GameObject* bannerElement = kit::Element(scene, "PowerupName", hud, {0, -190}, {1200, 110}, kTop);
  Text* banner = kit::Label(bannerElement, "", 72);
  banner->color = kBannerGold;
  banner->outlineWidth = 3;
  banner->outlineColor = Color{0.12f, 0.05f, 0.0f, 0.9f};
  // Must follow the assignment of kBannerGold, whose alpha of 1 would make the banner visible
  // again. The clip begins and ends at alpha 0 as well, so the banner is hidden between powerups.
  banner->color.a = 0;  // hidden until a powerup begins
  bannerElement->AddComponent<Animator>()->AddClip(BannerClip());
  manager->powerupNameText = banner;

  auto* spawner = itemSpawner.GetComponent<ItemSpawning>();
  // Without a spawner the manager, indicators and banner are still in place, but no pickups are
  // prepared.
  if (!spawner) return;
  const ItemSpawningTuning& tuning = content.tuning.itemSpawning;
  spawner->minSpawnDelay = tuning.minSpawnDelay;
  spawner->maxSpawnDelay = tuning.maxSpawnDelay;
  spawner->powerupManager = manager;
  SpecialPowerupPrefabs specials;
  // The shield comes first because the squad ship's template takes it as a part, so both use the
  // same bubble.
  specials.shield = templates::ShieldBubble(sprites);
  specials.squadShip = templates::SquadShipTemplate(content, specials.shield);
  specials.nukeExplosion = templates::NukeBlast(sprites);
  // Appends one pickup per card in catalogue order. All of them receive the same set of special
  // prefabs, whichever card they stand for.
  for (const Card& card : content.cards) {
    spawner->cardPickups.push_back(
        templates::CardPickup(card, sprites, tuning.pickupSpeed, specials));
  }
  using templates::CurrencyBox;
  spawner->Cash = templates::CurrencyBoxPickup(CurrencyBox::Gem, sprites, tuning.pickupSpeed);
  spawner->SmallGoldBox =
      templates::CurrencyBoxPickup(CurrencyBox::SmallGold, sprites, tuning.pickupSpeed);
  spawner->LargeGoldBox =
      templates::CurrencyBoxPickup(CurrencyBox::LargeGold, sprites, tuning.pickupSpeed);
}

}  // namespace sv

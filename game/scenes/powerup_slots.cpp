/*
 * Builds the quick-slot buttons and the effects they set off. A press goes from the button to a
 * handler of the PowerupsManager, which holds the charges; the effects themselves are callbacks
 * stored in the manager's powerup1Spent to powerup3Spent. These closures outlast the function that
 * makes them, so they hold the ship, the manager and the bullet-turning component as Refs and do
 * nothing once the target is gone. The manager gets its amounts and effects before the buttons are
 * made, and the buttons and count labels last.
 */
#include "game/scenes/powerup_slots.h"

#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/powerups/enemy_bullets_kill_enemies.h"
#include "game/powerups/powerups_manager.h"
#include "game/powerups/shield.h"
#include "game/run/shown_while_playing.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/templates/nuke_blast.h"
#include "game/scenes/templates/shield_bubble.h"

namespace sv {
namespace {

namespace kit = screen_kit;

constexpr int kSlotsHudOrder = 6;  // with the powerup indicators, above the run's display
constexpr Vec2 kBottomRight{1, 0};
// Right of the EXP bar (which ends 320 px right of the centre), far from the left third where
// the ship usually flies, at thumb reach in the corner.
constexpr Vec2 kPanelAt{-330, 120};
constexpr Vec2 kPanelSize{480, 170};
// Slots sit at x = -160, 0 and 160. With buttons 136 wide that leaves gaps of 24, and the outer
// edges at 228 from the middle stay inside the panel's half width of 240.
constexpr float kSlotStep = 160;
constexpr Vec2 kSlotSize{136, 136};
constexpr Vec2 kBadgeSize{58, 58};
const Color kBadgeColour{0.05f, 0.08f, 0.2f, 0.92f};

struct Slot {
  Button* button = nullptr;
  Text* count = nullptr;
};

// Layers a button from back to front: the round face, the icon at 58% of the button's size (about
// 79 of 136), then the badge with its count. The caller gets back the two parts that the manager
// has to control.
Slot MakeSlot(Scene& scene, GameObject* panel, const char* name, float x, const Sprite* face,
              const Sprite* picture, Color pictureColour, std::function<void()> press) {
  Slot slot;
  slot.button = kit::MakeButton(scene, name, panel, {x, 0}, kSlotSize, face, "", std::move(press));
  GameObject* button = &slot.button->gameObject();
  GameObject* icon = kit::Element(scene, "Icon", button, {0, 0}, kSlotSize * 0.58f);
  Image* image = kit::Picture(icon, picture, pictureColour);
  // Icon and badge do not take part in raycasts, so a tap on them reaches the button underneath.
  image->raycastTarget = false;
  // The charges on a dark round badge at the button's top right.
  GameObject* badge = kit::Element(scene, "Badge", button, {-6, -6}, kBadgeSize, {1, 1});
  kit::Picture(badge, face, kBadgeColour)->raycastTarget = false;
  GameObject* label = kit::Stretched(scene, "Count", badge);
  // Left empty here; the label is handed to the manager, which knows the number of charges.
  slot.count = kit::Label(label, "", 34);
  return slot;
}

}  // namespace

// The returned manager lives on the HUD object in the scene, so the caller does not own it.
PowerupsManager* AddPowerupSlots(Scene& scene, const GameContent& content, GameObject* player) {
  const SpriteCatalogue& sprites = *content.sprites;
  const Tuning& tuning = content.tuning;
  const char* who = "quick-slot panel";

  auto* turning = scene.Create("EnemyBulletsKillEnemies")->AddComponent<EnemyBulletsKillEnemies>();
  turning->duration = tuning.enemyBulletsKillEnemies.duration;
  turning->damage = tuning.enemyBulletsKillEnemies.damage;
  turning->tint = tuning.enemyBulletsKillEnemies.tint;
  // Also serves as the picture of slot 3 further down, so it must be looked up before that button
  // is made.
  turning->turnedSprite = sprites.Find(tuning.enemyBulletsKillEnemies.sprite, who);

  Screen* slots = kit::MakeScreen(scene, "PowerupSlotsHud", kSlotsHudOrder);
  slots->keyboardNavigation = false;  // the direction keys fly the ship in a run
  GameObject* hud = &slots->gameObject();
  auto* manager = hud->AddComponent<PowerupsManager>();
  manager->powerup1Amount = tuning.powerupsManager.powerup1Amount;
  manager->powerup2Amount = tuning.powerupsManager.powerup2Amount;
  manager->powerup3Amount = tuning.powerupsManager.powerup3Amount;
  // Slot 1: the nuke's blast, riding on the ship like a collected nuke's.
  Ref<GameObject> ship(player);
  // A plain pointer is enough for the scene, since the manager that stores these callbacks lives
  // in it.
  Scene* where = &scene;
  // The blast template is made once and kept inside the callback, so each use spawns from the same
  // one. The ship is passed to Spawn as well, which ties the blast to it.
  manager->powerup1Spent = [ship, where, blast = templates::NukeBlast(sprites)] {
    if (GameObject* s = ship.Get()) where->Spawn(blast, s->transform.Position(), 0, s);
  };
  // Slot 2: a bubble that takes one hit.
  manager->powerup2Spent = [ship, where, bubble = templates::ShieldBubble(sprites)] {
    GameObject* s = ship.Get();
    if (!s) return;
    if (auto* shield = where->Spawn(bubble, s->transform.Position())->GetComponent<Shield>()) {
      shield->SetParent(*s);
      shield->SetLives(1);
    }
  };
  Ref<EnemyBulletsKillEnemies> turningRef(turning);
  manager->powerup3Spent = [turningRef] {
    if (EnemyBulletsKillEnemies* t = turningRef.Get()) t->Begin();
  };

  GameObject* panel = kit::Element(scene, "PowerupSlots", hud, kPanelAt, kPanelSize, kBottomRight);
  // Sits on the HUD object and not on the panel it targets, so hiding the panel does not switch
  // off the component that has to show it again.
  hud->AddComponent<ShownWhilePlaying>()->target = panel;

  const Sprite* face = sprites.Find("button_round", who);
  Ref<PowerupsManager> self(manager);
  // Turns a handler of the manager into a button callback. It takes a member function pointer and
  // returns a closure that calls it on the manager, or does nothing if the manager no longer
  // exists.
  auto press = [self](void (PowerupsManager::*handler)()) {
    return [self, handler] {
      if (PowerupsManager* m = self.Get()) (m->*handler)();
    };
  };
  Slot one =
      MakeSlot(scene, panel, "ButtonPowerup1", -kSlotStep, face, sprites.Find("pickup_nuke", who),
               Color::White(), press(&PowerupsManager::Button_Powerup1));
  Slot two = MakeSlot(scene, panel, "ButtonPowerup2", 0, face, sprites.Find("pickup_shield", who),
                      Color::White(), press(&PowerupsManager::Button_Powerup2));
  Slot three =
      MakeSlot(scene, panel, "ButtonPowerup3", kSlotStep, face, turning->turnedSprite,
               tuning.enemyBulletsKillEnemies.tint, press(&PowerupsManager::Button_Powerup3));
  // Buttons and labels must stay paired by number, because a handler, its amount, its effect and
  // its count belong to the same slot.
  manager->buttonPowerup1 = one.button;
  manager->buttonPowerup2 = two.button;
  manager->buttonPowerup3 = three.button;
  manager->powerup1Count = one.count;
  manager->powerup2Count = two.count;
  manager->powerup3Count = three.count;
  return manager;
}

}  // namespace sv

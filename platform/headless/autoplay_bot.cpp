#include "platform/headless/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/tags.h"

namespace sv {
namespace {

constexpr int kLanes = 25;           // candidate heights across the screen
constexpr float kLookAhead = 9.0f;   // world units ahead of the ship that matter
constexpr float kLookBehind = 1.0f;  // threats just past the ship's centre still matter
constexpr float kMargin = 0.45f;     // spare room kept between the ship and a threat
constexpr float kEnemyHalfHeight = 0.6f;
constexpr float kBulletHalfHeight = 0.2f;
constexpr float kStayWeight = 0.03f;        // a lane change must be worth it
constexpr float kAimWeight = 0.01f;         // with nothing close, line up with the nearest enemy
constexpr float kHomeX = -0.6f;             // fraction of the half-width left of centre
constexpr uint64_t kPostRunTapFrames = 30;  // frames between taps on the screens after a run

struct Threat {
  float yAtShip;  // its height when it reaches the ship's x
  float halfHeight;
  float weight;  // closer threats weigh more
};

void CollectThreats(Engine& engine, const char* tag, float halfHeight, Vec2 ship,
                    std::vector<Threat>& out) {
  for (GameObject* object : engine.scene().FindGameObjectsWithTag(tag)) {
    if (object->IsDestroyed()) continue;
    Vec2 p = object->transform.Position();
    float dx = p.x - ship.x;
    if (dx < -kLookBehind || dx > kLookAhead) continue;
    float yAt = p.y;
    // Bullets fly along their own +x; enemies straight toward -x.
    Vec2 dir = object->transform.Right();
    if (std::strcmp(tag, tags::kEnemyBullets) == 0 && dir.x < -0.1f) {
      yAt = p.y + dir.y * ((ship.x - p.x) / dir.x);
    }
    out.push_back({yAt, halfHeight, 1.0f / (1.0f + std::max(0.0f, dx))});
  }
}

}  // namespace

Vec2 AutoplayBot::ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds) {
  std::vector<Threat> threats;
  CollectThreats(engine, tags::kEnemy, kEnemyHalfHeight, ship, threats);
  CollectThreats(engine, tags::kEnemyBullets, kBulletHalfHeight, ship, threats);

  float aimY = ship.y;
  float nearestDx = kLookAhead * 4;
  for (GameObject* enemy : engine.scene().FindGameObjectsWithTag(tags::kEnemy)) {
    Vec2 p = enemy->transform.Position();
    float dx = p.x - ship.x;
    if (dx > 0 && dx < nearestDx) {
      nearestDx = dx;
      aimY = p.y;
    }
  }

  float top = std::max(0.0f, screenBounds.y - shipHalfSize.y);
  float bestY = ship.y;
  float bestCost = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    float y = -top + 2 * top * static_cast<float>(lane) / static_cast<float>(kLanes - 1);
    float cost = kStayWeight * std::fabs(y - ship.y) + kAimWeight * std::fabs(y - aimY);
    for (const Threat& t : threats) {
      float clearance = t.halfHeight + shipHalfSize.y + kMargin;
      float overlap = clearance - std::fabs(t.yAtShip - y);
      if (overlap > 0) cost += 10 * t.weight * overlap;
    }
    if (lane == 0 || cost < bestCost) {
      bestCost = cost;
      bestY = y;
    }
  }
  float homeX = kHomeX * std::max(0.0f, screenBounds.x - shipHalfSize.x);
  return {homeX, bestY};
}

void AutoplayBot::Press(Engine& engine, Vec2 shipWorld) {
  // Going down on the ship itself keeps the pointer on screen wherever the ship is sent.
  Vec2 screen = engine.camera.WorldToScreenPoint(shipWorld);
  engine.input.PressPointer(screen);
  pressWorld_ = engine.camera.ScreenToWorldPoint(screen);
  shipAtPress_ = shipWorld;
  holding_ = true;
}

bool AutoplayBot::LeavePostRunScreens(Engine& engine, uint64_t frame) {
  PostRunScreens screens = PostRunScreens::Find(engine);
  if (!screens.AnyShown()) return false;
  if (frame % kPostRunTapFrames != 0) return true;
  if (screens.RankUpShown()) {
    screens.rankUp->Button_Continue();
  } else if (screens.RankShown()) {
    screens.rank->Button_Continue();
  } else if (screens.OfferShown()) {
    screens.offer->Button_No();
  }
  return true;
}

void AutoplayBot::BeforeFrame(Engine& engine, uint64_t frame) {
  GameObject* scripts = engine.scene().FindWithTag(tags::kScripts);
  if (!scripts) return;
  if (LeavePostRunScreens(engine, frame) || PlayThroughDeath(engine, *scripts, frame)) {
    if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
    return;
  }
  if (auto* menu = scripts->GetComponent<MenuLogic>(); menu && menu->bInMenu) {
    menu->Button_Menu_TapToStart();
    return;
  }
  auto* controller = scripts->GetComponent<PlayerController>();
  GameObject* ship = controller ? controller->Player.Get() : nullptr;
  if (!controller || !ship || !controller->canMove) {
    if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
    return;
  }
  if (ship != ship_.Get()) holding_ = false;  // a new scene, a new ship
  ship_ = ship;
  Vec2 at = ship->transform.Position();
  if (!holding_ || !engine.input.PointerHeld()) {
    Press(engine, at);
    return;
  }
  Vec2 target = ChooseTarget(engine, at, controller->SpriteSize(), controller->ScreenBounds());
  engine.input.MovePointer(engine.camera.WorldToScreenPoint(pressWorld_ + (target - shipAtPress_)));
}

}  // namespace sv

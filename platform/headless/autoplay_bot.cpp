#include "platform/headless/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/names/tags.h"
#include "game/progression/daily_reward_system.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "platform/headless/screen_tap.h"

namespace sv {
namespace {

constexpr int kLanes = 41;                  // candidate heights across the screen
constexpr float kLookAhead = 9.0f;          // world units ahead of the ship that matter
constexpr float kLookBehind = 1.5f;         // threats just past the ship's centre still matter
constexpr float kMargin = 0.45f;            // spare room kept between the ship and a threat
constexpr float kDefaultHalfHeight = 0.4f;  // for a threat without an outline
constexpr float kStayWeight = 0.03f;        // a lane change must be worth it
constexpr float kAimWeight = 0.01f;         // with nothing close, line up with the nearest enemy
constexpr float kHomeX = -0.6f;             // fraction of the half-width left of centre
constexpr uint64_t kPostRunTapFrames = 30;  // frames between taps on the screens after a run
// A pickup is gone for when nothing threatens its lane within the look-ahead, nor the lanes on
// the way to it within this distance ahead (the ship crosses them before farther threats come).
constexpr float kCrossingAhead = 3.0f;
constexpr float kCrossingStep = 0.25f;  // heights tested on the way, world units apart

struct Threat {
  float low, high;  // the heights it sweeps while it crosses the ship's length
  float halfHeight;
  float weight;  // closer threats weigh more
  float dx;      // how far ahead of the ship it is
};

// Half the height of what can hit: the outline when there is one.
float HalfHeightOf(const GameObject& object) {
  if (auto* collider = object.GetComponent<Collider>()) {
    Aabb box = collider->Bounds();
    return std::max(box.Size().x, box.Size().y) * 0.5f;
  }
  return kDefaultHalfHeight;
}

void CollectThreats(Engine& engine, const char* tag, Vec2 ship, Vec2 shipHit,
                    std::vector<Threat>& out) {
  bool bullets = std::strcmp(tag, tags::kEnemyBullets) == 0;
  float front = ship.x + shipHit.x, back = ship.x - shipHit.x;
  for (GameObject* object : engine.scene().FindGameObjectsWithTag(tag)) {
    if (object->IsDestroyed()) continue;
    Vec2 p = object->transform.Position();
    float dx = p.x - ship.x;
    if (dx < -kLookBehind || dx > kLookAhead) continue;
    float low = p.y, high = p.y;
    // Bullets fly along their own +x, and a slanted one sweeps a band of heights while it
    // crosses the ship; enemies fly straight toward -x.
    Vec2 dir = object->transform.Right();
    if (bullets && dir.x < -0.1f) {
      if (p.x < back) continue;  // already past
      float from = std::min(p.x, front);
      float yFrom = p.y + dir.y * ((from - p.x) / dir.x);
      float yTo = p.y + dir.y * ((back - p.x) / dir.x);
      low = std::min(yFrom, yTo);
      high = std::max(yFrom, yTo);
    } else if (bullets && dir.x > 0.1f && p.x < back) {
      continue;  // flying away behind the ship
    }
    out.push_back({low, high, HalfHeightOf(*object), 1.0f / (1.0f + std::max(0.0f, dx)), dx});
  }
}

// The danger of flying at height y, from the threats at most `ahead` in front of the ship.
float DangerAt(const std::vector<Threat>& threats, float y, float shipHitHalfHeight,
               float ahead = kLookAhead) {
  float cost = 0;
  for (const Threat& t : threats) {
    if (t.dx > ahead) continue;
    float clearance = t.halfHeight + shipHitHalfHeight + kMargin;
    float overlap = clearance - std::max({0.0f, t.low - y, y - t.high});
    if (overlap > 0) cost += 10 * t.weight * overlap;
  }
  return cost;
}

// The height of the nearest pickup still to be collected in front of the ship, kept within
// the heights the ship can reach; none when there is no such pickup.
std::optional<float> NearestPickupHeight(Engine& engine, Vec2 ship, Vec2 shipHit, float top) {
  std::optional<float> height;
  float nearest = 0;
  for (GameObject* pickup : engine.scene().FindGameObjectsWithTag(tags::kPickup)) {
    if (pickup->IsDestroyed()) continue;
    // A collected pickup lives on, hidden and without its collider, while its effect runs.
    auto* collider = pickup->GetComponent<Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    Vec2 p = pickup->transform.Position();
    float dx = p.x - ship.x;
    if (dx < -shipHit.x) continue;  // already behind
    if (!height || dx < nearest) {
      nearest = dx;
      height = std::clamp(p.y, -top, top);
    }
  }
  return height;
}

// Whether the ship can go to height `to` now: no threat in that lane, none on the way.
bool ClearWayTo(const std::vector<Threat>& threats, float from, float to, float shipHitHalfHeight) {
  if (DangerAt(threats, to, shipHitHalfHeight) > 0) return false;
  float step = from < to ? kCrossingStep : -kCrossingStep;
  for (float y = from; (step > 0) ? y < to : y > to; y += step) {
    if (DangerAt(threats, y, shipHitHalfHeight, kCrossingAhead) > 0) return false;
  }
  return true;
}

}  // namespace

Vec2 AutoplayBot::ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds,
                               Vec2 shipHitHalfSize) {
  std::vector<Threat> threats;
  CollectThreats(engine, tags::kEnemy, ship, shipHitHalfSize, threats);
  CollectThreats(engine, tags::kEnemyBullets, ship, shipHitHalfSize, threats);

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
  float homeX = kHomeX * std::max(0.0f, screenBounds.x - shipHalfSize.x);
  // A pickup drifts toward the ship: waiting in its lane collects it.
  if (std::optional<float> pickupY = NearestPickupHeight(engine, ship, shipHitHalfSize, top)) {
    if (ClearWayTo(threats, ship.y, *pickupY, shipHitHalfSize.y)) return {homeX, *pickupY};
  }

  // The cheapest lane: the danger of the threats that would pass through it, plus a little for
  // moving and for being out of line with the nearest enemy.
  float bestY = ship.y;
  float bestCost = 0;
  for (int lane = 0; lane < kLanes; ++lane) {
    float y = -top + 2 * top * static_cast<float>(lane) / static_cast<float>(kLanes - 1);
    float cost = kStayWeight * std::fabs(y - ship.y) + kAimWeight * std::fabs(y - aimY) +
                 DangerAt(threats, y, shipHitHalfSize.y);
    if (lane == 0 || cost < bestCost) {
      bestCost = cost;
      bestY = y;
    }
  }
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

bool AutoplayBot::TakeDailyReward(Engine& engine, uint64_t frame) {
  auto* daily = engine.scene().FindObjectOfType<DailyRewardSystem>();
  if (!daily) return false;
  GameObject* popup = daily->canvas.Get() ? daily->canvas.Get() : &daily->gameObject();
  if (!popup->ActiveInHierarchy()) return false;
  if (frame % kPostRunTapFrames != 0) return true;
  // The single claim: the bot watches no video for a bigger reward here.
  Button* next = nullptr;
  for (Button* b :
       {daily->claimButton.Get(), daily->claimButton_NoAds.Get(), daily->closeButton.Get()}) {
    if (b && b->gameObject().ActiveInHierarchy() && b->IsInteractable()) {
      next = b;
      break;
    }
  }
  if (next) TapButton(engine, next);
  return true;
}

bool AutoplayBot::LeavePostRunScreens(Engine& engine, GameObject& scripts, uint64_t frame) {
  // The screens are built with the scene: look them up once per scene, not every frame.
  if (screensOf_.Get() != &scripts) {
    PostRunScreens found = PostRunScreens::Find(engine);
    rank_ = found.rank;
    rankUp_ = found.rankUp;
    offer_ = found.offer;
    screensOf_ = &scripts;
  }
  PostRunScreens screens{rank_.Get(), rankUp_.Get(), offer_.Get()};
  if (!screens.AnyShown()) return false;
  if (frame % kPostRunTapFrames != 0) return true;
  if (screens.RankUpShown()) {
    TapShownNear(engine, *screens.rankUp, "ContinueButton");
  } else if (screens.RankShown()) {
    TapShownNear(engine, *screens.rank, "ContinueButton");
  } else if (screens.OfferShown()) {
    TapShownNear(engine, *screens.offer, "NoButton");
  }
  return true;
}

void AutoplayBot::BeforeFrame(Engine& engine, uint64_t frame) {
  GameObject* scripts = engine.scene().FindWithTag(tags::kScripts);
  if (!scripts) return;
  if (LeavePostRunScreens(engine, *scripts, frame) || PlayThroughDeath(engine, *scripts, frame) ||
      PlayTutorial(engine, *scripts, frame)) {
    if (holding_) engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
    return;
  }
  if (auto* menu = scripts->GetComponent<MenuLogic>(); menu && menu->bInMenu) {
    // The calendar's popup covers the menu: a player deals with it before the run.
    if (!TakeDailyReward(engine, frame)) {
      GameObject* area = engine.scene().Find("TapToStartArea");
      TapButton(engine, area ? area->GetComponent<Button>() : nullptr);
    }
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
  Vec2 hitHalf = controller->SpriteSize();
  if (auto* box = ship->GetComponent<Collider>()) hitHalf = box->Bounds().Size() * 0.5f;
  Vec2 target =
      ChooseTarget(engine, at, controller->SpriteSize(), controller->ScreenBounds(), hitHalf);
  float top = std::max(0.0f, controller->ScreenBounds().y - controller->SpriteSize().y);
  if (std::optional<float> lane = TutorialLane(*scripts, top)) target.y = *lane;
  engine.input.MovePointer(engine.camera.WorldToScreenPoint(pressWorld_ + (target - shipAtPress_)));
}

}  // namespace sv

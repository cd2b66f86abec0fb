/*
 * Brings in a squad of escort ships and ends the powerup once they are gone. UseItem turns the
 * card's stats into a ship count and a life count and starts one Arrive routine per station; each
 * routine adds its ship to `ships` after its own wait. OnUpdate polls that list and, when no
 * listed ship is alive, takes the indicator down and destroys the pickup. OnDestroy shares
 * indicatorShown_ with it, so an activation is reported as ended once, whichever of the two comes
 * first.
 */
#include "game/powerups/powerup_squad_up.h"

#include <algorithm>
#include <array>

#include "engine/frame/engine.h"
#include "game/powerups/powerup_context.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/squad_ship.h"

namespace sv {

namespace {

// Behind the ship's start (x = -6) and inside the left edge of the screen (about -9.6 with
// the game's camera): the outer pair in front, the inner ships a step further back.
constexpr float kFront = -7.4f;
constexpr float kBack = -8.6f;
constexpr std::array<Vec2, 2> kTwo{{{kFront, 2.5f}, {kFront, -2.5f}}};
constexpr std::array<Vec2, 3> kThree{{{kFront, 2.5f}, {kBack, 0}, {kFront, -2.5f}}};
constexpr std::array<Vec2, 4> kFour{
    {{kFront, 2.5f}, {kBack, 1.5f}, {kBack, -1.5f}, {kFront, -2.5f}}};

}  // namespace

std::span<const Vec2> Powerup_SquadUp::Stations(int count) {
  switch (count) {
    case 2:
      return kTwo;
    case 3:
      return kThree;
    case 4:
      return kFour;
    default:
      return {};
  }
}

void Powerup_SquadUp::Awake() {
  powerupLevel = CardOf(powerupID).GetLevel();
}

void Powerup_SquadUp::UseItem(GameObject& _player) {
  ItemPickup::UseItem(_player);
  Card card = CardOf(powerupID);
  numOfShips = static_cast<int>(card.StatAt("Ships", powerupLevel));
  shipLives = static_cast<int>(card.StatAt("Lives", powerupLevel));
  for (Vec2 station : Stations(numOfShips)) StartRoutine(Arrive(station));
  if (auto* manager = OnScripts<PowerupManager>(scene())) {
    manager->PowerupActivated(powerupID, 0);
    indicatorShown_ = true;
  }
  isActivated = true;
}

Routine Powerup_SquadUp::Arrive(Vec2 station) {
  // Each station's routine draws its own wait, so the ships can come in any order, and `ships`
  // holds them in that order.
  WaitSeconds wait{engine().random.Range(0.0f, maxSpawnDelay)};
  co_await wait;
  if (!squadShipPrefab) co_return;
  GameObject* ship = scene().Spawn(squadShipPrefab, station, 0);
  if (auto* squadShip = ship->GetComponent<SquadShip>()) squadShip->lives = shipLives;
  ships.push_back(ship);
}

void Powerup_SquadUp::OnUpdate() {
  // An empty list means that no ship has arrived yet, not that the squad is lost; without this
  // test the powerup would end on the first update after its use.
  if (!isActivated || ships.empty()) return;
  if (std::any_of(ships.begin(), ships.end(), [](const Ref<GameObject>& s) { return s.Alive(); }))
    return;
  isActivated = false;
  if (indicatorShown_) {
    indicatorShown_ = false;
    if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(powerupID);
  }
  scene().Destroy(&gameObject());
}

void Powerup_SquadUp::OnDestroy() {
  if (!indicatorShown_) return;
  indicatorShown_ = false;
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(powerupID);
}

}  // namespace sv

#include "game/powerups/powerup_squad_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/animator.h"
#include "game/powerups/shield.h"
#include "game/powerups/squad_ship.h"
#include "game/run/bullet_move.h"
#include "game/run/explosion_logic.h"
#include "tests/game/powerups/powerup_run_fixture.h"

namespace sv::testing {
namespace {

// Longest wait for a whole squad: the latest arrival and the fly-in, with a little to spare.
constexpr uint64_t kSquadFrames = 60 * 2 + 10;

class SquadRun : public PowerupRun {
 protected:
  Powerup_SquadUp* CollectSquad() {
    return Collect(Powerup_SquadUp::powerupID)->GetComponent<Powerup_SquadUp>();
  }
  std::vector<SquadShip*> Ships() const {
    std::vector<SquadShip*> out;
    for (Component* c : engine->scene().Components()) {
      if (auto* s = dynamic_cast<SquadShip*>(c)) out.push_back(s);
    }
    return out;
  }
  // An enemy bullet on the ship's own station, inside its outline.
  void Shoot(const SquadShip& target) { EnemyBulletAt(target.transform().Position()); }
};

struct SquadCase {
  int level;
  int ships;
  int shieldLives;  // 0: no shield
};

class SquadLevels : public SquadRun, public ::testing::WithParamInterface<SquadCase> {};

TEST_P(SquadLevels, ShipsFlyInOutOfReachToTheirStationsThenFirePairsAndCarryTheirShield) {
  const SquadCase& c = GetParam();
  StartRun(c.level);
  controller->isHoming = true;  // the squad's bullets never take it
  Powerup_SquadUp* squad = CollectSquad();
  ASSERT_EQ(squad->numOfShips, c.ships);
  EXPECT_TRUE(manager->IsPowerupInUse(Powerup_SquadUp::powerupID));

  // Each ship is out of reach from the moment it appears until its fly-in ends.
  int arrivedUntouched = 0;
  for (uint64_t frame = 0; frame < kSquadFrames; ++frame) {
    for (SquadShip* s : Ships()) {
      if (s->HasArrived()) continue;
      EXPECT_FALSE(s->GetComponent<BoxCollider>()->Enabled());
      // Shots that are cleared again well before the fly-in ends.
      if (frame % 6 == 0 && s->GetComponent<Animator>()->ClipTime() < 0.5f) Shoot(*s);
    }
    Step();
    if (frame % 6 == 3) {
      for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kEnemyBullets))
        engine->scene().Destroy(o);
    }
  }
  std::vector<SquadShip*> ships = Ships();
  ASSERT_EQ(static_cast<int>(ships.size()), c.ships) << "none was shot down while flying in";
  auto stations = Powerup_SquadUp::Stations(c.ships);
  for (size_t i = 0; i < ships.size(); ++i) {
    SquadShip& s = *squad->ships.at(i)->GetComponent<SquadShip>();
    EXPECT_TRUE(s.HasArrived());
    EXPECT_TRUE(s.GetComponent<BoxCollider>()->Enabled());
    Vec2 at = s.transform().Position();
    EXPECT_EQ(std::count_if(stations.begin(), stations.end(),
                            [&](Vec2 st) { return (at - st).Length() < 1e-4f; }),
              1);
    EXPECT_LT(std::abs(at.x), engine->camera.ScreenToWorldPoint(engine->camera.screenSize).x - 0.5f)
        << "on screen";
    Shield* shield = s.gameObject().GetComponentInChildren<Shield>();
    if (c.shieldLives == 0) {
      EXPECT_EQ(shield, nullptr);
    } else {
      ASSERT_NE(shield, nullptr);
      EXPECT_EQ(shield->lives, c.shieldLives);
    }
    ++arrivedUntouched;
  }
  EXPECT_EQ(arrivedUntouched, c.ships);

  // The enemy bullets fired at them while they flew in are cleared; now count a volley.
  for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kEnemyBullets))
    engine->scene().Destroy(o);
  for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kPlayerBullets))
    engine->scene().Destroy(o);
  Step();
  NewPlayerBullets();
  int shotsBefore = audio.OneShots("Player_Shoot");
  std::vector<int> upper(stations.size()), lower(stations.size());
  for (int frame = 0; frame <= static_cast<int>(ships.front()->fireDelay * 60) + 1; ++frame) {
    Step();
    for (GameObject* b : NewPlayerBullets()) {
      EXPECT_FALSE(b->GetComponent<BulletMove>()->isHoming);
      Vec2 p = b->transform.Position();
      for (size_t i = 0; i < stations.size(); ++i) {
        // Muzzle half a unit up; one bullet half a unit above it, one half a unit below.
        Vec2 muzzle = stations[i] + Vec2{0, 0.5f};
        if (std::abs(p.x - muzzle.x) > 0.4f) continue;
        if (std::abs(p.y - (muzzle.y + 0.5f)) < 1e-3f) ++upper[i];
        if (std::abs(p.y - (muzzle.y - 0.5f)) < 1e-3f) ++lower[i];
      }
    }
  }
  for (size_t i = 0; i < stations.size(); ++i) {
    EXPECT_EQ(upper[i], 1) << "ship " << i << " fires once a fire delay";
    EXPECT_EQ(lower[i], upper[i]) << "bullets leave in pairs";
  }
  EXPECT_EQ(audio.OneShots("Player_Shoot") - shotsBefore, c.ships) << "each volley is heard";
}

INSTANTIATE_TEST_SUITE_P(Levels, SquadLevels,
                         ::testing::Values(SquadCase{1, 2, 0}, SquadCase{3, 3, 1},
                                           SquadCase{5, 4, 2}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(SquadRun, EndsOnlyWhenEveryArrivedShipIsShotDown) {
  StartRun(1);  // two ships of one life each
  Ref<GameObject> pickup = &CollectSquad()->gameObject();
  Step(kSquadFrames);
  std::vector<SquadShip*> ships = Ships();
  ASSERT_EQ(ships.size(), 2u);

  Ref<GameObject> first = &ships[0]->gameObject();
  Shoot(*ships[0]);
  Step(2);
  EXPECT_FALSE(first.Alive());
  EXPECT_EQ(audio.OneShots("SquadShip_Death"), 1);
  EXPECT_NE(engine->scene().FindObjectOfType<ExplosionLogic>(), nullptr);
  Step(2);
  EXPECT_TRUE(pickup.Alive());
  EXPECT_TRUE(manager->IsPowerupInUse(Powerup_SquadUp::powerupID));

  Shoot(*ships[1]);
  Step(2);
  EXPECT_FALSE(pickup.Alive());
  EXPECT_FALSE(manager->IsPowerupInUse(Powerup_SquadUp::powerupID));
  EXPECT_TRUE(manager->powerupIndicatorsList.empty());
}

TEST_F(SquadRun, AHitThatLeavesLivesSparesWhatHitIt) {
  StartRun(5);  // three lives, and a two-hit shield in front of them
  CollectSquad();
  Step(kSquadFrames);
  SquadShip* ship = Ships().at(0);
  Shield* shield = ship->gameObject().GetComponentInChildren<Shield>();
  ASSERT_NE(shield, nullptr);
  shield->SetLives(0);
  engine->scene().Destroy(&shield->gameObject());
  Step();
  Ref<GameObject> bullet = EnemyBulletAt(ship->transform().Position());
  Step(2);
  EXPECT_EQ(ship->lives, 2);
  EXPECT_TRUE(bullet.Alive()) << "a ship with lives left does not stop the bullet";
}

TEST_F(SquadRun, ShipsStillWaitingWhenTheSquadEndsNeverArrive) {
  StartRun(5);
  auto* spawner = engine->scene().Find("ItemSpawner")->GetComponent<ItemSpawning>();
  GameObject* pickupObject =
      engine->scene().Spawn(spawner->cardPickups[Powerup_SquadUp::powerupID], {20, 0}, 0);
  auto* squad = pickupObject->GetComponent<Powerup_SquadUp>();
  squad->maxSpawnDelay = 40;
  squad->UseItem(*ship);
  Ref<GameObject> pickup = pickupObject;
  // The first ship arrives; one by one its shield and lives are shot away.
  while (squad->ships.empty()) Step();
  ASSERT_EQ(squad->ships.size(), 1u);
  SquadShip* first = squad->ships[0]->GetComponent<SquadShip>();
  while (!first->HasArrived()) Step();
  Ref<GameObject> firstObject = &first->gameObject();
  ASSERT_EQ(squad->ships.size(), 1u) << "the others are still on their way";
  for (int shot = 0; shot < 6 && firstObject.Alive(); ++shot) {
    Shield* shield = first->gameObject().GetComponentInChildren<Shield>();
    // Inside the bubble's rim, clear of the ship; or on the ship once the bubble is gone.
    Vec2 at = first->transform().Position();
    if (shield) at += Vec2{shield->GetComponent<CircleCollider>()->radius - 0.05f, 0};
    EnemyBulletAt(at);
    Step(2);
    for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kEnemyBullets))
      engine->scene().Destroy(o);
  }
  ASSERT_FALSE(firstObject.Alive());
  ASSERT_TRUE(Ships().empty()) << "the others were still waiting";
  Step(2);
  EXPECT_FALSE(pickup.Alive());
  Step(60 * 41);
  EXPECT_TRUE(Ships().empty());
}

}  // namespace
}  // namespace sv::testing

/*
 * Tests the nuke powerup in a real run, with a crowd of motionless enemies and enemy bullets
 * spread over the screen. The ship collects the nuke's pickup, and the tests then step through the
 * blast and count what is left. One test follows a single blast in detail; the other catches three
 * pickups together and a fourth later, to show that blasts neither merge nor block one another.
 */
#include "game/powerups/powerup_nuke.h"

#include <gtest/gtest.h>

#include "game/powerups/nuke_explosion.h"
#include "game/run/explosion_logic.h"
#include "game/run/run_stats.h"
#include "tests/game/powerups/powerup_run_fixture.h"

namespace sv::testing {
namespace {

class NukeRun : public PowerupRun {
 protected:
  // A crowd all over the screen, enemies and their bullets.
  void FillTheSky() {
    // The 24 columns run from x = -8.5 to 8.75 in steps of 0.75. Enemies alternate between the
    // bottom and top rows, each with its bullet on the other side of the middle: column 0 has its
    // enemy at y = -3.8 and its bullet at 1.8.
    for (int i = 0; i < 24; ++i) {
      float x = -8.5f + 0.75f * static_cast<float>(i);
      enemies.push_back(&EnemyAt({x, (i % 2 ? 3.8f : -3.8f)})->gameObject());
      bullets.push_back(EnemyBulletAt({x, (i % 2 ? -1.8f : 1.8f)}));
    }
    Step();
  }
  // Counts the entries whose object still exists. Dead ones stay in the list, so its size remains
  // the number that was placed.
  size_t Alive(const std::vector<Ref<GameObject>>& list) const {
    size_t n = 0;
    for (const auto& r : list) n += r.Alive() ? 1 : 0;
    return n;
  }
  std::vector<Ref<GameObject>> enemies, bullets;
};

TEST_F(NukeRun, TheBlastKillsEveryEnemyWithItsDropsAndClearsEnemyBullets) {
  StartRun(1);
  FillTheSky();
  ASSERT_EQ(Alive(enemies), enemies.size());
  // Kills are compared with this starting value, so those made earlier in the run do not matter.
  int killsBefore = Script<RunStats>()->kills;
  Collect(Powerup_Nuke::kCardID);

  NukeExplosion* blast = engine->scene().FindObjectOfType<NukeExplosion>();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform().Parent(), ship) << "the blast moves with the ship";
  // The nuke acts at once, so it must not be listed as a powerup in use or leave an indicator
  // behind.
  EXPECT_FALSE(manager->IsPowerupInUse(Powerup_Nuke::kCardID));
  EXPECT_TRUE(manager->powerupIndicatorsList.empty());

  // Drops and explosions may come and go within the two seconds, so they are looked for in every
  // frame and remembered.
  bool sawDrops = false, sawExplosion = false;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    sawDrops |=
        engine->scene().CountWithTag(tags::kCoin) + engine->scene().CountWithTag(tags::kEXP) > 0;
    sawExplosion |= engine->scene().FindObjectOfType<ExplosionLogic>() != nullptr;
  }
  EXPECT_EQ(Alive(enemies), 0u);
  EXPECT_EQ(Alive(bullets), 0u);
  EXPECT_EQ(Script<RunStats>()->kills - killsBefore, static_cast<int>(enemies.size()))
      << "each dies its normal death";
  EXPECT_TRUE(sawDrops);
  EXPECT_TRUE(sawExplosion);
  EXPECT_FALSE(ShipHit());
  EXPECT_EQ(engine->scene().FindObjectOfType<NukeExplosion>(), nullptr)
      << "gone with its particles";
}

TEST_F(NukeRun, SeveralNukesCaughtAtOnceEachBlastAndEachIsCounted) {
  StartRun(1);
  FillTheSky();
  auto* spawner = engine->scene().Find("ItemSpawner")->GetComponent<ItemSpawning>();
  // The pickups are spawned directly because Collect steps three frames after each one, which
  // would spread them out. Here no frame passes until all three lie on the ship.
  for (int i = 0; i < 3; ++i)
    engine->scene().Spawn(spawner->cardPickups[Powerup_Nuke::kCardID], ship->transform.Position());
  Step(3);
  int blasts = 0;
  // Goes through all components because a search by type yields a single object and could not tell
  // one blast from three.
  for (Component* c : engine->scene().Components())
    blasts += dynamic_cast<NukeExplosion*>(c) ? 1 : 0;
  EXPECT_EQ(blasts, 3);
  EXPECT_EQ(audio.OneShots("Nuke_Blast"), 3);
  EXPECT_EQ(Script<RunStats>()->powerupsBegun[content->cards[0].name], 3);
  Step(120);
  EXPECT_EQ(Alive(enemies), 0u);
  EXPECT_EQ(Alive(bullets), 0u);
  // And another one later, on a fresh crowd.
  enemies.clear();
  // FillTheSky appends to both lists, so they are emptied first and the counts below cover the
  // fresh crowd alone.
  bullets.clear();
  FillTheSky();
  Collect(Powerup_Nuke::kCardID);
  Step(120);
  EXPECT_EQ(Alive(enemies), 0u);
  // The count runs on through the whole run: three caught together and one later make 4.
  EXPECT_EQ(Script<RunStats>()->powerupsBegun[content->cards[0].name], 4);
}

}  // namespace
}  // namespace sv::testing

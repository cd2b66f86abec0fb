/*
 * Follows coin and EXP orbs from their drop to their pickup or removal. Orbs builds an enemy scene
 * with fixed drop settings, and the tests step its driver to check the flight, the collection and
 * the clean-up. An orb flies outwards for its wait time and then homes in on the ship, so a wait
 * of 0 lets a test collect it at once. The last test also checks that each coin is credited to
 * whatever destroyed its enemy.
 */
#include "game/run/drops_logic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "game/scenes/templates/drop_orb.h"
#include "game/services/currency_ledger.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv::testing {
namespace {

constexpr float kFrame = FixedStepDriver::kFrameTime;

class Orbs {
 public:
  // The callback edits the content for the scene, giving both orb kinds the same wait time and a
  // launch speed between 2 and 6.
  explicit Orbs(float waitTime = 0.5f)
      : s([waitTime](GameContent& c) {
          c.drops.coinOrb.WaitTime = c.drops.expOrb.WaitTime = waitTime;
          c.drops.coinOrb.minItemForce = c.drops.expOrb.minItemForce = 2;
          c.drops.coinOrb.maxItemForce = c.drops.expOrb.maxItemForce = 6;
        }) {}

  // Coin takes the coin settings; any other type falls back to the EXP settings.
  GameObject* Spawn(enItemType type, Vec2 at) {
    const DropsSettings& d = s.f.Content().drops;
    return s.scene().Spawn(templates::DropOrb(type, type == enItemType::Coin ? d.coinOrb : d.expOrb,
                                              *s.f.Content().sprites),
                           at);
  }

  EnemyScene s;
};

TEST(DropsLogic, FliesOutwardsThenHomesInOnTheShipWithoutOvershooting) {
  Orbs o(0.5f);
  Vec2 start{3, 2};
  Ref<GameObject> orb = o.Spawn(enItemType::Coin, start);
  // The launch direction is random, so it is read from the orb before the first step and used as
  // the reference.
  Vec2 heading = orb->transform.Right();
  // Outwards along its drawn heading, at 2 to 6 units per second, for half a second.
  Vec2 last = start;
  // Stops one frame short of the half second (30 frames). The two frames run after the loop carry
  // the orb over the switch to homing.
  for (int frame = 0; frame < 29; ++frame) {
    o.s.f.driver.Step();
    Vec2 step = orb->transform.Position() - last;
    last = orb->transform.Position();
    // A cross product near 0 shows that the step did not leave the launch line.
    EXPECT_NEAR(Vec2::Cross(step, heading), 0, 1e-4) << "frame " << frame;
    EXPECT_GE(step.Length(), 2 * kFrame - 1e-4);
    EXPECT_LE(step.Length(), 6 * kFrame + 1e-4);
  }
  o.s.f.driver.Run(2);
  // Then straight at the ship, 5 units per second.
  Vec2 ship = o.s.f.ShipPosition();
  for (int frame = 0; frame < 30; ++frame) {
    Vec2 before = orb->transform.Position();
    o.s.f.driver.Step();
    Vec2 after = orb->transform.Position();
    // The distance must shrink by the full step each frame, which holds only when the orb flies
    // straight at the ship.
    EXPECT_NEAR(Vec2::Distance(before, ship) - Vec2::Distance(after, ship),
                DropsLogic::kHomingSpeed * kFrame, 1e-3);
  }
  // The menu's ship takes no orbs (its box is off): the orb waits on the ship, never past it.
  o.s.f.driver.Run(300);
  ASSERT_TRUE(orb.Alive());
  EXPECT_NEAR(Vec2::Distance(orb->transform.Position(), ship), 0, 1e-4);
}

TEST(DropsLogic, WithoutAShipTheOrbGoes) {
  Orbs o;
  Ref<GameObject> orb = o.Spawn(enItemType::EXP, {3, 0});
  o.s.f.driver.Step();
  // Confirms that the orb lives while the ship exists, so that its end below comes from the
  // missing ship.
  ASSERT_TRUE(orb.Alive());
  o.s.scene().Destroy(&o.s.f.Ship());
  o.s.f.driver.Run(2);
  EXPECT_FALSE(orb.Alive());
}

TEST(DropsLogic, ACollectedCoinIsInTheProfileAtOnce) {
  Orbs o(0);
  o.s.f.StartRun();
  // Starting from 41, the pickup must give 42, which shows that it adds to the balance.
  Prefs::SetInt(profile_keys::kMoney, 41);
  Ref<GameObject> orb = o.Spawn(enItemType::Coin, o.s.f.ShipPosition());
  o.s.f.driver.Step();
  EXPECT_FALSE(orb.Alive());
  // In the profile store itself on the frame of the pickup, not kept back for the run's end.
  EXPECT_EQ(o.s.f.profile.Store().GetInt(profile_keys::kMoney, 0), 42);
  EXPECT_EQ(o.s.f.Exp().TotalEXPEarnt, 0);
}

TEST(DropsLogic, ACollectedExpOrbFeedsTheRunsExperience) {
  Orbs o(0);
  o.s.f.StartRun();
  Ref<GameObject> orb = o.Spawn(enItemType::EXP, o.s.f.ShipPosition());
  o.s.f.driver.Step();
  EXPECT_FALSE(orb.Alive());
  EXPECT_EQ(o.s.f.Exp().TotalEXPEarnt, 1);
  EXPECT_EQ(o.s.f.Exp().currEXP, 1);
  // An EXP orb must not pay coins as well.
  EXPECT_EQ(Prefs::GetInt(profile_keys::kMoney, 0), 0);
}

TEST(DropsLogic, LooseOrbsGoWhileTheGameOverScreenShows) {
  Orbs o;
  o.s.f.StartRun();
  o.Spawn(enItemType::Coin, {4, 3});
  o.Spawn(enItemType::EXP, {4, -3});
  o.s.f.driver.Step();
  EXPECT_EQ(o.s.Count(tags::kCoin) + o.s.Count(tags::kEXP), 2u);
  o.s.f.Manager().gameoverCanvas->SetActive(true);
  o.s.f.driver.Step();
  EXPECT_EQ(o.s.Count(tags::kCoin) + o.s.Count(tags::kEXP), 0u);
  // An enemy killed now drops orbs that are gone on the frame they appear.
  EnemyControl* enemy = o.s.Spawn("AsteroidMedium", {3, 0});
  enemy->TakeDamage(enemy->GetHealth());
  // The kill still creates its orbs; they are removed during the next step, not held back.
  EXPECT_GT(o.s.Count(tags::kCoin) + o.s.Count(tags::kEXP), 0u);
  o.s.f.driver.Step();
  EXPECT_EQ(o.s.Count(tags::kCoin) + o.s.Count(tags::kEXP), 0u);
}

// Coin orbs remember who destroyed their enemy and count for it once the ship collects them.
TEST(DropsLogic, ACoinCountsForWhoeverDestroyedItsEnemy) {
  struct Case {
    const char* how;
    CoinSource source;
    std::function<void(EnemyScene&, EnemyControl&)> destroy;
  };
  const Case cases[] = {
      {"the player's weapons", CoinSource::PlayerKills,
       [](EnemyScene&, EnemyControl& e) { e.TakeDamage(e.GetHealth()); }},
      {"another asteroid", CoinSource::EnemyCollisions,
       [](EnemyScene& s, EnemyControl& e) {
         // A second asteroid on the same spot collides with the first, so the enemy dies without
         // the player taking part.
         s.Spawn("AsteroidMedium", e.transform().Position(), false);
         s.f.driver.Run(2);
       }},
  };
  for (const Case& c : cases) {
    Orbs o(0);
    o.s.f.StartRun();
    // Taking the tally also empties it, so what earlier cases counted is thrown away here.
    CurrencyLedger::Take();
    EnemyControl* enemy = o.s.Spawn("AsteroidMedium", {4, 3});
    // An enemy without coins would leave nothing to check.
    ASSERT_GT(enemy->coinsNum, 0);
    c.destroy(o.s, *enemy);
    std::vector<Ref<GameObject>> orbs;
    for (const auto& object : o.s.scene().Objects()) {
      // Destroyed objects can still be in the scene's list, so they are skipped along with
      // everything that is not a coin.
      if (object->IsDestroyed() || !object->CompareTag(tags::kCoin)) continue;
      EXPECT_EQ(object->GetComponent<DropsLogic>()->source, c.source) << c.how;
      orbs.push_back(object.get());
    }
    ASSERT_FALSE(orbs.empty()) << c.how;
    // One orb reaches the ship; the rest are still on their way.
    orbs.front()->transform.SetPosition(o.s.f.ShipPosition());
    o.s.f.driver.Step();
    CurrencyTally tally = CurrencyLedger::Take();
    const auto at = static_cast<size_t>(c.source);
    // At least, not exactly: the list holds only the orbs still alive when it was gathered.
    EXPECT_GE(tally.coinOrbsDropped[at], static_cast<long long>(orbs.size())) << c.how;
    EXPECT_GE(tally.coinsFrom[at], 1) << c.how;
    // Dropping and collecting are counted separately, and with one orb brought to the ship the
    // collected count must stay behind.
    EXPECT_LT(tally.coinsFrom[at], tally.coinOrbsDropped[at]) << c.how;
    for (size_t other = 0; other < kCoinSources; ++other) {
      if (other == at) continue;
      EXPECT_EQ(tally.coinsFrom[other], 0) << c.how << " counted for " << kCoinSourceNames[other];
    }
  }
}

}  // namespace
}  // namespace sv::testing

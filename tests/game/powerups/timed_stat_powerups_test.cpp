/*
 * Checks the cards that change one value on the player controller for a set time and then put it
 * back. A parameterised test runs each card through the same sequence of neutral, raised, still
 * raised just before the end, and neutral again. Two further tests cover the timer through a death
 * and revive, and two pickups of one card overlapping. Time is counted in frames at 60 per second,
 * so the windows around each end are fractions of a second wide.
 */
#include "game/powerups/timed_stat_powerups.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/powerup_manager.h"
#include "game/run/collision_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

// A run of the real "game" scene with every card bought at `level`; the ship collects a card's
// pickup by flying into it.
class TimedPowerups : public GameSceneFixture {
 protected:
  void StartRun(int level) {
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("Rank", 30);
    Prefs::SetInt("Gems", 10);
    // The preferences and card levels are written before the scene loads, so the scene starts with
    // them in place.
    for (const Card& card : content->cards) card.SetLevel(level);
    LoadGame();
    Step();
    Script<MenuLogic>()->Button_Menu_TapToStart();
    Step(10);
    controller = Script<PlayerController>();
    manager = Script<PowerupManager>();
    ship = engine->scene().FindWithTag(tags::kPlayer);
  }
  void Collect(int cardId) {
    auto* spawner = engine->scene().Find("ItemSpawner")->GetComponent<ItemSpawning>();
    // The pickup templates are indexed by card id. Spawning on the ship's own position makes them
    // overlap at once, and the three frames let the pickup be collected.
    engine->scene().Spawn(spawner->cardPickups[static_cast<size_t>(cardId)],
                          ship->transform.Position(), 0);
    Step(3);
  }
  // Steps the frames of `seconds` with the sky kept clear, so nothing but the test hits the ship.
  void RunGameSeconds(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.2 seconds is 12 frames. Frames are
    // counted whether or not the game is frozen, so time spent in the revive offer uses up
    // `seconds` too.
    for (auto frames = static_cast<uint64_t>(seconds * 60 + 0.5f); frames > 0; --frames) {
      for (const char* tag : {tags::kEnemy, tags::kEnemyBullets}) {
        for (GameObject* o : engine->scene().FindGameObjectsWithTag(tag))
          engine->scene().Destroy(o);
      }
      Step();
    }
  }

  PlayerController* controller = nullptr;
  PowerupManager* manager = nullptr;
  GameObject* ship = nullptr;
};

// Each case reads its value as a float, with flags mapped to 1 and 0, so one test body can compare
// multipliers and switches alike.
struct StatCase {
  const char* name;
  int cardId;
  std::function<float(const PlayerController&)> field;
  float neutral;
};

const StatCase kStatCases[] = {
    {"FireRate", 1, [](const PlayerController& c) { return c.fireRateMultiplier; }, 1},
    {"Damage", 2, [](const PlayerController& c) { return c.attackDamageMultiplier; }, 1},
    {"Coins", 3, [](const PlayerController& c) { return c.coinMultiplier; }, 1},
    {"Exp", 4, [](const PlayerController& c) { return c.expMultiplier; }, 1},
    {"Homing", 5, [](const PlayerController& c) { return c.isHoming ? 1.0f : 0.0f; }, 0},
    {"Invincibility", 8, [](const PlayerController& c) { return c.IsInvincible() ? 1.0f : 0.0f; },
     0},
};

class TimedStatPowerupCases : public TimedPowerups,
                              public ::testing::WithParamInterface<StatCase> {};

TEST_P(TimedStatPowerupCases, HoldsTheLevelsValueForItsTimeThenGoesBackToNeutral) {
  const StatCase& c = GetParam();
  const int level = 3;
  StartRun(level);
  const Card& card = content->cards[static_cast<size_t>(c.cardId)];
  // Levels count from 1 and the array from 0, so level 3 reads entry 2. A card without stats acts
  // as a switch, for which 1 means on.
  float expected = card.stats.empty() ? 1.0f : card.stats[0].levelStats[level - 1];
  float seconds = card.DurationAt(level);

  EXPECT_FLOAT_EQ(c.field(*controller), c.neutral);
  Collect(c.cardId);
  EXPECT_FLOAT_EQ(c.field(*controller), expected);
  EXPECT_TRUE(manager->IsPowerupInUse(c.cardId));
  EXPECT_EQ(manager->powerupIndicatorsList.size(), 1u);

  // Collecting already used three frames, 0.05 seconds. For a 10-second card the checks therefore
  // fall at about 9.85 and 10.25 seconds, one on each side of the end.
  RunGameSeconds(seconds - 0.2f);
  EXPECT_FLOAT_EQ(c.field(*controller), expected) << "still running just before its end";
  RunGameSeconds(0.4f);
  EXPECT_FLOAT_EQ(c.field(*controller), c.neutral);
  EXPECT_FALSE(manager->IsPowerupInUse(c.cardId));
  Step();
  EXPECT_TRUE(manager->powerupIndicatorsList.empty());
}

INSTANTIATE_TEST_SUITE_P(Cards, TimedStatPowerupCases, ::testing::ValuesIn(kStatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedPowerups, TheTimerStandsStillThroughTheReviveOfferAndEndsAfterTheRevive) {
  StartRun(1);
  const Card& card = content->cards[2];
  float seconds = card.DurationAt(1);
  Collect(2);
  RunGameSeconds(1);
  // A bare object with the enemy tag is handed straight to HitBy, so the death does not depend on
  // a real collision.
  GameObject* rock = engine->scene().Create("Rock");
  rock->SetTag(tags::kEnemy);
  ship->GetComponent<CollisionLogic>()->HitBy(*rock);
  Step();
  Step();
  auto* popup = Script<PlayerDeath>()->ExtraLifePopupRef.Get();
  ASSERT_TRUE(popup->IsShown());
  RunGameSeconds(3);  // real seconds, within the offer's time: the game stands still
  EXPECT_GT(controller->attackDamageMultiplier, 1) << "frozen with the game";
  popup->Button_PayWithCash();
  RunGameSeconds(3.5f);  // the 3-2-1 on real time, then half a second of play
  EXPECT_GT(controller->attackDamageMultiplier, 1);
  // Play time so far is 1 second before the death and 0.5 after the countdown. This brings it to
  // 0.3 seconds short of the duration, and the last 0.6 carries it 0.3 past.
  RunGameSeconds(seconds - 1.5f - 0.3f);
  EXPECT_GT(controller->attackDamageMultiplier, 1) << "the second before the death is counted";
  RunGameSeconds(0.6f);
  EXPECT_FLOAT_EQ(controller->attackDamageMultiplier, 1);
}

TEST_F(TimedPowerups, TwoOfOneCardRunOnTheirOwnTimersAndTheFirstToEndRestoresNeutral) {
  StartRun(1);
  float seconds = content->cards[1].DurationAt(1);
  Collect(1);
  RunGameSeconds(2);
  Collect(1);
  EXPECT_EQ(manager->powerupIndicatorsList.size(), 2u);
  // The second pickup came 2 seconds after the first, so this point is about 0.2 seconds past the
  // first one's end. The multiplier is already neutral although the second timer and its indicator
  // still run.
  RunGameSeconds(seconds - 2 + 0.2f);
  EXPECT_FLOAT_EQ(controller->fireRateMultiplier, 1);
  Step();
  EXPECT_EQ(manager->powerupIndicatorsList.size(), 1u);
  // The second timer has under 2 seconds left here, so 2.2 seconds outlast it and its indicator
  // goes as well.
  RunGameSeconds(2.2f);
  Step();
  EXPECT_TRUE(manager->powerupIndicatorsList.empty());
}

}  // namespace
}  // namespace sv::testing

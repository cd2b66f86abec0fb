/*
 * Steps the real scene frame by frame to check which cards the item spawner offers, how the
 * on-screen indicators follow running powerups, and what currency pickups pay. The fixture loads
 * the scene and resolves the manager and the spawner, which the tests then call directly. Card
 * ownership goes in through Prefs and comes back out as the names of spawned pickups, and a
 * powerup the manager has running changes what the spawner picks. Only the currency test starts a
 * run; the others work on the scene as loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/powerup_indicator.h"
#include "game/powerups/powerup_manager.h"
#include "game/run/menu_logic.h"
#include "game/run/run_stats.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

class PowerupSpawning : public GameSceneFixture {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so the tests use both pointers
  // without checking them again.
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("TutorialPassed_Gameplay", 1);  // tap-to-start starts a run, not the tutorial
    LoadGame();
    Step();
    manager = Script<PowerupManager>();
    spawner = engine->scene().Find("ItemSpawner")->GetComponent<ItemSpawning>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(spawner, nullptr);
  }
  // Runs `ticks` spawn ticks and counts the card pickups by name, clearing them as it goes.
  std::map<std::string, int> Tick(int ticks) {
    std::map<std::string, int> seen;
    for (int i = 0; i < ticks; ++i) {
      spawner->SpawnItem();
      for (GameObject* object : engine->scene().FindGameObjectsWithTag(tags::kPickup)) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Tagged
        // pickups with other names are neither counted nor removed. Destroying each counted card
        // here keeps it out of the next tick's total.
        if (object->name.rfind("Pickup_", 0) == 0 && !object->IsDestroyed()) {
          ++seen[object->name];
          engine->scene().Destroy(object);
        }
      }
      Step();
    }
    return seen;
  }
  PowerupManager* manager = nullptr;
  ItemSpawning* spawner = nullptr;
};

TEST_F(PowerupSpawning, OnlyBoughtUnlockedCardsSpawnAndARunningOneWaitsItsTurn) {
  EXPECT_TRUE(Tick(200).empty()) << "no card bought: no card pickups";

  Prefs::SetInt("Rank", 3);
  Prefs::SetInt("Card_Rapid Fire_Level", 1);     // unlocked at 2
  Prefs::SetInt("Card_Heavy Rounds_Level", 2);   // unlocked at 3
  Prefs::SetInt("Card_Invincibility_Level", 3);  // locked until rank 22
  std::map<std::string, int> seen = Tick(300);
  // The size is checked before the lookups below because operator[] on a map inserts a missing
  // name, which would hide an absent card behind a larger size.
  EXPECT_EQ(seen.size(), 2u);
  // An even split of 300 ticks between two cards is 150 each, so a floor of 100 leaves room for
  // chance.
  EXPECT_GT(seen["Pickup_Rapid Fire"], 100);
  EXPECT_GT(seen["Pickup_Heavy Rounds"], 100);

  // Card 1 is Rapid Fire. While it runs, Heavy Rounds is the one eligible card left, so it has to
  // take all 100 ticks.
  manager->PowerupActivated(1, 8);
  seen = Tick(100);
  EXPECT_EQ(seen.count("Pickup_Rapid Fire"), 0u) << "running: not offered again";
  EXPECT_EQ(seen["Pickup_Heavy Rounds"], 100);
  manager->PowerupDeactivated(1);
  EXPECT_GT(Tick(100)["Pickup_Rapid Fire"], 20);
}

TEST_F(PowerupSpawning, TheTimerSpawnsOneWaitAfterTheStartAndStopsWhenTold) {
  Prefs::SetInt("Rank", 1);
  Prefs::SetInt("Card_Nuke!_Level", 1);
  auto count = [&] {
    int n = 0;
    for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kPickup))
      n += o->name == "Pickup_Nuke!";
    return n;
  };
  spawner->StartSpawner();
  // No pickup before the shortest wait, one by the longest.
  Step(static_cast<uint64_t>(spawner->minSpawnDelay * 60) - 2);
  EXPECT_EQ(count(), 0);
  // The two steps bracket the spawn window. With waits of 5 to 10 seconds, for example, the first
  // check falls at frame 298 and this one ends at frame 602, two frames outside each end.
  Step(static_cast<uint64_t>((spawner->maxSpawnDelay - spawner->minSpawnDelay) * 60) + 4);
  EXPECT_GE(count(), 1);
  GameObject* pickup = nullptr;
  for (GameObject* o : engine->scene().FindGameObjectsWithTag(tags::kPickup))
    if (o->name == "Pickup_Nuke!") pickup = o;
  ASSERT_NE(pickup, nullptr);
  EXPECT_GT(pickup->transform.Position().x, 0) << "enters from the right";
  float x = pickup->transform.Position().x;
  Step(30);
  EXPECT_LT(pickup->transform.Position().x, x) << "and drifts left";

  spawner->StopSpawner();
  int before = count();
  // Twice the longest wait gives a timer that was still running time to fire. The comparison
  // allows a lower count, since older pickups may leave in the meantime.
  Step(static_cast<uint64_t>(spawner->maxSpawnDelay * 60) * 2);
  EXPECT_LE(count(), before) << "no new pickup after the stop";
}

TEST_F(PowerupSpawning, IndicatorsCountDownAndCloseUpAndTheBannerNamesThePowerup) {
  manager->PowerupActivated(1, 7.2f);
  manager->PowerupActivated(6, 0);
  manager->PowerupActivated(2, 3);
  Step();
  ASSERT_EQ(manager->powerupIndicatorsList.size(), 3u);
  // The lambdas look the entry up by index on each call, so they stay usable after the list
  // shrinks: index 1 is card 6 first and card 2 after the removal.
  auto indicator = [&](size_t i) { return manager->powerupIndicatorsList[i].Get(); };
  auto label = [&](size_t i) { return indicator(i)->GetComponentInChildren<Text>(true)->text; };
  auto y = [&](size_t i) {
    return indicator(i)->GetComponent<RectTransform>()->anchoredPosition.y;
  };
  // The countdown rounds up: a little under 7.2 seconds remain after one frame, and the label
  // reads 8.
  EXPECT_EQ(label(0), "8s");
  EXPECT_EQ(label(1), "") << "no countdown";
  EXPECT_EQ(manager->powerupNameText.Get()->text, "HEAVY ROUNDS");
  EXPECT_FLOAT_EQ(y(1) - y(0), manager->offset);

  manager->PowerupDeactivated(6);  // from the middle
  Step();
  ASSERT_EQ(manager->powerupIndicatorsList.size(), 2u);
  EXPECT_EQ(indicator(1)->GetComponent<PowerupIndicator>()->ID, 2);
  EXPECT_FLOAT_EQ(y(1), manager->startPosition.y + manager->offset) << "closes up";

  // 240 frames are four seconds, past card 2's three. Running out clears hasDuration but does not
  // remove the indicator; that takes a PowerupDeactivated call.
  Step(60 * 4);  // card 2's three seconds are over: its label keeps "1s"
  EXPECT_EQ(label(1), "1s");
  EXPECT_FALSE(indicator(1)->GetComponent<PowerupIndicator>()->hasDuration);

  auto* stats = Script<RunStats>();
  EXPECT_EQ(stats->powerupsBegun["Rapid Fire"], 1);
  EXPECT_EQ(stats->powerupsBegun["Shield"], 1);
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

TEST_F(PowerupSpawning, CurrencyBoxesPayTheirRewardTheMomentTheShipTakesThem) {
  Script<MenuLogic>()->Button_Menu_TapToStart();
  ASSERT_TRUE(driver->RunUntil([&] { return Script<GameManager>()->bIsPlaying; }, 600));
  GameObject* ship = engine->scene().FindWithTag(tags::kPlayer);
  struct Box {
    Template* pickup;
    const char* wallet;
    int amount;
  };
  const Box boxes[] = {{&spawner->Cash, "Gems", 1},
                       {&spawner->SmallGoldBox, "Money", 100},
                       {&spawner->LargeGoldBox, "Money", 500}};
  for (const Box& box : boxes) {
    // The balance is read again for each box because two of them pay into the same wallet:
    // starting from 0, Money goes to 100 and then to 500 more, 600.
    int before = Prefs::GetInt(box.wallet);
    GameObject* pickup = engine->scene().Spawn(*box.pickup, ship->transform.Position(), 0);
    // The pickup is destroyed during the steps below, so its fate is read through a Ref and not
    // through the raw pointer.
    Ref<GameObject> ref(pickup);
    Step(3);
    EXPECT_EQ(Prefs::GetInt(box.wallet), before + box.amount) << box.wallet;
    EXPECT_FALSE(ref.Alive()) << "an instant pickup goes once collected";
  }
  EXPECT_EQ(Script<RunStats>()->pickupsCollected, 3);
}

}  // namespace
}  // namespace sv::testing

/*
 * Checks the three quick slots of a run: their stored names, their starting charges, and what a
 * press spends and sets off. Presses arrive by button click, by direct handler call or by key, and
 * all three routes end in the same amounts and hooks on the manager. The label and the button
 * state are refreshed by a frame step, so tests that write an amount step before reading them.
 * Several tests replace the spent hooks with counters, which separates the counting of charges
 * from the effect of the powerup.
 */
#include "game/powerups/powerups_manager.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/powerups/nuke_explosion.h"
#include "game/powerups/shield.h"
#include "game/run/flight_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// The quick-slot panel of the real "game" scene, in a run.
class QuickSlots : public ::testing::Test {
 protected:
  // Fatal assertions cannot be used in a constructor, so a manager that was not found stays null
  // here and is left for the tests to check.
  QuickSlots() {
    f.StartRun();
    manager = f.engine.scene().FindObjectOfType<PowerupsManager>();
  }
  FlightFixture f;
  PowerupsManager* manager = nullptr;
};

// Uses its own FlightFixture because QuickSlots starts a run on construction, and the names have
// to be overwritten in Prefs before the first step. The first pass relies on the scene the fixture
// already has; the second loads it again to show that leftover names do not survive.
TEST(QuickSlotNames, EveryStartWritesTheThreeSlotNamesOverEarlierOnes) {
  FlightFixture f;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "the first scene" : "the scene loaded again");
    Prefs::SetString(keys::kPowerup1, "Old");
    Prefs::SetString(keys::kPowerup3, "");
    if (load > 0) f.engine.LoadSceneNow(scenes::kGame);
    f.driver.Step();
    EXPECT_EQ(Prefs::GetString(keys::kPowerup1), "ScreenKill");
    EXPECT_EQ(Prefs::GetString(keys::kPowerup2), "Shield");
    EXPECT_EQ(Prefs::GetString(keys::kPowerup3), "EnemyBulletsKillEnemies");
  }
}

TEST_F(QuickSlots, EachSlotStartsTheRunWithTheChargesOfTheTuning) {
  ASSERT_NE(manager, nullptr);
  const PowerupsManagerTuning& t = f.Content().tuning.powerupsManager;
  EXPECT_EQ(manager->powerup1Amount, t.powerup1Amount);
  EXPECT_EQ(manager->powerup2Amount, t.powerup2Amount);
  EXPECT_EQ(manager->powerup3Amount, t.powerup3Amount);
  EXPECT_EQ(manager->powerup1Count->text, std::to_string(t.powerup1Amount));
}

// A press through the slot's real button: the label, whether it takes the press, the count
// after it and whether the slot's hook ran.
TEST_F(QuickSlots, APressSpendsOneChargeWhileAnyIsLeft) {
  struct Case {
    int slot;
    int32_t amount;
    bool enabled;
    int32_t after;
    int hookCalls;
  };
  // Reading the first row: slot 1 holds 2 charges, its button is enabled, one press leaves 1 and
  // the hook runs once.
  const Case cases[] = {
      {1, 2, true, 1, 1},    {2, 1, true, 0, 1},
      {3, 1, true, 0, 1},    {1, 0, true, 0, 0},  // pressable at 0 charges, and the press keeps 0
      {2, -1, false, -1, 0},                      // only a negative count disables
      {3, -3, false, -3, 0},
  };
  struct Slot {
    // Amount and hook are references into the manager, so writing through a Slot changes the live
    // slot and not a copy.
    int32_t& amount;
    Button* button;
    Text* count;
    std::function<void()>& hook;
    std::function<void()> handler;
  };
  Slot slots[] = {
      {manager->powerup1Amount, manager->buttonPowerup1.Get(), manager->powerup1Count.Get(),
       manager->powerup1Spent, [this] { manager->Button_Powerup1(); }},
      {manager->powerup2Amount, manager->buttonPowerup2.Get(), manager->powerup2Count.Get(),
       manager->powerup2Spent, [this] { manager->Button_Powerup2(); }},
      {manager->powerup3Amount, manager->buttonPowerup3.Get(), manager->powerup3Count.Get(),
       manager->powerup3Spent, [this] { manager->Button_Powerup3(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " with " << c.amount);
    Slot& slot = slots[c.slot - 1];
    int calls = 0;
    slot.hook = [&calls] { ++calls; };
    slot.amount = c.amount;
    // The amount is a plain integer, so writing it updates nothing else; the label and the button
    // follow on this frame.
    f.driver.Step();
    EXPECT_EQ(slot.count->text, std::to_string(c.amount));
    EXPECT_EQ(slot.button->interactable, c.enabled);
    slot.button->Click();
    f.driver.Step();
    EXPECT_EQ(slot.amount, c.after);
    EXPECT_EQ(slot.count->text, std::to_string(c.after));
    EXPECT_EQ(calls, c.hookCalls);
    // The handler called directly keeps to the same rule, enabled or not.
    slot.amount = c.amount;
    slot.handler();
    // No frame runs between resetting the amount and this call, so the handler has to judge by the
    // amount itself. From 2 charges it again leaves 1 and the hook total goes from 1 to 2; from 0
    // or below both stay put.
    EXPECT_EQ(slot.amount, c.amount > 0 ? c.amount - 1 : c.amount);
    EXPECT_EQ(calls, 2 * c.hookCalls);
    slot.hook = nullptr;  // it counts into this pass's local
  }
}

TEST_F(QuickSlots, ASlotWithoutAHookOnlyCountsDown) {
  // Calling an empty std::function throws, so a press has to test for a hook before running it.
  // Both slots must still lose their charge.
  manager->powerup1Spent = nullptr;
  manager->powerup2Spent = nullptr;
  manager->powerup1Amount = manager->powerup2Amount = 2;
  manager->buttonPowerup1->Click();
  manager->buttonPowerup2->Click();
  f.driver.Step();
  EXPECT_EQ(manager->powerup1Amount, 1);
  EXPECT_EQ(manager->powerup2Amount, 1);
  EXPECT_EQ(manager->powerup1Count->text, "1");
}

TEST_F(QuickSlots, TheFirstSlotSetsOffANukeAndTheSecondPutsAOneHitShieldOnTheShip) {
  GameObject* ship = f.engine.scene().FindWithTag(tags::kPlayer);
  // With no blast in the scene beforehand, the one found later must come from the press.
  ASSERT_EQ(f.engine.scene().FindObjectOfType<NukeExplosion>(), nullptr);
  manager->buttonPowerup1->Click();
  f.driver.Step();
  auto* blast = f.engine.scene().FindObjectOfType<NukeExplosion>();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->gameObject().transform.Parent(), ship) << "rides on the ship";

  manager->buttonPowerup2->Click();
  f.driver.Step();
  auto* shield = f.engine.scene().FindObjectOfType<Shield>();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->lives, 1);
}

TEST_F(QuickSlots, TheKeysOneToThreeSpendTheSlotsButNotInAFrozenGame) {
  ASSERT_NE(manager, nullptr);
  manager->powerup1Amount = manager->powerup2Amount = manager->powerup3Amount = 2;
  int spent[3] = {0, 0, 0};
  manager->powerup1Spent = [&] { ++spent[0]; };
  manager->powerup2Spent = [&] { ++spent[1]; };
  manager->powerup3Spent = [&] { ++spent[2]; };
  // The key is held for one frame and then released, so pressing the same key twice in a row
  // counts as two presses.
  auto Press = [&](Key key) {
    f.engine.input.PressKey(key);
    f.driver.Step();
    f.engine.input.ReleaseKey(key);
  };
  Press(Key::Slot1);
  Press(Key::Slot3);
  Press(Key::Slot3);
  EXPECT_EQ(spent[0], 1);
  EXPECT_EQ(spent[1], 0);
  EXPECT_EQ(spent[2], 2);
  EXPECT_EQ(manager->powerup3Amount, 0);

  f.engine.time.timeScale = 0;  // the pause screen, the revive offer, a dialogue
  Press(Key::Slot2);
  EXPECT_EQ(spent[1], 0);
  f.engine.time.timeScale = 1;
  Press(Key::Slot2);
  // One and not two: the press made while time stood still is dropped, not kept until the game
  // resumes.
  EXPECT_EQ(spent[1], 1);
}

}  // namespace
}  // namespace sv::testing

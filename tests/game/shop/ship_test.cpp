/*
 * Checks ship ownership and purchases against the stored profile, and the step that turns a ship's
 * bonus list into multipliers. The ship tests write balances and the owned flag through Prefs,
 * call the ship, then read the same keys back. The bonus tests need no profile: they fill a plain
 * multipliers struct and look at its fields.
 */
#include "game/shop/ship.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "game/shop/ship_bonuses.h"
#include "game/temp_profile.h"

namespace sv {
namespace {

class ShipTest : public ::testing::Test {
 protected:
  // The id picks the stored key, so 3 reads and writes "Ship3Bought". The two prices differ, so a
  // charge at the other currency's price would show in the balance.
  ShipTest() {
    ship.id = 3;
    ship.cost_Coins = 500;
    ship.cost_Gems = 20;
  }
  testing::TempProfile profile;
  Ship ship;
};

TEST_F(ShipTest, OwnershipIsTheStoredFlagAboveZero) {
  EXPECT_FALSE(ship.IsBought());
  Prefs::SetInt("Ship3Bought", 1);
  EXPECT_TRUE(ship.IsBought());
  Prefs::SetInt("Ship3Bought", 0);
  EXPECT_FALSE(ship.IsBought());
  // A negative flag also means not owned, which a test for nonzero would get wrong.
  Prefs::SetInt("Ship3Bought", -1);
  EXPECT_FALSE(ship.IsBought());
}

TEST_F(ShipTest, CanBuyAtExactBalanceButNotOneShortNorWhenOwned) {
  Prefs::SetInt("Money", 499);
  Prefs::SetInt("Gems", 19);
  EXPECT_FALSE(ship.CanBuy_WithCoins());
  EXPECT_FALSE(ship.CanBuy_WithGems());
  Prefs::SetInt("Money", 500);
  Prefs::SetInt("Gems", 20);
  EXPECT_TRUE(ship.CanBuy_WithCoins());
  EXPECT_TRUE(ship.CanBuy_WithGems());
  // Both balances now far exceed the prices, so only ownership can be what refuses.
  Prefs::SetInt("Ship3Bought", 1);
  Prefs::SetInt("Money", 1000000);
  Prefs::SetInt("Gems", 1000000);
  EXPECT_FALSE(ship.CanBuy_WithCoins());
  EXPECT_FALSE(ship.CanBuy_WithGems());
}

TEST_F(ShipTest, BuyChargesTheOneCurrencyAndMarksOwned) {
  Prefs::SetInt("Money", 700);
  Prefs::SetInt("Gems", 25);
  ship.Buy_WithCoins();
  EXPECT_EQ(Prefs::GetInt("Money", 0), 200);
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 25);
  EXPECT_EQ(Prefs::GetInt("Ship3Bought", 0), 1);
  // Owned now: a second purchase, in either currency, charges nothing.
  ship.Buy_WithCoins();
  ship.Buy_WithGems();
  EXPECT_EQ(Prefs::GetInt("Money", 0), 200);
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 25);

  // Reset stores 0 rather than removing the key: a missing key would read back as the default, -1.
  // The ship can then be bought again, and 25 - 20 leaves 5 gems.
  ship.Reset();
  EXPECT_EQ(Prefs::GetInt("Ship3Bought", -1), 0);
  ship.Buy_WithGems();
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 5);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 200);
  EXPECT_TRUE(ship.IsBought());
}

TEST_F(ShipTest, PurchaseTheBalanceDoesNotCoverChangesNothing) {
  Prefs::SetInt("Money", 100);
  ship.Buy_WithCoins();
  ship.Buy_WithGems();  // no gems at all on a fresh profile
  EXPECT_EQ(Prefs::GetInt("Money", 0), 100);
  // HasKey tells a key that was never written from one written as 0.
  EXPECT_FALSE(Prefs::HasKey("Gems"));
  EXPECT_FALSE(Prefs::HasKey("Ship3Bought"));
}

TEST_F(ShipTest, CopiesShareOwnershipThroughTheProfile) {
  Ship copy = ship;
  Prefs::SetInt("Money", 500);
  ship.Buy_WithCoins();
  EXPECT_TRUE(copy.IsBought());
}

TEST(ApplyShipBonuses, LaterEntryOfATypeWinsAndUnlistedStayAtOne) {
  ShipBonusMultipliers m;
  ApplyShipBonuses({{ShipBonusTypes::DAMAGE_MULTIPLIER, 1.2f},
                    {ShipBonusTypes::COIN_MULTIPLIER, 2.0f},
                    {ShipBonusTypes::DAMAGE_MULTIPLIER, 1.5f}},
                   m);
  EXPECT_FLOAT_EQ(m.damage, 1.5f);
  EXPECT_FLOAT_EQ(m.coin, 2.0f);
  EXPECT_FLOAT_EQ(m.firerate, 1.0f);
  EXPECT_FLOAT_EQ(m.exp, 1.0f);
}

TEST(ApplyShipBonuses, SetsRatherThanMultiplies) {
  ShipBonusMultipliers m;
  // Starting away from 1 exposes multiplying, which would give 3 * 1.25 = 3.75, and shows that an
  // unlisted type keeps its value instead of going back to 1.
  m.firerate = 3;
  m.exp = 4;
  ApplyShipBonuses({{ShipBonusTypes::FIRERATE_MULTIPLIER, 1.25f}}, m);
  EXPECT_FLOAT_EQ(m.firerate, 1.25f);
  EXPECT_FLOAT_EQ(m.exp, 4.0f);
  ApplyShipBonuses({}, m);
  EXPECT_FLOAT_EQ(m.firerate, 1.25f);
}

}  // namespace
}  // namespace sv

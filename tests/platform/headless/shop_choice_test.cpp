/*
 * Checks what the shop would buy next for a given wallet, rank and set of purchases. Next is
 * handed only the catalogue, so each case first writes the player's side into a temporary profile
 * and then compares the kind, the id and the currency chosen. The first test covers prices and
 * locks, the second the rules that apply once a card is held.
 */
#include "platform/headless/shop_choice.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "game/content/card.h"
#include "game/names/profile_keys.h"
#include "game/shop/ship.h"
#include "tests/game/temp_profile.h"

namespace sv {
namespace {

namespace keys = profile_keys;

Ship MakeShip(int id, int coins, int gems) {
  Ship s;
  s.id = id;
  s.cost_Coins = coins;
  s.cost_Gems = gems;
  return s;
}

// The costs hold one entry for each level, so their number is also the card's top level: B, with a
// single cost, has nothing left to buy at level 1.
Card MakeCard(int id, const char* name, int unlockRank, std::vector<CardCost> costs) {
  Card c;
  c.id = id;
  c.name = name;
  c.unlockLevel = unlockRank;
  c.levelCosts = std::move(costs);
  return c;
}

TEST(ShopChoice, BuysTheNextShipFirstAndOtherwiseTheCheapestCardLevelTheCoinsCover) {
  // The free starting ship, then two ships; three cards, one locked until rank 5.
  const std::vector<Ship> ships{MakeShip(0, 0, 0), MakeShip(1, 1000, 30), MakeShip(2, 3000, 60)};
  const std::vector<Card> cards{MakeCard(0, "A", 1, {{400, 8}, {900, 15}}),
                                MakeCard(1, "B", 1, {{250, 5}}), MakeCard(2, "C", 5, {{100, 2}})};
  using Kind = ShopChoice::Kind;
  // An empty want is a default ShopChoice, which stands for buying nothing; its id and withGems
  // are compared as well.
  struct Case {
    const char* what;
    int money, gems, rank;
    std::vector<int> ownedShips;
    int levelOfB;
    ShopChoice want;
  };
  // With 500 coins A costs 400, B 250 and C 100, but C needs rank 5, so B is chosen. With 2999
  // coins and 59 gems the second ship, at 3000 or 60, is one short either way, and B is taken
  // again.
  const Case cases[] = {
      {"nothing affordable", 200, 0, 1, {}, 0, {}},
      {"the cheapest unlocked card", 500, 0, 1, {}, 0, {Kind::Card, 1, false}},
      {"a locked card is never chosen", 150, 0, 1, {}, 0, {}},
      {"once unlocked it is the cheapest", 150, 0, 5, {}, 0, {Kind::Card, 2, false}},
      {"a card at its top level is skipped", 500, 0, 1, {}, 1, {Kind::Card, 0, false}},
      {"the next ship when the coins cover it exactly", 1000, 0, 1, {}, 0, {Kind::Ship, 1, false}},
      {"the next ship with gems", 500, 30, 1, {}, 0, {Kind::Ship, 1, true}},
      {"ships go in catalogue order", 2999, 59, 1, {1}, 0, {Kind::Card, 1, false}},
      {"the last ship owned: cards again", 5000, 100, 1, {1, 2}, 0, {Kind::Card, 1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new profile for each pass: a case only marks ships as bought and never clears them, so a
    // shared one would carry purchases into the next case.
    testing::TempProfile profile;
    const IntWrite wallet[] = {
        {keys::kMoney, c.money}, {keys::kGems, c.gems}, {keys::kRank, c.rank}};
    ASSERT_TRUE(Prefs::SetInts(wallet));
    for (int id : c.ownedShips) Prefs::SetInt(keys::ShipBoughtKey(id), 1);
    cards[1].SetLevel(c.levelOfB);
    ShopChoice got = ShopChoice::Next(ships, cards);
    EXPECT_EQ(got.kind, c.want.kind);
    EXPECT_EQ(got.id, c.want.id);
    EXPECT_EQ(got.withGems, c.want.withGems);
  }
}

// Past the first card: coins close to the next ship wait for it, and the cards already bought
// go up before a new one is taken.
TEST(ShopChoice, SavesForAShipWhenCloseAndUpgradesTheCardsItHas) {
  // This ship has a gem price of 0 and the wallets hold 0 gems. The cases that expect a card or
  // nothing therefore also show that a zero price does not mean the ship is free for gems.
  const std::vector<Ship> ships{MakeShip(0, 0, 0), MakeShip(1, 2000, 0)};
  const std::vector<Card> cards{MakeCard(0, "A", 1, {{100, 2}, {600, 9}, {900, 15}}),
                                MakeCard(1, "B", 1, {{300, 5}})};
  using Kind = ShopChoice::Kind;
  struct Case {
    const char* what;
    int money, levelOfA;
    ShopChoice want;
  };
  // At 700 coins A's second level costs 600 and is taken although B costs only 300. At 500 that
  // level is out of reach, so B is bought. At 1200 both are covered, yet the coins are kept for
  // the ship at 2000.
  const Case cases[] = {
      {"the first card, however close the ship", 1500, 0, {Kind::Card, 0, false}},
      {"far from the ship: the card it has goes up", 700, 1, {Kind::Card, 0, false}},
      {"a new card only when the one it has cannot go up", 500, 1, {Kind::Card, 1, false}},
      {"close to the ship: nothing", 1200, 1, {}},
      {"the ship itself", 2000, 1, {Kind::Ship, 1, false}},
      {"the card it has at its top: a new one", 400, 3, {Kind::Card, 1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempProfile profile;
    const IntWrite wallet[] = {{keys::kMoney, c.money}, {keys::kGems, 0}, {keys::kRank, 1}};
    ASSERT_TRUE(Prefs::SetInts(wallet));
    cards[0].SetLevel(c.levelOfA);
    ShopChoice got = ShopChoice::Next(ships, cards);
    EXPECT_EQ(got.kind, c.want.kind);
    EXPECT_EQ(got.id, c.want.id);
    EXPECT_EQ(got.withGems, c.want.withGems);
  }
}

}  // namespace
}  // namespace sv

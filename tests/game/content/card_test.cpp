/*
 * Checks how a card's level, price and stats work, and the list that holds the cards. A card
 * object carries fixed data, while its level is kept in Prefs under a key built from its name,
 * next to the rank, coins and gems. So the level tests set up Prefs, call a card or the list, and
 * read Prefs back. The level table runs each row twice from the same start, once paying with coins
 * and once with gems.
 */
#include "game/content/card.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/powerups/powerup_list.h"
#include "game/temp_profile.h"

namespace sv {
namespace {

// A three-level card unlocked at rank 2: 100/5, 200/10, 400/20.
Card ThreeLevelCard() {
  Card card;
  card.id = 1;
  card.name = "Rapid Fire";
  card.unlockLevel = 2;
  // The entry at the current level is the price of the next one: level 0 pays {100, 5}, level 2
  // pays {400, 20}, and at level 3 there is no entry left.
  card.levelCosts = {{100, 5}, {200, 10}, {400, 20}};
  card.stats = {{"Fire-rate", CardStatType::MULTIPLIER, {1.5f, 2.0f, 2.5f}}};
  card.levelDurations = {8, 10, 12};
  return card;
}

// One row of the level model: the profile before a step, what the card reports, and the
// profile after a coin step and (separately) a gem step.
struct LevelCase {
  // On a refused step the after values equal the starting ones, with an absent level read back as
  // 0.
  const char* name;
  int rank;
  int storedLevel;  // -1: key absent
  int money;
  int gems;
  int coinCost, gemCost;
  bool canCoins, canGems;
  bool bought, maxRanked;
  int moneyAfterCoinStep, levelAfterCoinStep;
  int gemsAfterGemStep, levelAfterGemStep;
};

// The rows sit on the edges: 200 coins against a price of 200 leave 0, while 199 buy nothing. The
// last row shows that rank gates the step but not the price, as the locked card at level 1 still
// reports 200.
const LevelCase kLevelCases[] = {
    // name, rank, level, money, gems, costs, can, bought/max, after coins, after gems
    {"FreshProfileLockedCard", 0, -1, 1000, 100, 100, 5, false, false, false, false, 1000, 0, 100,
     0},
    {"BuyingAtLevelZeroChargesEntryZero", 2, -1, 1000, 100, 100, 5, true, true, false, false, 900,
     1, 95, 1},
    {"ExactWalletAllowsTheStepAndLeavesZero", 2, 1, 200, 10, 200, 10, true, true, true, false, 0, 2,
     0, 2},
    {"OneShortDoesNothing", 2, 1, 199, 9, 200, 10, false, false, true, false, 199, 1, 9, 1},
    {"LastStepChargesTheLastEntry", 5, 2, 400, 20, 400, 20, true, true, true, false, 0, 3, 0, 3},
    {"MaxRankedCostsNothingAndNeverSteps", 5, 3, 5000, 500, 0, 0, false, false, true, true, 5000, 3,
     500, 3},
    {"LockedCardWithAStoredLevelIsNotBoughtNorLevelled", 1, 1, 5000, 500, 200, 10, false, false,
     false, false, 5000, 1, 500, 1},
};

class CardLevelModel : public ::testing::TestWithParam<LevelCase> {
 protected:
  void Prepare(const LevelCase& c) {
    Prefs::SetInt("Rank", c.rank);
    Prefs::SetInt("Money", c.money);
    Prefs::SetInt("Gems", c.gems);
    if (c.storedLevel >= 0) Prefs::SetInt("Card_Rapid Fire_Level", c.storedLevel);
  }
  // Rows with a level of -1 count on starting without a stored level, since Prepare does not
  // remove one.
  testing::TempProfile profile;
};

TEST_P(CardLevelModel, ReportsAndStepsAsTheWalletAndRankAllow) {
  const LevelCase& c = GetParam();
  Card card = ThreeLevelCard();
  Prepare(c);
  EXPECT_EQ(card.GetLevelUpCost_Coins(), c.coinCost);
  EXPECT_EQ(card.GetLevelUpCost_Gems(), c.gemCost);
  EXPECT_EQ(card.CanLevelUp_WithCoins(), c.canCoins);
  EXPECT_EQ(card.CanLevelUp_WithGems(), c.canGems);
  EXPECT_EQ(card.IsBought(), c.bought);
  EXPECT_EQ(card.IsMaxRanked(), c.maxRanked);

  card.LevelUp_WithCoins();
  EXPECT_EQ(Prefs::GetInt("Money"), c.moneyAfterCoinStep);
  EXPECT_EQ(Prefs::GetInt("Gems"), c.gems) << "a coin step never touches gems";
  EXPECT_EQ(card.GetLevel(), c.levelAfterCoinStep);

  Prepare(c);
  // The coin step may have stored level 1, and Prepare would keep it, so the key is deleted to
  // bring back the start of the row.
  if (c.storedLevel < 0) Prefs::DeleteKey("Card_Rapid Fire_Level");
  card.LevelUp_WithGems();
  EXPECT_EQ(Prefs::GetInt("Gems"), c.gemsAfterGemStep);
  EXPECT_EQ(Prefs::GetInt("Money"), c.money) << "a gem step never touches coins";
  EXPECT_EQ(card.GetLevel(), c.levelAfterGemStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardLevelModel, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardLevels, EmptyCostListIsMaxRankedAtLevelZeroAndNeverBought) {
  testing::TempProfile profile;
  Prefs::SetInt("Money", 1000);
  Card card;
  card.name = "Nothing";
  // With no price entries, level 0 is already the end of the list: the card is at its maximum and
  // yet not bought.
  EXPECT_TRUE(card.IsMaxRanked());
  EXPECT_FALSE(card.CanLevelUp_WithCoins());
  card.LevelUp_WithCoins();
  EXPECT_EQ(card.GetLevel(), 0);
  EXPECT_FALSE(card.IsBought());
  EXPECT_EQ(Prefs::GetInt("Money"), 1000);
}

TEST(CardLevels, ANameWithPunctuationKeysTheLevelVerbatim) {
  testing::TempProfile profile;
  Card card;
  card.name = "Nuke!";
  card.SetLevel(1);
  EXPECT_EQ(Prefs::GetInt("Card_Nuke!_Level"), 1);
  card.Reset();
  // The default of -1 tells a stored 0 from a missing key, so this shows that Reset writes 0 and
  // does not delete.
  EXPECT_EQ(Prefs::GetInt("Card_Nuke!_Level", -1), 0);
}

TEST(CardStats, FindStatKeepsTheLaterDuplicateAndMissesAsEmpty) {
  Card card = ThreeLevelCard();
  card.stats.push_back({"Fire-rate", CardStatType::VALUE, {3, 4, 5}});
  CardStat found = card.FindStat("Fire-rate");
  EXPECT_EQ(found.type, CardStatType::VALUE);
  // Levels count from 1: level 2 reads the second value, 4, of the later entry.
  EXPECT_FLOAT_EQ(card.StatAt("Fire-rate", 2), 4);
  CardStat missing = card.FindStat("fire-rate");  // names compare case-sensitively
  EXPECT_TRUE(missing.name.empty());
  EXPECT_EQ(missing.type, CardStatType::MULTIPLIER);
  EXPECT_TRUE(missing.levelStats.empty());
  EXPECT_FLOAT_EQ(card.StatAt("Damage", 1), 0);
  EXPECT_FLOAT_EQ(card.DurationAt(3), 12);
  // Level 0 and a level past the three entries both give 0.
  EXPECT_FLOAT_EQ(card.DurationAt(0), 0);
  EXPECT_FLOAT_EQ(card.DurationAt(4), 0);
}

// Indexes here count from 0, unlike the levels of StatAt. Each stat holds one value, so 1 and -1
// are both outside it and give an empty text, as does a type that is neither of the two.
TEST(CardStats, GetStatTexts) {
  struct Row {
    CardStatType type;
    float value;
    int index;
    const char* text;
  };
  const Row rows[] = {
      {CardStatType::MULTIPLIER, 2, 0, "x2"},
      {CardStatType::VALUE, 2, 0, "2"},
      {CardStatType::MULTIPLIER, 1.5f, 0, "x1.5"},
      {CardStatType::VALUE, 0.25f, 0, "0.25"},
      {CardStatType::VALUE, 3, 1, ""},
      {CardStatType::MULTIPLIER, 3, -1, ""},
      {static_cast<CardStatType>(7), 3, 0, ""},
  };
  for (const Row& r : rows) {
    CardStat stat{"Damage", r.type, {r.value}};
    EXPECT_EQ(stat.GetStat(r.index), r.text) << r.value << " at " << r.index;
  }
}

TEST(PowerupListTest, ListsUnlockedAndBoughtInCatalogueOrderAndResetsEveryCard) {
  testing::TempProfile profile;
  Engine engine;
  auto* list = engine.scene().Create("PowerupList")->AddComponent<PowerupList>();
  for (int i = 0; i < 4; ++i) {
    Card card = ThreeLevelCard();
    card.id = i;
    card.name = "Card" + std::to_string(i);
    card.unlockLevel = i;  // rank 2 unlocks cards 0, 1 and 2
    list->cards.push_back(card);
  }
  Prefs::SetInt("Rank", 2);
  Prefs::SetInt("Card1_Level", 9);  // not a card key: ignored
  Prefs::SetInt("Card_Card0_Level", 1);
  Prefs::SetInt("Card_Card2_Level", 2);
  Prefs::SetInt("Card_Card3_Level", 1);  // locked: not bought

  std::vector<Card> unlocked = list->GetUnlockedPowerups();
  ASSERT_EQ(unlocked.size(), 3u);
  EXPECT_EQ(unlocked[2].id, 2);
  // Card 1 is unlocked but has no level, and card 3 has a level but is locked, so neither counts.
  std::vector<Card> bought = list->GetBoughtPowerups();
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_EQ(bought[0].id, 0);
  EXPECT_EQ(bought[1].id, 2);
  EXPECT_EQ(list->GetPowerup(3).name, "Card3");
  EXPECT_TRUE(list->GetPowerup(10).name.empty());

  // Card 0 would cost 200, card 2 would cost 400 and card 3 is locked, so card 1 decides both
  // answers.
  Prefs::SetInt("Money", 100);
  EXPECT_TRUE(list->AnyCardLevelsUpWithCoins());  // card 1 at level 0 costs 100
  Prefs::SetInt("Money", 99);
  EXPECT_FALSE(list->AnyCardLevelsUpWithCoins());

  list->ResetPowerups();
  for (int i = 0; i < 4; ++i) {
    // Card 1 had no level key until now, so its 0 shows that the reset also writes one for a card
    // that was not bought.
    EXPECT_EQ(Prefs::GetInt("Card_Card" + std::to_string(i) + "_Level", -1), 0) << i;
  }
}

}  // namespace
}  // namespace sv

#include "game/storefront/powerup_selected_popup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/services/game_services.h"
#include "game/services/gp_resources.h"
#include "game/storefront/powerup_level_indicator.h"
#include "tests/game/run/game_services_fixture.h"
#include "tests/game/storefront/powerup_shop_fixture.h"

namespace sv::testing {
namespace {

constexpr int kNuke = 0;       // one level, no stats
constexpr int kRapidFire = 1;  // five levels, a duration and a stat
constexpr const char* kCoins = "PayCoinsButton";
constexpr const char* kGems = "PayGemsButton";

class PowerupPopup : public PowerupShopFixture {
 protected:
  const Card& CardAt(int id) const { return content->cards[static_cast<size_t>(id)]; }
  int LevelOf(int id) const { return CardAt(id).GetLevel(); }
};

struct Currency {
  const char* button;
  const char* wallet;
  int CardCost::*price;
};

class PowerupPurchase : public PowerupPopup, public ::testing::WithParamInterface<Currency> {};

// Every level of a card, bought with one currency from a wallet that holds exactly the sum:
// the first buy is announced as new, every later one as an upgrade, and the top level leaves
// an empty wallet and both sides reading "MAX RANK".
TEST_P(PowerupPurchase, BuysEveryLevelUpToTheTopAndEmptiesAnExactWallet) {
  const Currency& currency = GetParam();
  Prefs::SetInt("Rank", 30);
  int total = 0;
  for (const CardCost& step : CardAt(kRapidFire).levelCosts) total += step.*currency.price;
  Prefs::SetInt(currency.wallet, total);
  OpenShop();
  TapSlot(kRapidFire);
  ASSERT_TRUE(popup->popup->isOpen);
  EXPECT_EQ(popup->titleText->text, "Rapid Fire");
  EXPECT_EQ(popup->levelText->text, "Level 0");

  const int top = CardAt(kRapidFire).MaxLevel();
  for (int level = 1; level <= top; ++level) {
    ASSERT_TRUE(Interactable(currency.button)) << "level " << level;
    Tap(currency.button);
    EXPECT_EQ(LevelOf(kRapidFire), level);
    EXPECT_EQ(popup->levelText->text, "Level " + std::to_string(level));
    EXPECT_EQ(announcement->LastTitle(), level == 1 ? "NEW\nPOWERUP!" : "POWERUP\nUPGRADED!");
  }
  EXPECT_EQ(Prefs::GetInt(currency.wallet, -1), 0);
  EXPECT_EQ(Shown(kCoins, "NoBuyText"), "MAX RANK");
  EXPECT_EQ(Shown(kGems, "NoBuyText"), "MAX RANK");
  EXPECT_EQ(Shown(kCoins, "CostText"), "");
  EXPECT_EQ(Shown(kGems, "CostText"), "");
  EXPECT_FALSE(Interactable(kCoins));
  EXPECT_FALSE(Interactable(kGems));

  // The slot shows the full bar for the card's levels at once.
  Step();
  EXPECT_TRUE(SlotPart(kRapidFire, "LevelBar")->ActiveInHierarchy());
  EXPECT_EQ(SlotPart(kRapidFire, "LevelBar")->GetComponent<PowerupLevelIndicator>()->currentLevel,
            top);
}

// One short of the price: the button is off, and a purchase asked for anyway changes nothing.
TEST_P(PowerupPurchase, AWalletOneShortBuysNothing) {
  const Currency& currency = GetParam();
  Prefs::SetInt("Rank", 30);
  const int price = CardAt(kRapidFire).levelCosts[0].*currency.price;
  Prefs::SetInt(currency.wallet, price - 1);
  OpenShop();
  TapSlot(kRapidFire);
  EXPECT_EQ(Shown(currency.button, "CostText"),
            std::to_string(price) +
                (currency.wallet == std::string("Money") ? "<sprite=0>" : "<sprite=1>"));
  EXPECT_FALSE(Interactable(currency.button));
  Tap(currency.button);
  popup->LevelUpPowerup(currency.wallet != std::string("Money"));
  EXPECT_EQ(LevelOf(kRapidFire), 0);
  EXPECT_EQ(Prefs::GetInt(currency.wallet, -1), price - 1);
  EXPECT_EQ(announcement->LastTitle(), "");
}

INSTANTIATE_TEST_SUITE_P(BothCurrencies, PowerupPurchase,
                         ::testing::Values(Currency{kCoins, "Money", &CardCost::coinCost},
                                           Currency{kGems, "Gems", &CardCost::gemCost}));

// Below the card's rank the coin side names the rank it needs, the gem side is blank, and
// neither buys, whatever the wallet holds.
TEST_F(PowerupPopup, ALockedCardNamesTheRankItNeedsAndCannotBeBought) {
  Prefs::SetInt("Rank", CardAt(kRapidFire).unlockLevel - 1);
  Prefs::SetInt("Money", 100000);
  Prefs::SetInt("Gems", 100000);
  OpenShop();
  TapSlot(kRapidFire);
  EXPECT_EQ(Shown(kCoins, "NoBuyText"),
            "REQUIRES RANK " + std::to_string(CardAt(kRapidFire).unlockLevel));
  EXPECT_EQ(Shown(kCoins, "CostText"), "");
  EXPECT_EQ(Shown(kGems, "NoBuyText"), "");
  EXPECT_EQ(Shown(kGems, "CostText"), "");
  EXPECT_FALSE(Interactable(kCoins));
  EXPECT_FALSE(Interactable(kGems));
  popup->LevelUpPowerup(false);
  popup->LevelUpPowerup(true);
  EXPECT_EQ(LevelOf(kRapidFire), 0);
  EXPECT_EQ(Prefs::GetInt("Money"), 100000);
}

// A card without stats or durations shows its description on the panel without stats.
TEST_F(PowerupPopup, ACardWithoutStatsShowsTheDescriptionAlone) {
  Prefs::SetInt("Rank", 30);
  OpenShop();
  TapSlot(kNuke);
  EXPECT_FALSE(popup->statsDescriptionGO->ActiveInHierarchy());
  EXPECT_TRUE(popup->noStatsDescriptionGO->ActiveInHierarchy());
  EXPECT_EQ(popup->descriptionText_NoStats->text, CardAt(kNuke).description);
  EXPECT_EQ(popup->statsText->text, "");

  TapSlot(kRapidFire);
  EXPECT_TRUE(popup->statsDescriptionGO->ActiveInHierarchy());
  EXPECT_FALSE(popup->noStatsDescriptionGO->ActiveInHierarchy());
  EXPECT_EQ(popup->descriptionText_WithStats->text, CardAt(kRapidFire).description);
  EXPECT_EQ(popup->statsText->text, PowerupSelectedPopup::StatsText(CardAt(kRapidFire)));
}

// The close button and a tap beside the dialog both send it away; it slides back in for the
// next card.
TEST_F(PowerupPopup, ClosesFromItsButtonAndFromTheVeil) {
  Prefs::SetInt("Rank", 30);
  OpenShop();
  EXPECT_FALSE(FindAny("PowerupSelectCanvas")->ActiveInHierarchy());
  for (const char* closer : {"CloseButton", "BackgroundOverlay"}) {
    TapSlot(kRapidFire);
    ASSERT_TRUE(popup->popup->isOpen) << closer;
    EXPECT_TRUE(FindAny("PopupPanel")->ActiveInHierarchy());
    Tap(closer);
    Step(40);
    EXPECT_FALSE(popup->popup->isOpen) << closer;
    EXPECT_FALSE(FindAny("PopupPanel")->ActiveInHierarchy()) << closer;
  }
}

struct StatsCase {
  const char* what;
  std::vector<int> durations;
  std::vector<CardStat> stats;
  int level;
  const char* expected;
};

class StatsTextTable : public PowerupPopup, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(StatsTextTable, SetsTheCurrentValuesBesideTheNextLevelsInGreen) {
  Card card;
  card.name = "Test Card";
  card.levelCosts.resize(3);
  card.levelDurations = GetParam().durations;
  card.stats = GetParam().stats;
  card.SetLevel(GetParam().level);
  EXPECT_EQ(PowerupSelectedPopup::StatsText(card), GetParam().expected);
}

const CardStat kDamage{"Damage", CardStatType::MULTIPLIER, {1.5f, 2, 2}};
const CardStat kShips{"Ships", CardStatType::VALUE, {2, 2, 3}};
const CardStat kNoValues{"Lives", CardStatType::VALUE, {}};

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsTextTable,
    ::testing::Values(
        StatsCase{"unbought",
                  {10, 15, 15},
                  {kDamage},
                  0,
                  "Duration: 0s<sprite=0><color=#00D92C>10s</color>\n"
                  "Damage: x1<sprite=0><color=#00D92C>x1.5</color>"},
        StatsCase{"bought, next differs",
                  {10, 15, 15},
                  {kDamage},
                  1,
                  "Duration: 10s<sprite=0><color=#00D92C>15s</color>\n"
                  "Damage: x1.5<sprite=0><color=#00D92C>x2</color>"},
        StatsCase{"bought, next equal",
                  {10, 15, 15},
                  {kDamage, kShips},
                  2,
                  "Duration: 15s\nDamage: x2\nShips: 2<sprite=0><color=#00D92C>3</color>"},
        StatsCase{"top level", {10, 15, 20}, {kDamage}, 3, "Duration: 20s\nDamage: x2"},
        StatsCase{"unbought counts, no duration",
                  {},
                  {kShips, kDamage},
                  0,
                  "Ships: 0<sprite=0><color=#00D92C>2</color>\n"
                  "Damage: x1<sprite=0><color=#00D92C>x1.5</color>"},
        StatsCase{"a stat without values keeps only its line break",
                  {},
                  {kShips, kNoValues},
                  1,
                  "Ships: 2\n"},
        StatsCase{"no stats", {}, {}, 0, ""}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

class PowerupAchievements : public PowerupPopup {
 protected:
  InstalledGameServices services;  // built before the scene, which signs in to it
  bool Unlocked(const std::string& id) const { return services.State(id).unlocked; }
};

// Buying a card is not an upgrade; raising a bought one is; the top level is the maniac's.
// A one-level card reaches its top with the first buy.
TEST_F(PowerupAchievements, UpgradesAndTopLevelsAreReported) {
  const GPResources& ids = GPResources::Values();
  Prefs::SetInt("Rank", 30);
  Prefs::SetInt("Money", 100000);
  OpenShop();
  ASSERT_TRUE(Social::IsSignedIn());

  TapSlot(kRapidFire);
  Tap(kCoins);
  EXPECT_FALSE(Unlocked(ids.achievement_upgrading_an_upgrade));
  EXPECT_FALSE(Unlocked(ids.achievement_upgrade_maniac));
  Tap(kCoins);
  EXPECT_TRUE(Unlocked(ids.achievement_upgrading_an_upgrade));
  EXPECT_FALSE(Unlocked(ids.achievement_upgrade_maniac));

  TapSlot(kNuke);
  Tap(kCoins);
  EXPECT_EQ(announcement->LastTitle(), "NEW\nPOWERUP!");
  EXPECT_TRUE(Unlocked(ids.achievement_upgrade_maniac));
}

// A gem purchase the gems cannot pay buys nothing even though the coins could have: no level,
// no announcement, no achievement.
TEST_F(PowerupAchievements, PayingWithGemsTheWalletLacksCountsForNothing) {
  const GPResources& ids = GPResources::Values();
  Prefs::SetInt("Rank", 30);
  Prefs::SetInt("Money", 100000);
  Prefs::SetInt("Gems", 0);
  Prefs::SetInt("Card_Rapid Fire_Level", 1);
  OpenShop();
  TapSlot(kRapidFire);
  popup->LevelUpPowerup(true);
  EXPECT_EQ(LevelOf(kRapidFire), 1);
  EXPECT_EQ(announcement->LastTitle(), "");
  EXPECT_FALSE(Unlocked(ids.achievement_upgrading_an_upgrade));
}

}  // namespace
}  // namespace sv::testing

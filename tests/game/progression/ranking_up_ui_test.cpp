/*
 * Plays the presentation that opens on reaching a rank and checks which screens it shows, in what
 * order and with which balances. PresentRankOne ends a run that reaches rank 1, then alternates
 * between recording the open screen and tapping Continue until the canvas closes. Each test first
 * opens the scene, then replaces the rank's rewards or the card lookup, and only then plays,
 * because ending the run already pays the rewards.
 */
#include "game/progression/ranking_up_ui.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/progression/unlock_card_ui.h"
#include "tests/game/progression/rank_screen_fixture.h"

namespace sv::testing {
namespace {

// One screen of the presentation as the player saw it when it opened.
struct Seen {
  std::string screen;  // "badge", "card" or "reward"
  std::string text;    // the badge's label, the card's name or the reward's amount label
  std::string picture;
  // Both balances are read while the screen is up, so a payment made between two screens would
  // make their entries differ.
  int money = 0;
  int gems = 0;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Seen.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.screen << " " << s.text << " " << s.picture << " " << s.money << "c " << s.gems << "g";
}

class RankUpPresentation : public RankScreenFixture {
 protected:
  // Reaches rank 1 from a fresh rank and taps through its presentation, one Continue per
  // screen, noting every screen as it opens.
  std::vector<Seen> PresentRankOne() {
    // Non-zero starting balances tell a payment from an overwrite: 100 coins must give 110, and 5
    // gems must give 6.
    Prefs::SetInt("Money", 10);
    Prefs::SetInt("Gems", 1);
    // Rank 0 takes exactly 50 EXP, so this run reaches rank 1 with nothing left over.
    EndRun(50);
    // The bar has to fill before the canvas opens. EXPECT is used because GoogleTest's fatal
    // ASSERT macros do not compile in a function that returns a value.
    EXPECT_TRUE(driver->RunUntil([&] { return rankupCanvas->ActiveSelf(); }, 600));
    std::vector<Seen> seen;
    // The frame cap turns a presentation that never closes into a failed check below instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && rankupCanvas->ActiveSelf(); ++frame) {
      GameObject* badge = rankingUp->newRankUIRef.Get();
      GameObject* card = rankingUp->unlockCardUIRef.Get();
      GameObject* reward = rankingUp->rankRewardsUIRef.Get();
      // Adding the three flags catches both an overlap (2 or 3) and an empty canvas (0).
      int shownCount = badge->ActiveSelf() + card->ActiveSelf() + reward->ActiveSelf();
      EXPECT_EQ(shownCount, 1) << "one screen at a time";
      Seen now;
      now.money = Prefs::GetInt("Money", 0);
      now.gems = Prefs::GetInt("Gems", 0);
      if (badge->ActiveSelf()) {
        now.screen = "badge";
        now.text = Badge()->RankLabel();
        now.picture = Badge()->Badge();
      } else if (card->ActiveSelf()) {
        now.screen = "card";
        now.text = card->GetComponent<UnlockCardUI>()->Shown().name;
        now.picture = card->GetComponent<UnlockCardUI>()->Shown().icon;
      } else {
        now.screen = "reward";
        now.text = RewardScreen()->AmountLabel();
        const Sprite* icon = RewardScreen()->Icon();
        now.picture = icon ? icon->name : "";
      }
      // The entry is stored before the tap, since Continue may already swap the screen.
      seen.push_back(now);
      rankingUp->Button_Continue();
      Step();
    }
    EXPECT_FALSE(rankupCanvas->ActiveSelf());
    EXPECT_TRUE(rankCanvas->ActiveSelf()) << "the rank screen is handed back";
    EXPECT_TRUE(rank->canLevelUpGO->ActiveSelf());
    return seen;
  }
  // Index 0 holds what reaching rank 1 pays. The reference is mutable and changes the shared list,
  // so edits must come before EndRun.
  std::vector<RewardItem>& RankOneRewards() { return RankList::Instance()->Ranks[0].rewards; }
};

// The rewards were stored with the rank before the presentation opens; its screens show them
// and pay nothing more.
TEST_F(RankUpPresentation, BadgeThenEachRewardShownAfterItWasPaid) {
  Open();
  RankOneRewards() = {{RewardItemType::COINS, 100}, {RewardItemType::GEMS, 5}};
  std::vector<Seen> seen = PresentRankOne();
  // The shipped card catalogue unlocks the nuke at rank 1.
  std::vector<Seen> expected{{"badge", "RANK 1", "rank_1", 110, 6},
                             {"card", "Nuke!", "card_nuke", 110, 6},
                             {"reward", "+100<sprite=0>", "coin_icon", 110, 6},
                             {"reward", "+5<sprite=1>", "gem_icon", 110, 6}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 110);
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 6);
}

TEST_F(RankUpPresentation, NoCardsAndNoRewardsShowOnlyTheBadge) {
  Open();
  RankOneRewards().clear();
  // With no lookup installed the presentation has no cards to show and goes on without them.
  rankingUp->cardsUnlockedAt = nullptr;
  std::vector<Seen> seen = PresentRankOne();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].screen, "badge");
  EXPECT_EQ(Prefs::GetInt("Money", 0), 10);
}

TEST_F(RankUpPresentation, CardsTheRankUnlocksComeBeforeTheRewardsInCatalogueOrder) {
  Open();
  RankOneRewards() = {{RewardItemType::COINS, 100}};
  std::vector<int> askedFor;
  // Records each rank it is asked about. The single expected entry proves one lookup, made with
  // the new rank rather than the old one.
  rankingUp->cardsUnlockedAt = [&](int r) {
    askedFor.push_back(r);
    return std::vector<CardUnlock>{{"Nuke!", "Clears the screen", "card_nuke"},
                                   {"Shield", "Takes one hit", "card_shield"}};
  };
  std::vector<Seen> seen = PresentRankOne();
  EXPECT_EQ(askedFor, std::vector<int>{1});
  ASSERT_EQ(seen.size(), 4u);
  // Entry 0 is the badge, so the cards begin at 1. Gems stay at 1 because this rank pays coins
  // only.
  EXPECT_EQ(seen[1], (Seen{"card", "Nuke!", "card_nuke", 110, 1}));
  EXPECT_EQ(seen[2], (Seen{"card", "Shield", "card_shield", 110, 1}));
  EXPECT_EQ(seen[3].screen, "reward");
}

TEST_F(RankUpPresentation, CardRewardKeepsTheLastRewardShownAndPaysNothing) {
  Open();
  RankOneRewards() = {{RewardItemType::GEMS, 5}, {RewardItemType::CARD, 0}};
  rankingUp->cardsUnlockedAt = nullptr;
  std::vector<Seen> seen = PresentRankOne();
  ASSERT_EQ(seen.size(), 3u);
  // Entry 1 showed the gems. The CARD reward still takes a screen of its own, but label and icon
  // stay as the gems left them, and the balances do not move.
  EXPECT_EQ(seen[2], (Seen{"reward", "+5<sprite=1>", "gem_icon", 10, 6}));
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 6);
}

}  // namespace
}  // namespace sv::testing

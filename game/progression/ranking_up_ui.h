#pragma once
#include "engine/core/component.h"
#include "game/progression/card_unlock.h"
#include "game/progression/rank.h"

namespace sv {

// The rank-up presentation: for the rank just reached, its badge, then one screen for every
// card it unlocks, then one for every reward, each closed by Continue. The rewards were stored
// with the rank by the rank screen (RankupSystem); these screens only show them. Sits on the
// rank-up screen's object; hands the rank progress screen back at the end.
class RankingUpUI : public Component {
 public:
  Ref<GameObject> newRankUIRef;      // carries NewRankUI
  Ref<GameObject> rankRewardsUIRef;  // carries RankRewardsUI
  Ref<GameObject> unlockCardUIRef;   // carries UnlockCardUI
  Ref<GameObject> rankingCanvas;     // the rank progress screen
  Ref<GameObject> canLevelUpGO;      // its rank bar group
  CardsUnlockedAt cardsUnlockedAt;
  bool bCanContinue = false;
  int newRank = 0;

  // The rank just reached (1 to 30); the caller has switched this screen on.
  void RankUP(int _newRank);
  void Button_Continue() { bCanContinue = true; }
  void FinishRankUp();

 private:
  Routine RankUp(int rank);
  void HideScreens();
};

}  // namespace sv

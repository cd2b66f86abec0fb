/*
 * Walks the player through a new rank as a routine that opens a screen, waits for Continue and
 * moves to the next. The button only sets bCanContinue; the routine consumes it after each wait.
 * RankUP hides the progress screen and starts the routine, and FinishRankUp swaps the two back,
 * which lets RankupSystem resume its fill.
 */
#include "game/progression/ranking_up_ui.h"

#include <vector>

#include "engine/core/log.h"
#include "game/flow/screen_switch.h"
#include "game/progression/new_rank_ui.h"
#include "game/progression/rank_list.h"
#include "game/progression/rank_rewards_ui.h"
#include "game/progression/unlock_card_ui.h"
#include "game/services/audio_manager.h"

namespace sv {

namespace {
template <class T>
T* On(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o ? o->GetComponent<T>() : nullptr;
}
void Play(const char* sound) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
}
}  // namespace

void RankingUpUI::RankUP(int _newRank) {
  gameObject().SetActive(true);
  SetShown(rankingCanvas, false);
  SetShown(canLevelUpGO, false);
  // Drops a press left from an earlier presentation, which would otherwise skip the badge screen.
  bCanContinue = false;
  newRank = _newRank;
  HideScreens();
  StartRoutine(RankUp(_newRank));
}

void RankingUpUI::HideScreens() {
  SetShown(unlockCardUIRef, false);
  SetShown(rankRewardsUIRef, false);
  SetShown(newRankUIRef, false);
}

Routine RankingUpUI::RankUp(int rank) {
  // One condition serves every wait below, as it reads the flag anew each time.
  WaitUntil continued{[this] { return bCanContinue; }};

  if (AudioManager* audio = AudioManager::Instance()) audio->StopSFX("Rank_ExpIncreasing");
  SetShown(newRankUIRef, true);
  if (NewRankUI* badge = On<NewRankUI>(newRankUIRef)) badge->Play(rank);
  Play("Rank_NewRank");
  co_await continued;
  // Cleared after each wait; left set, it would let the next wait pass at once.
  bCanContinue = false;
  SetShown(newRankUIRef, false);

  std::vector<CardUnlock> cards;
  if (cardsUnlockedAt) cards = cardsUnlockedAt(rank);
  for (const CardUnlock& card : cards) {
    Play("Rank_Reward");
    SetShown(unlockCardUIRef, true);
    if (UnlockCardUI* screen = On<UnlockCardUI>(unlockCardUIRef)) screen->Initialize(card);
    co_await continued;
    bCanContinue = false;
    SetShown(unlockCardUIRef, false);
  }

  std::vector<RewardItem> rewards;
  const RankList* table = RankList::Instance();
  if (const Rank* entry = table ? table->EntryOf(rank) : nullptr) {
    // Copied, so the loop holds no reference into the table while the routine is suspended between
    // screens.
    rewards = entry->rewards;
  } else {
    Log::Error("RankingUpUI: the rank table has no entry for rank " + std::to_string(rank));
  }
  for (const RewardItem& reward : rewards) {
    Play("Rank_Reward");
    SetShown(rankRewardsUIRef, true);
    // Shows what the rank screen stored with the rank; nothing is paid here.
    if (RankRewardsUI* screen = On<RankRewardsUI>(rankRewardsUIRef)) screen->Initialise(reward);
    co_await continued;
    bCanContinue = false;
  }

  // The reward screen stays open between rewards and is hidden only after the last, so each reward
  // replaces the one before it in place.
  SetShown(rankRewardsUIRef, false);
  FinishRankUp();
}

void RankingUpUI::FinishRankUp() {
  // Hiding this object is also the signal to RankupSystem::Update, which stands still while the
  // presentation is visible.
  gameObject().SetActive(false);
  SetShown(rankingCanvas, true);
  SetShown(canLevelUpGO, true);
  Play("Rank_ExpIncreasing");
}

}  // namespace sv

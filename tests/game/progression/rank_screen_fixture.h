#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "game/flow/level_loader.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/new_rank_ui.h"
#include "game/progression/rank_list.h"
#include "game/progression/rank_rewards_ui.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {

// The real "game" scene with its screens after a run, on a profile past the first-time
// tutorials, and a way to play the rank screen through as a player would.
class RankScreenFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("TutorialPassed_Shop", 1);
  }

  void Open() {
    LoadGame();
    Step();
    rankCanvas = FindAny("RankCanvas");
    rankupCanvas = FindAny("RankupCanvas");
    ASSERT_TRUE(rankCanvas && rankupCanvas);
    rank = rankCanvas->GetComponent<RankupSystem>();
    rankingUp = rankupCanvas->GetComponent<RankingUpUI>();
    offer = FindAny("DoubleCoins")->GetComponent<DoubleCoinsSystem>();
    gameOver = FindAny("GameOverCanvas");
  }

  // An object by name, shown or hidden.
  GameObject* FindAny(const std::string& name) const {
    for (const auto& object : engine->scene().Objects()) {
      if (object->name == name && !object->IsDestroyed()) return object.get();
    }
    return nullptr;
  }

  // What the death flow does at the end of a run.
  void EndRun(int exp) {
    gameOver->SetActive(true);
    rankCanvas->SetActive(true);
    rank->UpdateRankSystem(exp);
  }

  NewRankUI* Badge() const { return rankingUp->newRankUIRef->GetComponent<NewRankUI>(); }
  RankRewardsUI* RewardScreen() const {
    return rankingUp->rankRewardsUIRef->GetComponent<RankRewardsUI>();
  }

  struct Played {
    std::vector<int> ranksPresented;
    int frames = 0;
  };
  // Runs frames of `dt` until the fill has ended, closing every presentation screen with
  // Continue; `tapEvery` > 0 also taps the rank screen's Continue every that many frames.
  Played PlayFill(float dt, int tapEvery = 0, int maxFrames = 200000) {
    Played played;
    bool wasShown = false;
    while (!rank->FillEnded() && played.frames < maxFrames) {
      engine->Frame(dt);
      ++played.frames;
      bool shown = rankupCanvas->ActiveSelf();
      if (shown && !wasShown) played.ranksPresented.push_back(rankingUp->newRank);
      if (shown) rankingUp->Button_Continue();
      if (tapEvery > 0 && played.frames % tapEvery == 0 && rankCanvas->ActiveSelf())
        rank->Button_Continue();
      wasShown = shown;
    }
    return played;
  }

  // Coins and gems the table pays for ranks above `from` up to `to`.
  std::pair<int, int> RewardsBetween(int from, int to) const {
    int coins = 0, gems = 0;
    for (int r = from + 1; r <= to; ++r) {
      for (const RewardItem& reward : RankList::Instance()->EntryOf(r)->rewards) {
        if (reward.ItemType == RewardItemType::COINS) coins += reward.AmountRewarded;
        if (reward.ItemType == RewardItemType::GEMS) gems += reward.AmountRewarded;
      }
    }
    return {coins, gems};
  }

  GameObject* rankCanvas = nullptr;
  GameObject* rankupCanvas = nullptr;
  GameObject* gameOver = nullptr;
  RankupSystem* rank = nullptr;
  RankingUpUI* rankingUp = nullptr;
  DoubleCoinsSystem* offer = nullptr;
};

}  // namespace sv::testing

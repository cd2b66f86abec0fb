#include "game/scenes/screens/rank_screens.h"

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/new_rank_ui.h"
#include "game/progression/rank_rewards_ui.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/progression/unlock_card_ui.h"
#include "game/shop/buy_indicator_icon.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

namespace {

RankingUpUI* BuildRankUpScreen(Scene& scene) {
  GameObject* canvas = scene.Create("RankupCanvas");
  auto* rankingUp = canvas->AddComponent<RankingUpUI>();
  GameObject* badge = scene.Create("NewRank", canvas);
  badge->AddComponent<NewRankUI>();
  GameObject* card = scene.Create("UnlockCard", canvas);
  card->AddComponent<UnlockCardUI>();
  GameObject* reward = scene.Create("RankRewards", canvas);
  reward->AddComponent<RankRewardsUI>();
  rankingUp->newRankUIRef = badge;
  rankingUp->unlockCardUIRef = card;
  rankingUp->rankRewardsUIRef = reward;
  return rankingUp;
}

}  // namespace

RankupSystem* BuildRankScreens(Scene& scene, const GameContent&, const RankScreenLinks& links) {
  GameObject* canvas = scene.Create("RankCanvas");
  auto* rankup = canvas->AddComponent<RankupSystem>();
  GameObject* canLevelUp = scene.Create("CanLevelUp", canvas);
  GameObject* maxLevel = scene.Create("MaxLevelReached", canvas);
  maxLevel->SetActive(false);
  GameObject* sparkles = scene.Create("ExpBarSparkles", canLevelUp);
  auto* particles = sparkles->AddComponent<ParticleSystem>();
  particles->playOnAwake = false;
  particles->looping = true;

  RankingUpUI* rankingUp = BuildRankUpScreen(scene);
  rankingUp->rankingCanvas = canvas;
  rankingUp->canLevelUpGO = canLevelUp;

  rankup->canLevelUpGO = canLevelUp;
  rankup->maxLevelReachedGO = maxLevel;
  rankup->particleEffect_expBar = sparkles;
  rankup->rankupCanvas = &rankingUp->gameObject();
  rankup->doubleCoinSystem = links.doubleCoins;
  rankup->GameOverCanvas = links.gameOverCanvas;
  rankup->tutorialManager = links.tutorialManager;

  if (links.gameOverCanvas) {
    GameObject* markerObject = scene.Create("ShopBuyMarker", links.gameOverCanvas);
    auto* marker = markerObject->AddComponent<BuyIndicatorIcon>();
    marker->powerups = true;
    marker->ships = true;
    marker->icon = scene.Create("Icon", markerObject);
    rankup->shopBuyIndicatorIcon = marker;
  }
  if (DoubleCoinsSystem* offer = links.doubleCoins) {
    offer->gameoverCanvas = links.gameOverCanvas;
    offer->tutorialManager = links.tutorialManager;
  }

  canvas->SetActive(false);
  rankingUp->gameObject().SetActive(false);
  return rankup;
}

}  // namespace sv

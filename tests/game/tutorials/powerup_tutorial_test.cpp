#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/progression/rankup_system.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_death.h"
#include "game/run/run_stats.h"
#include "tests/game/tutorials/tutorial_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

using Names = std::vector<std::string>;

class PowerupTutorial : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
    Prefs::SetInt(keys::kTutorialPassedShop, 1);
    Prefs::SetInt(keys::CardLevelKey("Nuke!"), 1);  // bought in the shop tutorial
  }
  int Passed() { return Prefs::GetInt(keys::kTutorialPassedPowerups, 0); }
};

TEST_F(PowerupTutorial, TheNukeMustBeCollectedAndWipesOutTheShipsBehindIt) {
  Begin();
  Tutorial_Game* t = Tutorial();
  ASSERT_TRUE(t->isTutorialActive);
  EXPECT_FALSE(Shown(t->coinsText));
  EXPECT_FALSE(Shown(t->scoreText));

  // Missed: the ship keeps to the top while the nuke drifts past; the step starts over.
  EXPECT_EQ(Read(2), (Names{"PowerupDialogue1", "PowerupDialogue2"}));
  Ship()->transform.SetPosition({-6, 4.5f});
  ASSERT_TRUE(driver->RunUntil([&] { return t->TrackedObject() == nullptr; }, 1200));
  EXPECT_EQ(Passed(), 0);
  EXPECT_EQ(Read(2), (Names{"PowerupDialogue1", "PowerupDialogue2"})) << "a miss asks again";

  // Collected: the ship waits in the nuke's lane.
  GameObject* nuke = t->TrackedObject();
  ASSERT_NE(nuke, nullptr);
  EXPECT_TRUE(nuke->CompareTag(tags::kPickup));
  Ship()->transform.SetPosition({-6, nuke->transform.Position().y});
  ASSERT_TRUE(driver->RunUntil([&] { return t->TrackedObject() == nullptr; }, 1200));
  EXPECT_EQ(Script<RunStats>()->powerupsBegun["Nuke!"], 1) << "its effect, as in a regular run";
  EXPECT_EQ(Read(2), (Names{"PowerupDialogue3", "PowerupDialogue4"}));
  EXPECT_TRUE(engine->scene().FindGameObjectsWithTag(tags::kEnemy).empty())
      << "the blast took the enemy ship and the asteroid";

  EXPECT_EQ(Passed(), 1);
  for (const Ref<GameObject>* display :
       {&t->coinsText, &t->gemsText, &t->scoreText, &t->highscoreText})
    EXPECT_TRUE(Shown(*display));
  EXPECT_FALSE(t->isTutorialActive);
  Step();
  EXPECT_TRUE(Script<GameManager>()->bIsPlaying) << "the run follows at once";
  EXPECT_TRUE(Shown(t->expBar));
}

TEST_F(PowerupTutorial, AFinalDeathEndsItUnpassedAndTheNextRunOffersItAgain) {
  Begin();
  EXPECT_EQ(Read(2), (Names{"PowerupDialogue1", "PowerupDialogue2"}));
  // The regular death handling is on: a hit opens the revive offer, declined here.
  Script<PlayerDeath>()->KillPlayer();
  Step();
  ExtraLifePopup* popup = Script<PlayerDeath>()->ExtraLifePopupRef.Get();
  ASSERT_TRUE(popup && popup->IsShown());
  popup->Button_No();
  ASSERT_TRUE(driver->RunUntil([&] { return State() == "rank"; }, 600));
  Step(600);
  EXPECT_EQ(Tutorial()->ShownDialogue(), nullptr) << "no dialogue over the screens after a run";
  EXPECT_FALSE(Controller()->canMove) << "the ship stays down";
  EXPECT_EQ(Passed(), 0);

  engine->time.timeScale = 1;
  LoadGame();
  Step();
  Tap("TapToStartArea");
  EXPECT_TRUE(Tutorial()->isTutorialActive);
  EXPECT_EQ(Read(), "PowerupDialogue1");
}

// A ranked player who never saw the shop is led there from the game-over screen.
class ShopGate : public TutorialFixture {};

TEST_F(ShopGate, TheGameOverScreenLeadsIntoTheShopAndNothingElse) {
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  Prefs::SetInt(keys::kRank, 1);
  Begin();
  Script<PlayerDeath>()->KillPlayer();
  Step();
  Script<PlayerDeath>()->ExtraLifePopupRef->Button_No();
  // Through the rank screen (and the offer, when it comes) to the game-over screen.
  ASSERT_TRUE(driver->RunUntil(
      [&] {
        PostRunScreens screens = PostRunScreens::Find(*engine);
        if (driver->Frame() % 30 == 0) {
          if (screens.RankShown()) screens.rank->Button_Continue();
          if (screens.OfferShown()) screens.offer->Button_No();
        }
        return State() == "gameover";
      },
      3000));
  Tutorial_Game* t = Tutorial();
  EXPECT_TRUE(t->ShopGateOpen());
  for (const Ref<Button>* button :
       {&t->gameoverRetryButton, &t->gameoverShopButton, &t->gameoverShareButton,
        &t->gameoverAcheivementsButton, &t->gameoverLeaderboardButton}) {
    ASSERT_TRUE(*button);
    EXPECT_FALSE((*button)->IsInteractable());
  }

  ASSERT_TRUE(driver->RunUntil([&] { return t->ShownDialogue() != nullptr; }, 120));
  EXPECT_EQ(t->ShownDialogue()->name, "ShopDialogue1");
  EXPECT_TRUE(Shown(t->shopBackground));
  auto* shop = t->tutorialShopButton->GetComponent<Button>();
  EXPECT_FALSE(shop->IsInteractable()) << "first the dialogue";
  EXPECT_EQ(engine->time.timeScale, 1) << "the gate does not stop the game";
  Tap("TutorialContinueButton");
  EXPECT_EQ(t->ShownDialogue()->name, "ShopDialogue2");
  EXPECT_FALSE(Shown(t->continueButton));
  EXPECT_TRUE(shop->IsInteractable());
  Tap("TutorialShopButton");
  ASSERT_TRUE(driver->RunUntil(
      [&] { return engine->scenes().ActiveScene() == scenes::kCustomiseShip; }, 300));
  EXPECT_EQ(Prefs::GetInt(keys::kTutorialPassedShop, 0), 0) << "the shop tutorial writes that";
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

// What a scene start shows of the menu's shop button and the run's displays, by the passes.
struct StartCase {
  const char* name;
  int gameplay, shop, powerups, nuke;
  bool shopButton, displays;
};

class SceneStart : public TutorialFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SceneStart, TheShopButtonAndTheDisplaysWaitForTheirTutorials) {
  const StartCase& c = GetParam();
  Prefs::SetInt(profile_keys::kTutorialPassedGameplay, c.gameplay);
  Prefs::SetInt(profile_keys::kTutorialPassedShop, c.shop);
  Prefs::SetInt(profile_keys::kTutorialPassedPowerups, c.powerups);
  Prefs::SetInt(profile_keys::CardLevelKey("Nuke!"), c.nuke);
  LoadGame();
  Step();
  Tutorial_Game* t = Tutorial();
  ASSERT_TRUE(t->menuShopButton);
  EXPECT_EQ(t->menuShopButton->ActiveSelf(), c.shopButton);
  EXPECT_EQ(t->coinsText->ActiveSelf(), c.displays);
  EXPECT_EQ(t->scoreText->ActiveSelf(), c.displays);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, SceneStart,
    ::testing::Values(StartCase{"first_launch", 0, 0, 0, 0, false, false},
                      StartCase{"gameplay_passed", 1, 0, 0, 0, false, true},
                      StartCase{"shop_passed_nuke_bought", 1, 1, 0, 1, false, false},
                      // The nuke could not be bought: regular runs, with their displays.
                      StartCase{"shop_passed_no_nuke", 1, 1, 0, 0, false, true},
                      StartCase{"all_passed", 1, 1, 1, 1, true, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::testing

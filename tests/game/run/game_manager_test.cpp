/*
 * Checks how the game scene moves between menu, tutorials, run and game over, and how fades change
 * scenes. Most tests write the profile first, load the scene, step once so that its scripts start,
 * then tap or call a script and step again to see the effect. The profile has to come first
 * because its tutorial gates decide what a tap leads to. Later tests cover the level loader, the
 * collision layers, the click sound on buttons and the way back from the shop.
 */
#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/flow/level_loader.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/services/button_click_sound.h"
#include "game/tutorials/tutorial_game.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// Adds nothing to the fixture, but gives these tests their suite name and the gate tests a base.
class RunCheck : public GameSceneFixture {};

TEST_F(RunCheck, MenuHoldsUntilTapToStart) {
  // Without this gate the tap would lead to the gameplay tutorial instead of a run.
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step(30);
  auto* gm = Script<GameManager>();
  auto* menu = Script<MenuLogic>();
  ASSERT_TRUE(gm && menu);
  EXPECT_TRUE(menu->bInMenu);
  EXPECT_FALSE(gm->bIsPlaying);
  ASSERT_TRUE(menu->playerCollider.Alive());
  EXPECT_FALSE(menu->playerCollider->Enabled());  // nothing can hit the ship in the menu
  menu->Button_Menu_TapToStart();
  Step();
  EXPECT_TRUE(gm->bIsPlaying);
  EXPECT_TRUE(menu->playerCollider->Enabled());
  EXPECT_FALSE(menu->MenuCanvas->ActiveSelf());
}

// Which first-time sequence the run check hands over to, by the profile's tutorial gates.
struct GateCase {
  const char* name;
  // Written to the profile as they are; a nuke level of 0 means that the card is not bought.
  int gameplayPassed, powerupsPassed, shopPassed, nukeLevel;
  const char* expected;  // "gameplay", "powerups" or "run"
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.name;
}

class TutorialGateTest : public RunCheck, public ::testing::WithParamInterface<GateCase> {};

// An unpassed gameplay tutorial comes first. The powerup tutorial is due only with the shop
// tutorial passed and the nuke bought; with either one missing, or with everything passed, the tap
// starts a run.
TEST_P(TutorialGateTest, TapToStartLeadsToTheDueSequence) {
  const GateCase& c = GetParam();
  Prefs::SetInt(keys::kTutorialPassedGameplay, c.gameplayPassed);
  Prefs::SetInt(keys::kTutorialPassedPowerups, c.powerupsPassed);
  Prefs::SetInt(keys::kTutorialPassedShop, c.shopPassed);
  Prefs::SetInt(keys::CardLevelKey("Nuke!"), c.nukeLevel);
  LoadGame();
  Step();
  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step();
  auto* gm = Script<GameManager>();
  auto* tutorial = Script<Tutorial_Game>();
  EXPECT_EQ(gm->bIsPlaying, std::string(c.expected) == "run");
  EXPECT_EQ(tutorial->isTutorialActive, std::string(c.expected) != "run");
  // Two seconds on: the gameplay tutorial shows its movement hint, the powerup tutorial has
  // sent its nuke in; neither has marked itself passed, and no run has started behind them.
  Step(120);
  // Names the sequence by what the scene shows, in the same words as `expected`: the movement hint
  // stands for gameplay and a tracked pickup for powerups.
  std::string started = gm->bIsPlaying ? "run" : "none";
  if (tutorial->moveTutorial->ActiveSelf()) started = "gameplay";
  GameObject* tracked = tutorial->TrackedObject();
  if (tracked && tracked->CompareTag(tags::kPickup)) started = "powerups";
  EXPECT_EQ(started, c.expected);
  // Starting a tutorial must leave its gate as it was, so both still hold the values written
  // above.
  EXPECT_EQ(Prefs::GetInt(keys::kTutorialPassedGameplay, 0), c.gameplayPassed);
  EXPECT_EQ(Prefs::GetInt(keys::kTutorialPassedPowerups, 0), c.powerupsPassed);
}

// The last argument turns each case's name into part of the test's name, so the names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RunCheck, TutorialGateTest,
    ::testing::Values(GateCase{"first_launch", 0, 0, 0, 0, "gameplay"},
                      GateCase{"shop_done_nuke_not_bought", 1, 0, 1, 0, "run"},
                      GateCase{"shop_done_nuke_bought", 1, 0, 1, 1, "powerups"},
                      GateCase{"nuke_bought_without_shop_tutorial", 1, 0, 0, 1, "run"},
                      GateCase{"everything_passed", 1, 1, 1, 3, "run"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// The run check looks at the flag again on later frames: the start request is held for ten frames,
// and one step after the flag is cleared the run begins without another tap.
TEST_F(RunCheck, ActiveTutorialKeepsTheRunCheckQuiet) {
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step();
  auto* tutorial = Script<Tutorial_Game>();
  tutorial->isTutorialActive = true;
  Script<MenuLogic>()->StartGame();
  Step(10);
  EXPECT_FALSE(Script<GameManager>()->bIsPlaying);
  tutorial->isTutorialActive = false;
  Step();
  EXPECT_TRUE(Script<GameManager>()->bIsPlaying);
}

TEST_F(RunCheck, GameOverScreenDestroysLooseOrbsOnTheFrameTheyAppear) {
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step();
  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step();
  // Shown by hand, with no death. A frame passes before the orbs are made, so the clearing has to
  // go on while the screen is up and not just when it opens.
  Script<GameManager>()->gameoverCanvas->SetActive(true);
  Step();
  GameObject* coin = engine->scene().Create("coin");
  coin->SetTag(tags::kCoin);
  GameObject* exp = engine->scene().Create("exp");
  exp->SetTag(tags::kEXP);
  Ref<GameObject> coinRef(coin), expRef(exp);
  Step();
  EXPECT_FALSE(coinRef.Alive());
  EXPECT_FALSE(expRef.Alive());
}

// The rule is the same in either order. The last two checks make sure that it is no wider than
// that: layer 9 still meets itself, and 8 still meets 0.
TEST_F(RunCheck, LayerEightTouchesNeitherItselfNorNine) {
  LoadGame();
  Step();
  const PhysicsWorld& physics = engine->physics();
  EXPECT_FALSE(physics.LayersCollide(8, 9));
  EXPECT_FALSE(physics.LayersCollide(9, 8));
  EXPECT_FALSE(physics.LayersCollide(8, 8));
  EXPECT_TRUE(physics.LayersCollide(9, 9));
  EXPECT_TRUE(physics.LayersCollide(0, 8));
}

TEST_F(RunCheck, RetryReloadsTheSceneOnTheMainMenu) {
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step();
  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step();
  Ref<GameObject> oldScripts(Scripts());
  ASSERT_NE(LevelLoader::Instance(), nullptr);
  // Copied now, because the scene this loader came from is about to be replaced.
  float transition = LevelLoader::Instance()->transitionTime;
  LevelLoader::Instance()->LoadLevel(scenes::kGame);
  int loadsBefore = engine->scenes().LoadCount();
  // At 60 frames a second this stops two frames short of the fade's end, and the next four go past
  // it: a fade of 1 s would be checked at 58 and 62 frames.
  Step(static_cast<uint64_t>(transition * 60) - 2);
  EXPECT_EQ(engine->scenes().LoadCount(), loadsBefore);  // still fading out
  Step(4);
  EXPECT_EQ(engine->scenes().LoadCount(), loadsBefore + 1);
  EXPECT_FALSE(oldScripts.Alive());
  // Gives the scripts of the new scene their first frame before they are asked about the menu.
  Step();
  EXPECT_TRUE(Script<MenuLogic>()->bInMenu);
  EXPECT_FALSE(Script<GameManager>()->bIsPlaying);
}

TEST_F(RunCheck, FadeRunsItsActionWhileCoveredAndAlwaysUncovers) {
  LoadGame();
  Step();
  LevelLoader* loader = LevelLoader::Instance();
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> triggers;
  // Replaces the loader's animation hook with a recorder. The action writes to the same list, so
  // the list shows their order.
  loader->transition = [&](const std::string& t) { triggers.push_back(t); };
  int actionRuns = 0;
  loader->Fade([&] {
    ++actionRuns;
    triggers.push_back("action");
  });
  // "Start" is sent inside the call to `Fade`; the action has to wait until the transition time is
  // over.
  EXPECT_EQ(triggers, (std::vector<std::string>{"Start"}));
  Step(static_cast<uint64_t>(loader->transitionTime * 60) + 2);
  EXPECT_EQ(actionRuns, 1);
  EXPECT_EQ(triggers, (std::vector<std::string>{"Start", "action", "End"}));
}

TEST_F(RunCheck, ASecondLoaderInOneSceneRemovesItself) {
  LoadGame();
  Step();
  LevelLoader* first = LevelLoader::Instance();
  GameObject* extra = engine->scene().Create("extra loader");
  // The extra loader is to remove its whole object on its first frame and leave the shared
  // instance alone.
  extra->AddComponent<LevelLoader>();
  Ref<GameObject> extraRef(extra);
  Step();
  EXPECT_EQ(LevelLoader::Instance(), first);
  EXPECT_FALSE(extraRef.Alive());
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

TEST_F(RunCheck, EveryButtonOfBothScenesClicks) {
  for (const char* name : {scenes::kGame, scenes::kCustomiseShip}) {
    // No step follows the load, so the click sounds must be attached while the scene is built.
    ASSERT_TRUE(engine->LoadSceneNow(name));
    int buttons = 0;
    for (Component* c : engine->scene().Components()) {
      if (!dynamic_cast<Button*>(c)) continue;
      ++buttons;
      EXPECT_NE(c->gameObject().GetComponent<ButtonClickSound>(), nullptr)
          << name << ": " << c->gameObject().name;
    }
    // Without this, a scene in which no button is found would pass unchecked.
    EXPECT_GT(buttons, 0) << name;
  }
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

TEST_F(RunCheck, ShopBackButtonAndBackKeyReturnToTheMenu) {
  for (bool useKey : {false, true}) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step();
    // Counted after the shop itself has loaded, so the one further load is the return to the game.
    int loads = engine->scenes().LoadCount();
    if (useKey) {
      driver->Back(driver->Frame());
    } else {
      GameObject* back = engine->scene().Find("Back");
      ASSERT_NE(back, nullptr);
      back->GetComponent<Button>()->Click();
      back->GetComponent<Button>()->Click();  // a second tap during the fade changes nothing
    }
    // Stops at the first new load and fails if none comes within 120 frames.
    ASSERT_TRUE(driver->RunUntil([&] { return engine->scenes().LoadCount() > loads; }, 120));
    EXPECT_EQ(engine->scenes().ActiveScene(), scenes::kGame);
    EXPECT_EQ(engine->scenes().LoadCount(), loads + 1);
    Step();
    EXPECT_TRUE(Script<MenuLogic>()->bInMenu);
  }
}

}  // namespace
}  // namespace sv::testing

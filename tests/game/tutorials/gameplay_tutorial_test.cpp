#include <gtest/gtest.h>

#include "game/names/profile_keys.h"
#include "game/run/collision_logic.h"
#include "game/run/player_death.h"
#include "tests/game/tutorials/tutorial_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

using Names = std::vector<std::string>;

class GameplayTutorial : public TutorialFixture {
 protected:
  int Passed() { return Prefs::GetInt(keys::kTutorialPassedGameplay, 0); }
  // The asteroid of the step drifts past the ship unshot: the attempt fails.
  void LetTheTargetPass() {
    ASSERT_TRUE(driver->RunUntil([&] { return Tutorial()->TrackedObject() != nullptr; }, 600));
    Ship()->transform.SetPosition({-6, -4});  // out of its lane
    ASSERT_TRUE(driver->RunUntil([&] { return Tutorial()->TrackedObject() == nullptr; }, 900));
  }
  // The ship flies into the target: it is destroyed, but the attempt fails.
  void FlyIntoTheTarget() {
    ASSERT_TRUE(driver->RunUntil([&] { return Tutorial()->TrackedObject() != nullptr; }, 600));
    GameObject* target = Tutorial()->TrackedObject();
    Ship()->transform.SetPosition({-6, target->transform.Position().y});
    ASSERT_TRUE(
        driver->RunUntil([&] { return Ship()->GetComponent<CollisionLogic>()->PlayerDeath; }, 900));
    EXPECT_FALSE(Script<PlayerDeath>()->ReviveShown()) << "a hit in the tutorial never kills";
    EXPECT_FALSE(Controller()->isDead);
  }
};

TEST_F(GameplayTutorial, WalksThroughEveryStepInOrderAndPassesOnlyAtTheEnd) {
  Begin();
  Tutorial_Game* t = Tutorial();
  ASSERT_TRUE(t->isTutorialActive);
  for (const Ref<GameObject>* display : {&t->coinsText, &t->gemsText, &t->scoreText,
                                         &t->highscoreText, &t->expBar, &t->expLevelText})
    EXPECT_FALSE(Shown(*display)) << "the displays wait for their step";

  // Movement: a drag that stops early does not count; one long enough does.
  ASSERT_TRUE(driver->RunUntil([&] { return Shown(t->moveTutorial); }, 120));
  DragFor(30);
  Step(60);
  EXPECT_TRUE(Shown(t->moveTutorial)) << "half a second is too short";
  DragFor(static_cast<uint64_t>(t->minimumDragTime * 60) + 10);
  EXPECT_FALSE(Shown(t->moveTutorial));

  // The asteroid: missed once, so both dialogues come again; then shot.
  EXPECT_EQ(Read(2), (Names{"AstroidDialogue1", "AstroidDialogue2"}));
  LetTheTargetPass();
  EXPECT_EQ(Read(2), (Names{"AstroidDialogue1", "AstroidDialogue2"})) << "a miss asks again";
  ShootTracked();

  EXPECT_EQ(Read(), "ExpDialogue1");
  EXPECT_TRUE(Shown(t->expBar));
  EXPECT_TRUE(Shown(t->expLevelText));
  EXPECT_EQ(Read(), "ExpDialogue2");

  // The enemy ship: rammed once (the ship comes back after the fade), then shot.
  EXPECT_EQ(Read(2), (Names{"EnemyShipDialogue1", "EnemyShipDialogue2"}));
  FlyIntoTheTarget();
  EXPECT_EQ(Read(2), (Names{"EnemyShipDialogue1", "EnemyShipDialogue2"})) << "a hit asks again";
  EXPECT_FALSE(Ship()->GetComponent<CollisionLogic>()->PlayerDeath) << "the ship is restored";
  ShootTracked();

  EXPECT_EQ(Read(), "CurrencyDialogue1");
  EXPECT_TRUE(Shown(t->coinsText));
  EXPECT_FALSE(Shown(t->gemsText));
  EXPECT_EQ(Read(), "CurrencyDialogue2");
  EXPECT_TRUE(Shown(t->gemsText));
  EXPECT_EQ(Read(2), (Names{"CurrencyDialogue3", "EndDialogue1"}));
  EXPECT_FALSE(Shown(t->scoreText));
  EXPECT_EQ(Read(), "EndDialogue2");
  EXPECT_TRUE(Shown(t->scoreText));
  EXPECT_TRUE(Shown(t->highscoreText));
  EXPECT_EQ(Passed(), 0);
  EXPECT_EQ(Read(), "EndDialogue3");
  EXPECT_EQ(Passed(), 0) << "passed only after the closing wait";

  // Passed, and straight into the first regular run, untapped.
  ASSERT_TRUE(driver->RunUntil([&] { return Passed() == 1; }, 120));
  EXPECT_FALSE(t->isTutorialActive);
  Step();
  EXPECT_TRUE(Script<GameManager>()->bIsPlaying);
  EXPECT_EQ(State(), "playing");
}

TEST_F(GameplayTutorial, NothingIsPassedBeforeTheEndWhateverTheSceneDoesMeanwhile) {
  Begin();
  ASSERT_TRUE(driver->RunUntil([&] { return Shown(Tutorial()->moveTutorial); }, 120));
  EXPECT_EQ(State(), "tutorial");
  DragFor(90);
  EXPECT_EQ(Read(2), (Names{"AstroidDialogue1", "AstroidDialogue2"}));
  ShootTracked();
  Step(600);  // the experience dialogue waits for its tap
  EXPECT_EQ(State(), "tutorial");
  EXPECT_EQ(Passed(), 0);
  EXPECT_FALSE(Script<GameManager>()->bIsPlaying);
  EXPECT_EQ(engine->time.timeScale, 0);
  // A fresh load of the scene, as after a restart, starts the tutorial from its beginning.
  LoadGame();
  Step();
  Tap("TapToStartArea");
  EXPECT_TRUE(Tutorial()->isTutorialActive);
  ASSERT_TRUE(driver->RunUntil([&] { return Shown(Tutorial()->moveTutorial); }, 120));
}

}  // namespace
}  // namespace sv::testing

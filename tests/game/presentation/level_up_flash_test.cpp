/*
 * Plays the real game scene up to a level-up and checks that the word on LevelUpCanvas appears
 * with the new level's number, waits out a pause and then hides. SetUp starts a run from the menu
 * and keeps the experience script and the label's object; FillTheBar then brings on each level-up.
 */
#include "game/presentation/level_up_flash.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/run/exp_logic.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

class LevelUpWord : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
    LoadGame();
    Step();
    Script<MenuLogic>()->Button_Menu_TapToStart();
    Step(5);
    exp = Script<ExpLogic>();
    ASSERT_NE(exp, nullptr);
    GameObject* canvas = engine->scene().Find("LevelUpCanvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetComponent<LevelUpFlash>(), nullptr);
    word = &canvas->GetComponent<LevelUpFlash>()->label->gameObject();
  }
  // Filling up to LevelMaxEXP, whatever it is at the time, lets the same helper serve every level.
  void FillTheBar() {
    while (exp->currEXP < exp->LevelMaxEXP) exp->AddEXP();
    Step();  // the level-up happens in the next update
  }
  bool Showing() const { return word->ActiveInHierarchy(); }
  std::string Shown() const { return word->GetComponent<Text>()->text; }

  ExpLogic* exp = nullptr;
  GameObject* word = nullptr;
};

// Each level-up shows its number briefly; a pause holds it, and it goes once the game goes on.
TEST_F(LevelUpWord, EachLevelUpShowsItsNumberBriefly) {
  EXPECT_FALSE(Showing()) << "nothing before the first level-up";
  FillTheBar();
  ASSERT_EQ(exp->Level, 2);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(Shown(), "LEVEL 2");

  engine->time.timeScale = 0;
  // 180 frames are 3 s, twice the word's stay, so a countdown in real time would have hidden it by
  // now.
  Step(180);
  EXPECT_TRUE(Showing()) << "a frozen game holds the word";
  engine->time.timeScale = 1;
  Step(90);
  EXPECT_FALSE(Showing()) << "gone about a second and a half later";

  // A second level-up shows that the hidden word comes back with fresh text.
  FillTheBar();
  EXPECT_TRUE(Showing());
  EXPECT_EQ(Shown(), "LEVEL 3");
}

}  // namespace
}  // namespace sv::testing

#include "game/run/shown_while_playing.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/names/profile_keys.h"
#include "game/run/collision_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// The quick-slot panel of the real "game" scene, followed through a whole run.
class PanelThroughARun : public GameSceneFixture {
 protected:
  void Load(int gameplayTutorialPassed) {
    Prefs::SetInt(keys::kTutorialPassedGameplay, gameplayTutorialPassed);
    Prefs::SetInt(keys::kGems, 5);  // the revive is paid for
    LoadGame();
    Step();
    panel = engine->scene().Find("PowerupSlotsHud")->FindChild("PowerupSlots");
  }
  void Hit() {
    GameObject* rock = engine->scene().Create("Rock");
    rock->SetTag(tags::kEnemy);
    Script<PlayerDeath>()->Player->GetComponent<CollisionLogic>()->HitBy(*rock);
    Step(2);  // the death handling sees the hit, the panel the death
  }
  bool Shown() const { return panel && panel->ActiveInHierarchy(); }
  std::string State() { return RunStateName(*engine); }

  GameObject* panel = nullptr;
};

TEST_F(PanelThroughARun, ShownOnlyWhileTheRunIsPlayed) {
  Load(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(State(), "menu");
  EXPECT_FALSE(Shown()) << "hidden in the menu";

  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step(10);
  ASSERT_EQ(State(), "playing");
  EXPECT_TRUE(Shown());

  Hit();
  ASSERT_EQ(State(), "revive");
  EXPECT_FALSE(Shown()) << "hidden while the ship is down on the revive offer";
  Script<PlayerDeath>()->ExtraLifePopupRef->PayWithCashButton->Click();
  Step(60 * 3 + 10);  // the countdown, on real time
  ASSERT_EQ(State(), "playing");
  EXPECT_TRUE(Shown()) << "back once the run goes on";

  Hit();  // the second death ends the run
  EXPECT_FALSE(Shown());
  for (int second = 0; second < 6; ++second) {
    Step(60);
    EXPECT_FALSE(Shown()) << "still hidden " << second + 1 << " s after the final death, "
                          << State();
  }
}

}  // namespace
}  // namespace sv::testing

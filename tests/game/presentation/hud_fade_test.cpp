/*
 * Loads the real game scene and checks how opaque the top display lines are on the menu, in play,
 * with the ship beneath one, and after it leaves. ShipUnder turns a line's place on the screen
 * into a world position for the ship, and Shown reads the resulting alpha after enough frames for
 * the fade to settle.
 */
#include "game/presentation/hud_fade.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

// The run's display over a run of the real scene, past the first-time tutorials.
class HudOverTheShip : public GameSceneFixture {
 protected:
  // The tutorial mark is stored before LoadGame so that the scene finds it there from its first
  // frame.
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
    LoadGame();
    Step();
    ship = engine->scene().FindWithTag(tags::kPlayer);
    ASSERT_NE(ship, nullptr);
  }
  CanvasGroup* LineGroup(const char* name) const {
    GameObject* line = engine->scene().Find(name);
    return line ? line->GetComponent<CanvasGroup>() : nullptr;
  }
  // A missing line gives -1, which no expected alpha matches, so the check fails instead of
  // following a null pointer.
  float Shown(const char* name) const {
    GameObject* line = engine->scene().Find(name);
    return line ? CanvasGroup::AlphaAt(*line) : -1;
  }
  // Puts the ship's centre on the middle of a top line of the display.
  void ShipUnder(const char* name) {
    Rect r = engine->scene().Find(name)->GetComponent<RectTransform>()->ScreenRect();
    const Camera& camera = engine->scene().Part<Camera>();
    ship->transform.SetPosition(camera.ScreenToWorldPoint({r.x + r.w / 2, r.y + r.h / 2}));
  }

  GameObject* ship = nullptr;
};

TEST_F(HudOverTheShip, HiddenOnTheMenuFadedUnderTheShipAndBackAfter) {
  for (const char* line : {"ScoreText", "HighScoreText", "MoneyText", "CashText"}) {
    EXPECT_FLOAT_EQ(Shown(line), 0) << line << " is not shown on the menu";
  }
  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step(30);
  ASSERT_TRUE(Script<GameManager>()->bIsPlaying);
  EXPECT_FLOAT_EQ(Shown("ScoreText"), 1);

  ShipUnder("ScoreText");
  // Thirty frames are half a second, time for the fade to reach its end value before it is read.
  Step(30);
  EXPECT_NEAR(Shown("ScoreText"), 0.25f, 0.01f) << "faded while the ship is beneath it";
  EXPECT_FLOAT_EQ(Shown("MoneyText"), 1) << "the far corner stays as it is";

  ship->transform.SetPosition({0, 0});
  Step(30);
  EXPECT_FLOAT_EQ(Shown("ScoreText"), 1) << "back once the ship has moved on";
}

}  // namespace
}  // namespace sv::testing

#pragma once
#include <optional>
#include <string>

#include "engine/core/scene.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "game/names/profile_keys.h"
#include "game/progression/daily_reward_item_ui.h"
#include "game/progression/daily_reward_system.h"
#include "platform/desktop/desktop_calendar.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/support/fake_rewarded_video.h"

namespace sv::testing {

namespace keys = profile_keys;

inline constexpr CalendarDate kToday{2026, 12, 24};
// The United States pattern: "12/24/2026".
inline constexpr ShortDatePattern kUsDates{ShortDatePattern::Order::MonthDayYear, '/', false};

// The real "game" scene on a profile with the three tutorials passed, a calendar fixed on
// Christmas Eve 2026 writing United States dates, a video network the test drives, and taps
// that go through the interface's event system.
class DailyRewardFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Calendar::Install(&calendar);
    PassTutorials();
  }
  void TearDown() override {
    Calendar::Install(nullptr);
    GameSceneFixture::TearDown();
  }

  static void PassTutorials() {
    for (auto key : {keys::kTutorialPassedGameplay, keys::kTutorialPassedPowerups,
                     keys::kTutorialPassedShop}) {
      Prefs::SetInt(key, 1);
    }
  }
  // Loads the scene and runs its first frames: the popup decides whether it opens.
  void Open() {
    LoadGame();
    Step(2);
  }
  DailyRewardSystem* Popup() const {
    GameObject* canvas = engine->scene().Find("DailyRewardCanvas");
    return canvas && !canvas->IsDestroyed() ? canvas->GetComponent<DailyRewardSystem>() : nullptr;
  }
  bool Shown() const {
    DailyRewardSystem* popup = Popup();
    return popup && popup->gameObject().ActiveInHierarchy();
  }
  static bool Visible(const Ref<Button>& button) {
    return button.Alive() && button->gameObject().ActiveInHierarchy();
  }
  // Presses and releases over the middle of a button, as a finger would, then lets the claim's
  // end-of-frame step run.
  void Tap(const Ref<Button>& button) {
    ASSERT_TRUE(Visible(button));
    Rect r = button->gameObject().GetComponent<RectTransform>()->ScreenRect();
    Vec2 screen = engine->camera.screenSize;
    Vec2 at{(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
    driver->Press(driver->Frame(), at);
    driver->Release(driver->Frame() + 1, at);
    Step(3);
  }
  // The index of the framed tile; -1 when none is.
  int FramedDay() const {
    int framed = -1;
    const auto& days = Popup()->dailyRewards;
    for (size_t i = 0; i < days.size(); ++i) {
      if (days[i].itemUI->border->ActiveSelf()) {
        EXPECT_EQ(framed, -1) << "two tiles framed";
        framed = static_cast<int>(i);
      }
    }
    return framed;
  }

  ScopedFakeRewardedVideo network;
  DesktopCalendar calendar{kToday, kUsDates};
};

}  // namespace sv::testing

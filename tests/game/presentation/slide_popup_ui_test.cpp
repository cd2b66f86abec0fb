/*
 * Drives a sliding popup frame by frame in a simulated window and checks where its panel, its
 * overlay and its open state end up. The fixture hands a panel and an overlay to the popup and
 * runs one frame; the tests then call Open or Close, move a pointer and let frames pass. Position
 * is read back as the panel's anchored y, -800 when closed and 0 when open. A full slide takes 60
 * frames at 800 px/s, so 70 frames leave the panel at rest. The last test builds its own world for
 * the variant that also scales.
 */
#include "game/presentation/slide_popup_ui.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

using uitest::UiWorld;

// A panel that slides up from 800 reference px below the middle of a 1920x1080 screen (1280x720
// window: 2/3 of a screen pixel per reference pixel), over a darkening overlay. It settles open
// once released at or above half way.
class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = world.MakeScreen("PopupCanvas");
    overlay = world.MakeImage("Overlay", &screen->gameObject(), {0, 0}, {1920, 1080});
    overlay->color = {0, 0, 0, 0};
    RectTransform* root = world.MakeRect("Popup", &screen->gameObject(), {0, 0}, {1920, 1080});
    panel = world.MakeImage("Panel", &root->gameObject(), {0, 0}, {900, 600})
                ->GetComponent<RectTransform>();
    popup = root->gameObject().AddComponent<SlidePopupUI>();
    popup->direction = EDirection::Vertical;
    popup->canvas = screen;
    popup->content = panel;
    popup->backgroundBlackOverlay = overlay;
    popup->closedPosition = -800;
    popup->openPosition = 0;
    popup->minOpenPosition = 0.5f;
    // The first frame must run after the fields above are set: the tests start from the closed
    // state it leaves, with the panel switched off.
    world.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  float Y() const { return panel->AnchoredPosition().y; }
  // The panel's centre in window pixels.
  Vec2 PanelCentre() const {
    Rect r = panel->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  UiWorld world{{1280, 720}};
  Screen* screen = nullptr;
  Image* overlay = nullptr;
  RectTransform* panel = nullptr;
  SlidePopupUI* popup = nullptr;
};

TEST_F(PopupFixture, OpensAndClosesAtItsSpeedsWithTheOverlayInStep) {
  EXPECT_FALSE(panel->gameObject().ActiveSelf()) << "a closed panel is switched off";
  EXPECT_FALSE(popup->isOpen);
  EXPECT_FALSE(overlay->Enabled());

  popup->Open();
  Frames(30);  // half a second at 800 px/s: half way
  // One frame moves the panel 800 / 60 = 13.3 px, so a tolerance of 15 allows for being one frame
  // early or late.
  EXPECT_NEAR(Y(), -400, 15);
  EXPECT_TRUE(popup->isOpen);
  EXPECT_NEAR(overlay->color.a, 0.25f, 0.02f);
  EXPECT_TRUE(overlay->Enabled());
  Frames(40);
  EXPECT_FLOAT_EQ(Y(), 0);
  EXPECT_FALSE(popup->IsOpening()) << "opening ends once the panel is there";
  EXPECT_FLOAT_EQ(overlay->color.a, 0.5f);

  popup->Close();
  Frames(70);
  EXPECT_FLOAT_EQ(Y(), -800);
  Frames(1);
  EXPECT_FALSE(panel->gameObject().ActiveSelf());
  EXPECT_FALSE(popup->isOpen);
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_FALSE(overlay->Enabled());
}

TEST_F(PopupFixture, AFrozenGameFreezesThePopup) {
  world.engine.time.timeScale = 0;
  popup->Open();
  Frames(30);
  EXPECT_FLOAT_EQ(Y(), -800);
  world.engine.time.timeScale = 1;
  // The request made while time stood still is not lost: the panel slides the whole way without a
  // second Open.
  Frames(70);
  EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(PopupFixture, AHeldFingerHoldsTheMotionUntilReleaseUnlessDraggingIsOff) {
  for (bool canDrag : {true, false}) {
    SCOPED_TRACE(canDrag);
    popup->canDrag = canDrag;
    popup->Open();
    world.engine.input.PressPointer({20, 20});  // a finger down away from the panel
    Frames(30);
    if (canDrag) {
      EXPECT_FLOAT_EQ(Y(), -800);
    } else {
      EXPECT_GT(Y(), -800);
    }
    world.engine.input.ReleasePointer({20, 20});
    Frames(70);
    EXPECT_FLOAT_EQ(Y(), 0);
    popup->Close();
    // Both passes share one popup, so the panel has to be back at -800 before dragging is switched
    // off for the second.
    Frames(72);
    ASSERT_FLOAT_EQ(Y(), -800);
  }
}

TEST_F(PopupFixture, AReleasedPanelSettlesOpenOrClosedByHowFarItIs) {
  struct Case {
    float dragDown;  // reference px the player pulls the open panel down
    bool staysOpen;
  };
  // The threshold is half way: 400 px down is still open, a little more closes it.
  for (Case c : {Case{100, true}, Case{390, true}, Case{410, false}, Case{700, false}}) {
    SCOPED_TRACE(c.dragDown);
    popup->Open();
    Frames(70);
    ASSERT_FLOAT_EQ(Y(), 0);
    float scale = screen->ScaleFactor();
    Vec2 from = PanelCentre();
    // The drag is given in reference px but the pointer moves in window pixels: 390 px down is 390
    // * 2/3 = 260 on screen. Window y grows upwards, hence the minus.
    Vec2 to = from - Vec2{0, c.dragDown * scale};
    world.Down(from);
    for (int i = 1; i <= 4; ++i) world.MoveTo(from + (to - from) * (i / 4.0f));
    EXPECT_NEAR(Y(), -c.dragDown, 0.5f) << "the panel follows the finger";
    world.Up(to);
    Frames(70);
    EXPECT_FLOAT_EQ(Y(), c.staysOpen ? 0 : -800);
    EXPECT_EQ(panel->gameObject().ActiveSelf(), c.staysOpen);
    // A panel that settled open is closed by hand, so that the next case also opens it from -800.
    if (c.staysOpen) {
      popup->Close();
      Frames(72);
    }
  }
}

TEST_F(PopupFixture, ADragCannotPushThePanelPastItsEnds) {
  popup->Open();
  Frames(70);
  Vec2 from = PanelCentre();
  world.Down(from);
  // 300 window pixels are 450 reference px above the open end, and the 2000 below are 3000, far
  // beyond the 800 of travel.
  world.MoveTo(from + Vec2{0, 300});
  EXPECT_FLOAT_EQ(Y(), 0);
  world.MoveTo(from - Vec2{0, 2000});
  EXPECT_FLOAT_EQ(Y(), -800);
  world.Up(from - Vec2{0, 2000});
}

TEST(SlidePopupAdvanced, ScalesBetweenItsClosedAndOpenSizes) {
  UiWorld world;
  Screen* screen = world.MakeScreen("PopupCanvas");
  RectTransform* root = world.MakeRect("Popup", &screen->gameObject(), {0, 0}, {1920, 1080});
  RectTransform* panel = world.MakeRect("Panel", &root->gameObject(), {0, 0}, {600, 400});
  auto* popup = root->gameObject().AddComponent<SlidePopupUI>();
  popup->advancedTransform = true;
  popup->direction = EDirection::Vertical;
  popup->content = panel;
  popup->closedPosition = -600;
  popup->openPosition = 0;
  popup->minOpenPosition = 0.5f;
  popup->advanced_closedPosition = {0, -600};
  popup->advanced_openPosition = {0, 0};
  popup->advanced_closedScale = {0.5f, 0.5f};
  world.Frame();
  popup->Open();
  for (int i = 0; i < 23; ++i) world.Frame();  // 300 of 600 px
  // Half way between the scales 0.5 and 1 is 0.75. After 23 frames the panel has moved about 307
  // of 600 px, which gives 0.756, within the tolerance.
  EXPECT_NEAR(panel->transform().localScale.x, 0.75f, 0.02f);
  for (int i = 0; i < 30; ++i) world.Frame();
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
  EXPECT_FALSE(popup->IsOpening());
}

}  // namespace
}  // namespace sv

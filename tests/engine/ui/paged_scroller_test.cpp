#include "engine/ui/paged_scroller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

using uitest::UiWorld;

// A 600 x 400 viewport in the middle of a 1920x1080 screen showing four pages.
class ScrollerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen* screen = world.MakeScreen("Ships");
    Image* viewport = world.MakeImage("Viewport", &screen->gameObject(), {0, 0}, {600, 400});
    viewport->gameObject().AddComponent<RectMask>();
    RectTransform* content = world.MakeRect("Content", &viewport->gameObject(), {0, 0}, {0, 0});
    for (int i = 0; i < 4; ++i) {
      Image* page =
          world.MakeImage("Page" + std::to_string(i), &content->gameObject(), {0, 0}, {500, 300});
      pages.push_back(page->GetComponent<RectTransform>());
    }
    scroller = viewport->gameObject().AddComponent<PagedScroller>();
    scroller->content = content;
    scroller->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
    world.Frame();
  }
  // Drags horizontally from the centre by `dx` screen px over a few frames and lets go.
  void Swipe(float dx) {
    Vec2 c{960, 540};
    world.Down(c);
    for (int i = 1; i <= 4; ++i) world.MoveTo(c + Vec2{dx * i / 4, 0});
    world.Up(c + Vec2{dx, 0});
  }
  void Settle() {
    for (int i = 0; i < 120 && !scroller->IsSettled(); ++i) world.Frame();
  }
  UiWorld world;
  PagedScroller* scroller = nullptr;
  std::vector<RectTransform*> pages;
  std::vector<int> changes;
};

TEST_F(ScrollerFixture, PagesSitSideBySide) {
  EXPECT_EQ(scroller->PageCount(), 4);
  EXPECT_FLOAT_EQ(scroller->Spacing(), 600);
  EXPECT_NEAR(pages[0]->ScreenRect().x, 710, 1e-3f);
  EXPECT_NEAR(pages[2]->ScreenRect().x, 710 + 1200, 1e-3f);
  // Page 1 lies outside the viewport's mask: touches there do not reach it.
  EXPECT_EQ(UiEventSystem::Raycast(world.engine, {960 + 600, 540}), nullptr);
}

TEST_F(ScrollerFixture, ReleaseSnapsToAPage) {
  struct Step {
    float dx;
    int page;
  };
  const Step steps[] = {
      {-80, 0},    // under a fifth of a page: back to where it was
      {-150, 1},   // a quarter page to the left: the next page
      {-700, 2},   // more than a page: the nearest
      {400, 1},    // back
      {-2000, 3},  // past the end: the last page
      {-500, 3},  {5000, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dx);
    Swipe(s.dx);
    EXPECT_EQ(scroller->TargetPage(), s.page);
    Settle();
    EXPECT_TRUE(scroller->IsSettled());
    EXPECT_EQ(scroller->CurrentPage(), s.page);
    EXPECT_FLOAT_EQ(scroller->Offset(), s.page * 600.0f);
    EXPECT_NEAR(pages[s.page]->ScreenRect().x, 710, 1e-3f);
  }
  // A fast swipe reports the pages it was seen on, not every page it crossed.
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1, 2, 3, 1, 0}));
}

TEST_F(ScrollerFixture, NextPreviousAndJumps) {
  scroller->NextPage();
  scroller->NextPage();
  Settle();
  EXPECT_EQ(scroller->CurrentPage(), 2);
  scroller->PreviousPage();
  EXPECT_EQ(scroller->TargetPage(), 1);
  scroller->GoToPage(9, true);
  EXPECT_EQ(scroller->CurrentPage(), 3);
  EXPECT_TRUE(scroller->IsSettled());
  scroller->GoToPage(-3, true);
  EXPECT_EQ(scroller->CurrentPage(), 0);
}

TEST_F(ScrollerFixture, SettlesWhileTheGameStandsStill) {
  world.engine.time.timeScale = 0;
  scroller->NextPage();
  Settle();
  EXPECT_EQ(scroller->CurrentPage(), 1);
  EXPECT_TRUE(scroller->IsSettled());
}

TEST_F(ScrollerFixture, TapOnAPageButtonStillClicks) {
  auto* button = pages[0]->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Tap({960, 540});
  EXPECT_EQ(clicks, 1);
  Swipe(-300);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scroller->TargetPage(), 1);
}

}  // namespace
}  // namespace sv

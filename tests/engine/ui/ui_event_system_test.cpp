/*
 * Drives the interface's touch handling end to end: a world with screens, images and controls gets
 * pointer input, and the tests check which handlers ran and how the controls look. Most tests
 * share a fixture with two buttons whose listeners append their names to one list, so comparing
 * that list shows both who was clicked and how often. Since the list grows until a test clears it,
 * an unchanged list after a second tap means that tap did nothing. The toggle and drag tests build
 * worlds of their own, and two small components defined here stand in as a touch filter and a drag
 * receiver.
 */
#include "engine/ui/ui_event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

using uitest::UiWorld;

// Two buttons side by side on a 1920x1080 screen: A centred at (760, 540), B at (1160, 540),
// each 200 x 100 reference px (the window matches the reference, so pixels are reference px).
class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = world.MakeScreen("Menu");
    a = MakeButton("A", {-200, 0});
    b = MakeButton("B", {200, 0});
  }
  // The listener captures the name by value, because it outlives this call and the reference may
  // be to a temporary. It also captures the fixture, so the button must not be clicked once the
  // fixture is gone.
  Button* MakeButton(const std::string& name, Vec2 pos) {
    Image* img = world.MakeImage(name, &screen->gameObject(), pos, {200, 100});
    auto* button = img->gameObject().AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  UiWorld world;
  Screen* screen = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  std::vector<std::string> clicks;
  // With A spanning x 660 to 860 and B 1060 to 1260, both at y 490 to 590, the first two points
  // are the button centres and the third misses both.
  static constexpr Vec2 kOnA{760, 540}, kOnB{1160, 540}, kOutside{100, 100};
};

// One press and release, with the names expected in the click list afterwards.
struct Gesture {
  const char* name;
  Vec2 down, up;
  bool sameFrame;
  std::vector<std::string> clicks;
};

TEST_F(ButtonFixture, ClickNeedsDownAndUpOnTheSameButton) {
  const Gesture gestures[] = {
      {"down and up on A", kOnA, kOnA, false, {"A"}},
      {"tap between two frames", kOnB, kOnB, true, {"B"}},
      {"down on A, up on B", kOnA, kOnB, false, {}},
      {"down on A, up outside", kOnA, kOutside, false, {}},
      {"down outside, up on A", kOutside, kOnA, false, {}},
      {"up at the other end of A", {670, 500}, {850, 580}, false, {"A"}},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    clicks.clear();
    world.engine.input.PressPointer(g.down);
    // Without this frame the press and release both arrive before the next update, so a quick tap
    // must not be lost just because no frame saw the pointer held.
    if (!g.sameFrame) world.Frame();
    world.engine.input.ReleasePointer(g.up);
    world.Frame();
    // A second frame with no new input would expose a click delivered twice.
    world.Frame();
    EXPECT_EQ(clicks, g.clicks);
  }
}

TEST_F(ButtonFixture, HandlersRunInOrderOncePerClick) {
  std::vector<int> order;
  a->onClick.RemoveAllListeners();
  a->onClick.AddListener([&] { order.push_back(1); });
  // The value returned by AddListener is the handle for removing just this listener; the others
  // keep their order.
  size_t second = a->onClick.AddListener([&] { order.push_back(2); });
  a->onClick.AddListener([&] { order.push_back(3); });
  world.Tap(kOnA);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  a->onClick.RemoveListener(second);
  world.Tap(kOnA);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(ButtonFixture, PressesThatMustNotClick) {
  struct Blocker {
    const char* name;
    std::function<void()> apply;
    std::function<void()> undo;
  };
  // Added once for all cases, so each undo followed by a working tap also shows that a group with
  // its flags on does not block the button.
  CanvasGroup* group = screen->gameObject().AddComponent<CanvasGroup>();
  const Blocker blockers[] = {
      {"not interactable", [&] { a->interactable = false; }, [&] { a->interactable = true; }},
      {"button disabled", [&] { a->SetEnabled(false); }, [&] { a->SetEnabled(true); }},
      {"screen object hidden", [&] { screen->Hide(); }, [&] { screen->Show(); }},
      {"screen component off", [&] { screen->SetEnabled(false); },
       [&] { screen->SetEnabled(true); }},
      {"group not interactable", [&] { group->interactable = false; },
       [&] { group->interactable = true; }},
      {"group lets touches through", [&] { group->blocksRaycasts = false; },
       [&] { group->blocksRaycasts = true; }},
  };
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.name);
    clicks.clear();
    blocker.apply();
    world.Tap(kOnA);
    EXPECT_TRUE(clicks.empty());
    blocker.undo();
    world.Tap(kOnA);
    // The list was not cleared after the blocked tap, so exactly one entry also rules out a
    // blocked click that turns up late.
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  }
}

TEST_F(ButtonFixture, ScreenHiddenBetweenDownAndUpCancelsTheClick) {
  world.Down(kOnA);
  screen->Hide();
  world.Up(kOnA);
  // Shown again before the last frame, so a press that was merely suspended while hidden would get
  // its chance to click here.
  screen->Show();
  world.Frame();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonFixture, DisabledLookAndPressedLook) {
  Image* img = a->GetComponent<Image>();
  world.Frame();
  EXPECT_EQ(img->tint, a->normalColor);
  world.Down(kOnA);
  EXPECT_TRUE(a->IsPressed());
  EXPECT_EQ(img->tint, a->pressedColor);
  world.Up(kOnA);
  EXPECT_EQ(img->tint, a->normalColor);
  // The button's own interactable flag stays on; the disabled tint must come from the group on its
  // ancestor, and is checked after a frame has run.
  screen->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  world.Frame();
  EXPECT_EQ(img->tint, a->disabledColor);
}

TEST_F(ButtonFixture, TopmostElementTakesTheTouch) {
  // A panel over A (later sibling draws above) swallows the touch.
  Image* cover = world.MakeImage("Cover", &screen->gameObject(), {-200, 0}, {300, 300});
  world.Tap(kOnA);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(UiEventSystem::Raycast(world.engine, kOnA), &cover->gameObject());
  // A picture that takes no touches does not.
  cover->raycastTarget = false;
  world.Tap(kOnA);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  // A higher screen above takes touches first; a lower one does not.
  clicks.clear();
  Screen* popup = world.MakeScreen("Popup", 5);
  // Fills the whole 1920 x 1080 screen, so it covers A at order 5. Below the menu at order -1 it
  // is still what a touch finds at the outside point, where the menu has nothing.
  Image* back = world.MakeImage("Back", &popup->gameObject(), {0, 0}, {1920, 1080});
  world.Tap(kOnA);
  EXPECT_TRUE(clicks.empty());
  popup->sortOrder = -1;
  world.Tap(kOnA);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_NE(UiEventSystem::Raycast(world.engine, kOutside), nullptr);
  (void)back;
}

TEST_F(ButtonFixture, LabelOnAButtonPassesTheClickUp) {
  Image* label = world.MakeImage("Label", &a->gameObject(), {0, 0}, {100, 40});
  world.Tap(kOnA);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  // The raycast reports the label itself, the topmost element hit; the click is then handled by
  // the button on its parent.
  EXPECT_EQ(UiEventSystem::Raycast(world.engine, kOnA), &label->gameObject());
}

// Accepts only the left half of its element.
class LeftHalfFilter : public Component, public UiRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vec2 p, const Camera* camera) const override {
    EXPECT_EQ(camera, nullptr);
    // For A the left edge is 660, so points left of 760 pass: 700 is accepted and 820 refused. The
    // 100 is half the button's width and holds only while pixels equal reference units.
    return p.x < GetComponent<RectTransform>()->ScreenRect().x + 100;
  }
};

TEST_F(ButtonFixture, TouchFilterNarrowsTheButton) {
  a->gameObject().AddComponent<LeftHalfFilter>();
  world.Tap({700, 540});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  world.Tap({820, 540});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ButtonFixture, ReportsWhetherThePointerIsOverTheInterface) {
  world.Down(kOnA);
  EXPECT_TRUE(world.events.PointerOverUi());
  // The pointer is still held down here, so the answer follows its present position and not the
  // element it pressed.
  world.MoveTo(kOutside);
  EXPECT_FALSE(world.events.PointerOverUi());
  world.Up(kOutside);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonFixture, HandlerMayDestroyItsOwnButton) {
  // Runs after the fixture's listener, so the click is recorded before the button is destroyed
  // from inside its own event. The pointer a is not used after the first tap.
  a->onClick.AddListener([this] { world.engine.scene().Destroy(&a->gameObject()); });
  world.Tap(kOnA);
  world.Frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  world.Tap(kOnA);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST(Toggle, ClickFlipsNotifiesAndShowsItsGraphic) {
  UiWorld world;
  Screen* screen = world.MakeScreen("Settings");
  Image* box = world.MakeImage("Sound", &screen->gameObject(), {0, 0}, {100, 100});
  GameObject* check = world.engine.scene().Create("Check", &box->gameObject());
  GameObject* cross = world.engine.scene().Create("Cross", &box->gameObject());
  auto* toggle = box->gameObject().AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->offGraphic = cross;
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->ActiveSelf());
  EXPECT_FALSE(cross->ActiveSelf());

  world.Tap({960, 540});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->ActiveSelf());
  EXPECT_TRUE(cross->ActiveSelf());
  world.Tap({960, 540});
  EXPECT_TRUE(toggle->IsOn());
  // Only the two taps are listed: the silent set to true before them left no entry.
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  // Showing a stored setting tells nobody; setting the same state again neither.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(false);
  EXPECT_EQ(heard.size(), 2u);
  toggle->interactable = false;
  world.Tap({960, 540});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(heard.size(), 2u);
}

// Records drag events and their deltas.
class DragProbe : public Component, public UiDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData& e) override {
    events.push_back("drag");
    // Summing the deltas lets the test compare the total with the whole distance moved.
    total += e.delta;
  }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
  std::vector<std::string> events;
  Vec2 total;
};

// The panel has the drag handler and the tile on it has the button, so one press can become either
// a drag for the parent or a click for the child.
TEST(UiDrag, DragEventsAddUpAndCancelTheClickBelow) {
  UiWorld world({3840, 2160});  // two screen pixels per reference pixel
  Screen* screen = world.MakeScreen("Shop");
  Image* panel = world.MakeImage("Panel", &screen->gameObject(), {0, 0}, {1000, 500});
  auto* probe = panel->gameObject().AddComponent<DragProbe>();
  Image* tile = world.MakeImage("Tile", &panel->gameObject(), {0, 0}, {200, 200});
  auto* button = tile->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  const Vec2 start{1920, 1080};
  world.Down(start);
  world.MoveTo(start + Vec2{12, 0});  // 6 reference px: below the threshold
  EXPECT_TRUE(probe->events.empty());
  EXPECT_TRUE(button->IsPressed());
  world.MoveTo(start + Vec2{40, 4});
  world.MoveTo(start + Vec2{40, 4});  // no movement, no event
  world.MoveTo(start + Vec2{100, 10});
  world.Up(start + Vec2{130, 10});
  // The drags come from the moves to (40, 4) and (100, 10) and from the release at (130, 10),
  // which still reports its last stretch before the end.
  EXPECT_EQ(probe->events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
  // The full way from the press: the 12 pixels moved before the drag began are included, not
  // dropped.
  EXPECT_EQ(probe->total, (Vec2{130, 10}));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());

  // A small wobble stays a click.
  world.Down(start);
  // 8 pixels each way is about 11.3 in a straight line, or 5.7 reference px, less than the 6 that
  // began no drag above.
  world.MoveTo(start + Vec2{8, 8});
  world.Up(start + Vec2{8, 8});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sv

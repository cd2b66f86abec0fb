#include "engine/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

namespace sv::uitest {
namespace {

// Buttons laid out as on a game screen, driven through the engine's real input.
class FocusWorld : public UiWorld {
 public:
  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size = {200, 100}) {
    Image* face = MakeImage(name, parent, at, size);
    auto* button = face->gameObject().AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  void Key(sv::Key key) {
    engine.input.PressKey(key);
    Frame();
    engine.input.ReleaseKey(key);
  }
  std::string Focused() {
    Selectable* s = events.Focus().Focused();
    return s ? s->gameObject().name : "";
  }

  std::vector<std::string> clicks;
};

// A 3x2 grid and a lone button below it: first in tree order is the top left one.
struct Grid {
  explicit Grid(FocusWorld& w) {
    screen = w.MakeScreen("Screen");
    GameObject* root = &screen->gameObject();
    const char* names[2][3] = {{"TL", "TM", "TR"}, {"BL", "BM", "BR"}};
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        w.MakeButton(names[row][col], root, {(col - 1) * 400.0f, 200.0f - row * 200.0f});
      }
    }
    lone = w.MakeButton("Lone", root, {350, -300});
  }
  Screen* screen;
  Button* lone;
};

TEST(UiFocus, TheDirectionKeysMoveToTheNearestControlThatWay) {
  FocusWorld w;
  Grid grid(w);
  w.Frame();
  EXPECT_EQ(w.Focused(), "TL");
  EXPECT_FALSE(w.events.Focus().Visible());

  // The first key only shows the focus; the next ones move it.
  struct Step {
    Key key;
    const char* then;
  };
  const Step steps[] = {{Key::Right, "TL"}, {Key::Right, "TM"},  {Key::Right, "TR"},
                        {Key::Right, "TR"},  // nothing further right
                        {Key::Down, "BR"},  {Key::Down, "Lone"}, {Key::Left, "BM"},
                        {Key::Up, "TM"},    {Key::Left, "TL"},   {Key::Up, "TL"}};
  for (const Step& s : steps) {
    w.Key(s.key);
    EXPECT_EQ(w.Focused(), s.then) << static_cast<int>(s.key);
  }
  EXPECT_TRUE(w.events.Focus().Visible());
}

TEST(UiFocus, ConfirmPressesTheFocusedControlAndFlipsAToggle) {
  FocusWorld w;
  Grid grid(w);
  Image* switchFace = w.MakeImage("Switch", &grid.screen->gameObject(), {0, -450}, {200, 80});
  auto* toggle = switchFace->gameObject().AddComponent<Toggle>();
  bool heard = true;
  toggle->onValueChanged.AddListener([&heard](bool on) { heard = on; });
  w.Frame();
  // Just come up: the screen takes no Confirm yet (a tap meant to fire presses nothing).
  w.Key(Key::Confirm);
  EXPECT_TRUE(w.clicks.empty());
  for (int i = 0; i < 30; ++i) w.Frame();
  w.Key(Key::Confirm);
  EXPECT_EQ(w.clicks, std::vector<std::string>{"TL"});
  EXPECT_TRUE(w.events.Focus().Visible());

  w.Key(Key::Down);
  w.Key(Key::Down);
  w.Key(Key::Down);
  ASSERT_EQ(w.Focused(), "Switch");
  w.Key(Key::Confirm);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(heard);

  // A control that takes no presses is passed over and never pressed.
  grid.lone->interactable = false;
  w.Key(Key::Up);
  EXPECT_EQ(w.Focused(), "BM");
  w.Key(Key::Right);
  EXPECT_EQ(w.Focused(), "BR");
  w.Key(Key::Down);
  EXPECT_EQ(w.Focused(), "Switch");
  EXPECT_EQ(w.clicks.size(), 1u);
}

TEST(UiFocus, TheTopScreenWithControlsTakesTheFocusAndThePointerHidesIt) {
  FocusWorld w;
  Grid grid(w);
  // A display without keyboard navigation above it (the in-run display) changes nothing.
  Screen* hud = w.MakeScreen("Hud", 5);
  hud->keyboardNavigation = false;
  w.MakeButton("HudButton", &hud->gameObject(), {0, 450});
  w.Frame();
  w.Key(Key::Right);
  EXPECT_EQ(w.Focused(), "TL");

  // A dialog comes up on top: its first control has the focus, the grid's are out of reach.
  Screen* dialog = w.MakeScreen("Dialog", 10);
  w.MakeButton("Yes", &dialog->gameObject(), {-150, 0});
  w.MakeButton("No", &dialog->gameObject(), {150, 0});
  w.Frame();
  EXPECT_EQ(w.Focused(), "Yes");
  w.Key(Key::Down);
  EXPECT_EQ(w.Focused(), "Yes");
  w.Key(Key::Right);
  EXPECT_EQ(w.Focused(), "No");

  // A group that takes no presses leaves the dialog without candidates: the grid again.
  dialog->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  w.Frame();
  EXPECT_EQ(w.Focused(), "TL");
  dialog->Hide();

  // A touch hides the ring (and draws none); a key shows it again where it was.
  DrawList list;
  w.events.SetDrawList(&list);
  w.Frame();
  size_t withRing = list.Size();
  w.Down({10, 10});
  w.Up({10, 10});
  EXPECT_FALSE(w.events.Focus().Visible());
  list.Clear();
  w.Frame();
  EXPECT_EQ(list.Size() + 4, withRing);  // the plain ring is four quads
  w.Key(Key::Left);
  EXPECT_TRUE(w.events.Focus().Visible());
  EXPECT_EQ(w.Focused(), "TL");
  w.events.SetDrawList(nullptr);
}

TEST(UiFocus, ControlsOffTheWindowAreOutOfReach) {
  FocusWorld w;
  Screen* screen = w.MakeScreen("Screen");
  w.MakeButton("Here", &screen->gameObject(), {0, 0});
  w.MakeButton("ScrolledAway", &screen->gameObject(), {2400, 0});
  w.Frame();
  w.Key(Key::Right);
  w.Key(Key::Right);
  EXPECT_EQ(w.Focused(), "Here");
}

}  // namespace
}  // namespace sv::uitest

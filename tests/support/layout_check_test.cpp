/*
 * Builds small screens in a real engine, runs LayoutFaults over them and checks the lines that
 * come back. The fixture installs the fonts and supplies helpers that add panels, labels and
 * buttons; each test places elements so that they just keep or clearly break one layout rule.
 * Positions are in layout units, which this window shows at two thirds of a pixel each, as the 67
 * px overlap expected further down shows.
 */
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/frame/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_element.h"
#include "platform/sdl/sdl_font.h"

namespace sv::testing {
namespace {

// One screen of plain elements in a 1280x720 window, laid out with the real fonts.
class LayoutCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    fonts = SdlFontSet::Install(error);
    ASSERT_TRUE(fonts) << error;
    // The checker knows a panel by a sprite name that starts with "panel_"; under another name the
    // labels would not be tested against the frame and corners.
    panelArt.name = "panel_dialog";
    panelArt.space = SpriteSpace::Ui;
    // The same size as the element made by Panel, so the art is not stretched and the checker's 30
    // pixel frame and 96 pixel corners apply unscaled.
    panelArt.pixelSize = {1000, 640};
    root = Screen("Dialog", 10);
  }

  // Hides the class of the same name inside the fixture, which is why the component is written
  // sv::Screen.
  GameObject* Screen(const std::string& name, int order) {
    GameObject* object = engine.scene().Create(name);
    object->AddComponent<sv::Screen>()->sortOrder = order;
    return object;
  }
  GameObject* Panel(GameObject* parent) {
    GameObject* panel = ui::Element(engine.scene(), "Panel", parent, {0, 0}, {1000, 640});
    panel->AddComponent<Image>(&panelArt);
    return panel;
  }
  // Wrapping is off unless a test turns it on, so a long text runs past its element instead of
  // breaking into lines.
  Text* Label(GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
              const std::string& text, float fontSize = 40) {
    GameObject* element = ui::Element(engine.scene(), name, parent, at, size);
    auto* label = element->AddComponent<Text>(text);
    label->fontSize = fontSize;
    label->wrap = false;
    return label;
  }
  void ButtonAt(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    ui::Element(engine.scene(), name, parent, at, size)->AddComponent<Button>();
  }
  std::vector<std::string> Faults() { return LayoutFaults(engine); }

  static EngineConfig Window() {
    EngineConfig config;
    config.screenSize = {1280, 720};
    return config;
  }

  // Declared before the engine and so destroyed after it, because the panel images are given this
  // sprite's address.
  Sprite panelArt;
  std::unique_ptr<SdlFontSet> fonts;
  Engine engine{Window()};
  GameObject* root = nullptr;
};

bool Mentions(const std::vector<std::string>& faults, const std::string& what) {
  for (const std::string& f : faults)
    if (f.find(what) != std::string::npos) return true;
  return false;
}

TEST_F(LayoutCheck, ATidyDialogHasNoFaults) {
  GameObject* panel = Panel(root);
  // The element starts at x -450, inside the corner squares that reach to -404, but only the
  // letters are tested, and centring keeps them clear.
  Label(panel, "Title", {0, 250}, {900, 90}, "SETTINGS", 56)->alignH = TextAlignH::Center;
  Label(panel, "Body", {0, 0}, {800, 60}, "Thank you for flying with us!", 32);
  ButtonAt(panel, "Yes", {-180, -200}, {300, 100});
  ButtonAt(panel, "No", {180, -200}, {300, 100});
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheck, LabelsCutByTheirElementsAreNamedWithTheirScreen) {
  Label(root, "Wide", {0, 100}, {200, 60}, "Watch a short video to collect the coins");
  Text* tall = Label(root, "Tall", {0, -100}, {900, 40}, "Two\nlines");
  tall->wrap = true;
  Text* shrunk = Label(root, "Shrunk", {0, -250}, {300, 60}, "Fits once it shrinks a bit");
  shrunk->shrinkToFit = true;
  shrunk->minShrink = 0.3f;
  std::vector<std::string> faults = Faults();
  // Exactly two faults also proves that the shrunk label raises none, since it is measured after
  // shrinking.
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Mentions(faults, "Dialog/Wide: label \"Watch a short")) << faults[0];
  EXPECT_TRUE(Mentions(faults, "wide in an element 200 wide"));
  EXPECT_TRUE(Mentions(faults, "Dialog/Tall:"));
  EXPECT_TRUE(Mentions(faults, "tall in an element 40 tall"));
}

TEST_F(LayoutCheck, LabelsKeepOffThePanelFrameAndOutOfItsCorners) {
  GameObject* panel = Panel(root);
  // As wide as the panel and aligned left, so its letters begin on the frame lines.
  Label(panel, "Edge", {0, 0}, {1000, 60}, "WWWWWWWWWWWWWWWWWWWWW")->alignH = TextAlignH::Left;
  // Spans x 340 to 460 and y -270 to -230 from the panel's centre: within the frame lines at 470
  // and -290, but past 404, where the corner square begins.
  Label(panel, "Corner", {400, -250}, {120, 40}, "NEXT", 28);
  std::vector<std::string> faults = Faults();
  EXPECT_TRUE(Mentions(faults, "Panel/Edge: label \"WWW")) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Mentions(faults, "reaches the panel's frame"));
  EXPECT_TRUE(Mentions(faults, "Panel/Corner: label \"NEXT\" on panel Panel runs into a corner"));
}

TEST_F(LayoutCheck, OverlappingControlsOfOneScreenAreFaultsUnlessOneHoldsTheOther) {
  ButtonAt(root, "Retry", {0, 0}, {300, 100});
  ButtonAt(root, "Shop", {200, 0}, {300, 100});
  GameObject* row = ui::Element(engine.scene(), "Row", root, {0, -300}, {600, 100});
  row->AddComponent<Button>();
  ui::Element(engine.scene(), "Switch", row, {200, 0}, {150, 75})->AddComponent<Toggle>();
  // Below a veil, what the screen drew before it is out of reach.
  ButtonAt(root, "Behind", {0, 300}, {300, 100});
  // Fills the window with an alpha of 0.7, above the checker's 0.3 limit, so the controls gathered
  // before it are dropped. It has to be added after them, while its own children are visited later
  // and still count.
  GameObject* veil = ui::Stretched(engine.scene(), "Veil", root);
  veil->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
  ButtonAt(veil, "InFront", {0, 300}, {300, 100});
  std::vector<std::string> faults = Faults();
  // The first two sit behind the veil as well: none of them overlaps anything in reach.
  EXPECT_EQ(faults, std::vector<std::string>{});

  ButtonAt(veil, "Twin", {100, 300}, {300, 100});
  faults = Faults();
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Mentions(faults, "Dialog/Veil/InFront: overlaps Dialog/Veil/Twin by"));
}

TEST_F(LayoutCheck, ARowOfButtonsThatOverlapIsAFault) {
  ButtonAt(root, "Retry", {0, 0}, {300, 100});
  ButtonAt(root, "Shop", {200, 0}, {300, 100});
  std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  // Retry ends at x 150 and Shop begins at 50, so they share 100 by 100 units, or 66.7 pixels each
  // way, rounded to 67.
  EXPECT_TRUE(Mentions(faults, "Dialog/Retry: overlaps Dialog/Shop by 67x67 px"));
}

TEST_F(LayoutCheck, APanelOfAScreenAboveMayNotCoverATitleUnlessAVeilLiesBetween) {
  Label(root, "Title", {0, 380}, {900, 156}, "GAME OVER", 120);
  GameObject* toast = Screen("Toast", 20);
  // About 867 by 83 pixels, far below the share of the window that makes a veil, so it counts as a
  // drawn piece that can cover a title.
  ui::Element(engine.scene(), "Strip", toast, {0, -80}, {1300, 124}, {0.5f, 1})
      ->AddComponent<Image>();
  std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_TRUE(Mentions(faults, "Toast/Strip: covers the title Dialog Dialog/Title \"GAME OVER\""));

  // Created last, but sort order 15 places it between Dialog at 10 and Toast at 20, so its veil
  // discards the title before the strip is compared with it.
  GameObject* dialog = Screen("Modal", 15);
  ui::Stretched(engine.scene(), "Dim", dialog)->AddComponent<Image>()->color = {0, 0, 0, 0.7f};
  EXPECT_EQ(Faults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sv::testing

#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

using uitest::UiWorld;

// Labels on a screen at the reference size, measured with the test font (letters 0.5 em,
// spaces 0.25 em, lines 1.2 em).
class TextFit : public ::testing::Test {
 protected:
  void SetUp() override { Fonts::Set(FontFace::Regular, &font); }
  void TearDown() override { Fonts::Set(FontFace::Regular, nullptr); }

  Text* Label(const std::string& text, Vec2 box, float size, bool wrap) {
    if (!screen) screen = world.MakeScreen("Hud");
    RectTransform* rt = world.MakeRect("Label", &screen->gameObject(), {0, 0}, box);
    auto* label = rt->gameObject().AddComponent<Text>(text);
    label->fontSize = size;
    label->wrap = wrap;
    label->shrinkToFit = true;
    world.Frame();
    return label;
  }

  uitest::FakeFont font;
  UiWorld world;
  Screen* screen = nullptr;
};

struct FitCase {
  const char* name;
  std::string text;
  Vec2 box;
  bool wrap;
  float minShrink;
  float glyphSize;  // the size every glyph is laid out at
  size_t lines;
};

const FitCase kFits[] = {
    // 20 letters of 20: 400 wide.
    {"fits as it is", "ABCDEFGHIJ", {400, 60}, false, 0.5f, 40, 1},
    {"too wide shrinks by the ratio", "ABCDEFGHIJKLMNOPQRST", {300, 60}, false, 0.5f, 30, 1},
    // Two lines of 48: 96 high.
    {"too tall shrinks by the ratio", "AB\nCD", {400, 72}, false, 0.5f, 30, 2},
    {"never below the least size", "ABCDEFGHIJKLMNOPQRST", {100, 60}, false, 0.5f, 20, 1},
    {"the least size is the label's own choice",
     "ABCDEFGHIJKLMNOPQRST",
     {100, 60},
     false,
     0.25f,
     10,
     1},
    // "aa bb cc dd" is 190 wide on one line; in 100 x 50 it fits once one line holds it all.
    {"wrapped text reflows as it shrinks",
     "aa bb cc dd",
     {100, 50},
     true,
     0.5f,
     40 * 100 / 190.f,
     1},
    {"sizes set in the markup shrink too", "<size=80>AB</size>", {40, 100}, false, 0.5f, 40, 1},
};

TEST_F(TextFit, ShrinksTheWholeLabelUntilItFits) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(c.name);
    Text* label = Label(c.text, c.box, 40, c.wrap);
    label->minShrink = c.minShrink;
    const TextLayout& layout = label->Layout();
    ASSERT_FALSE(layout.glyphs.empty());
    for (const LaidGlyph& g : layout.glyphs) EXPECT_NEAR(g.size, c.glyphSize, 0.02f);
    EXPECT_EQ(layout.lines.size(), c.lines);
    if (c.glyphSize > c.minShrink * 40) {
      EXPECT_LE(layout.size.x, c.box.x + 1e-3f);
      EXPECT_LE(layout.size.y, c.box.y + 1e-3f);
    }
    // The size the label would take is still its own.
    label->shrinkToFit = false;
    EXPECT_NEAR(label->Layout().glyphs.front().size, c.text[0] == '<' ? 80 : 40, 1e-4f);
  }
}

TEST_F(TextFit, PlainTextShowsItsTags) {
  Text* label = Label("<size=500><sprite=0>", {1000, 100}, 40, false);
  label->richText = false;
  const TextLayout& layout = label->Layout();
  EXPECT_EQ(layout.glyphs.size(), 20u);
  EXPECT_TRUE(layout.missingSprites.empty());
  for (const LaidGlyph& g : layout.glyphs) EXPECT_EQ(g.size, 40);
}

}  // namespace
}  // namespace sv

#include "engine/ui/ui_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/inline_sprite_sheet.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/log_capture.h"

namespace sv {
namespace {

using uitest::ExpectRect;
using uitest::UiWorld;

// Bounds of a drawn quad in target pixels (y down).
Rect Bounds(const DrawQuad& q) {
  float x0 = q.v[0].position.x, x1 = x0, y0 = q.v[0].position.y, y1 = y0;
  for (const DrawVertex& v : q.v) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The quads in draw order.
std::vector<DrawQuad> Drawn(const DrawList& list) {
  std::vector<DrawQuad> out;
  for (uint32_t i : list.Order()) out.push_back(list.Quads()[i]);
  return out;
}

class DrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = world.MakeScreen("Hud");
    sprite.name = "bar";
    sprite.space = SpriteSpace::Ui;
    sprite.pixelSize = {200, 40};
    sprite.texture = 3;
    sprite.uv = {0.5f, 0.25f, 0.5f, 0.25f};
  }
  std::vector<DrawQuad> Draw() {
    list.Clear();
    world.Frame();
    UiRenderer::AppendScreens(world.engine, list);
    return Drawn(list);
  }
  UiWorld world{{3840, 2160}};  // two pixels per reference pixel
  Screen* screen = nullptr;
  Sprite sprite;
  DrawList list;
};

TEST_F(DrawFixture, ImageLandsInTargetPixelsAboveTheWorld) {
  Image* img = world.MakeImage("Bar", &screen->gameObject(), {100, 200}, {200, 40});
  img->sprite = &sprite;
  img->color = {1, 0, 0, 0.5f};
  world.Frame();
  list.Clear();
  list.Add(DrawList::WorldLayer(1000), DrawQuad{});
  UiRenderer::AppendScreens(world.engine, list);
  auto quads = Drawn(list);
  ASSERT_EQ(quads.size(), 2u);
  const DrawQuad& q = quads[1];  // the world quad first, whatever its order
  EXPECT_EQ(q.texture, 3u);
  // Centre (960 + 100, 540 + 200) reference px, y up → (2120, 680) px from the top-left.
  ExpectRect(Bounds(q), {2120 - 200, 680 - 40, 400, 80});
  EXPECT_EQ(q.v[0].uv, (Vec2{0.5f, 0.25f}));  // top-left
  EXPECT_EQ(q.v[2].uv, (Vec2{1.0f, 0.5f}));   // bottom-right
  EXPECT_EQ(q.v[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(DrawFixture, PreservedAspectFitsInsideTheRectangle) {
  Image* img = world.MakeImage("Icon", &screen->gameObject(), {0, 0}, {100, 100});
  img->sprite = &sprite;  // 5:1
  img->preserveAspect = true;
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  ExpectRect(Bounds(quads[0]), {1920 - 100, 1080 - 20, 200, 40});
}

TEST_F(DrawFixture, ScreenInsideAScreenDrawsOnceWithItsOwnOrder) {
  world.MakeImage("Back", &screen->gameObject(), {0, 0}, {300, 300})->color = {1, 0, 0, 1};
  GameObject* popupObject =
      world.engine.scene().Create("PowerupSelectCanvas", &screen->gameObject());
  auto* rt = popupObject->AddComponent<RectTransform>();
  rt->Stretch();
  Screen* popup = popupObject->AddComponent<Screen>();
  popup->sortOrder = 3;
  Image* front = world.MakeImage("Front", popupObject, {0, 0}, {100, 100});
  front->color = {0, 1, 0, 1};
  world.MakeImage("Later", &screen->gameObject(), {0, 0}, {50, 50})->color = {0, 0, 1, 1};
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[2].v[0].color, (Color{0, 1, 0, 1}));  // above its parent screen's elements
  EXPECT_EQ(UiEventSystem::Raycast(world.engine, {1920, 1080}), &front->gameObject());
  popup->SetEnabled(false);
  EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(DrawFixture, FillsCutThePicture) {
  Image* img = world.MakeImage("Bar", &screen->gameObject(), {0, 0}, {200, 40});
  img->sprite = &sprite;
  img->type = Image::Type::Filled;
  img->fillAmount = 0.25f;
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  ExpectRect(Bounds(quads[0]), {1920 - 200, 1080 - 40, 100, 80});
  EXPECT_FLOAT_EQ(quads[0].v[1].uv.x, 0.625f);  // a quarter of the sprite's uv width
  img->fillOrigin = Image::FillOrigin::Right;
  quads = Draw();
  ExpectRect(Bounds(quads[0]), {1920 + 100, 1080 - 40, 100, 80});
  // Fractions past the ends fill all or nothing.
  img->fillAmount = 3;
  quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  ExpectRect(Bounds(quads[0]), {1920 - 200, 1080 - 40, 400, 80});
  img->fillAmount = -1;
  EXPECT_TRUE(Draw().empty());
  img->fillAmount = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(Draw().empty());
  // Radial: half a turn from the top, clockwise, covers the right half in two quarters.
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillOrigin = Image::FillOrigin::Top;
  img->fillAmount = 0.5f;
  quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  for (const DrawQuad& q : quads) EXPECT_GE(Bounds(q).x, 1920 - 1e-2f);
  img->fillAmount = 0.1f;  // a sliver: one triangle
  quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].v[2].position, quads[0].v[3].position);
}

TEST_F(DrawFixture, SlicedPanelKeepsItsCorners) {
  Image* img = world.MakeImage("Panel", &screen->gameObject(), {0, 0}, {600, 300});
  img->sprite = &sprite;
  img->type = Image::Type::Sliced;
  img->border = {10, 10, 10, 10};
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 9u);
  ExpectRect(Bounds(quads[0]), {1920 - 600, 1080 + 300 - 20, 20, 20});  // bottom-left corner
  ExpectRect(Bounds(quads[4]), {1920 - 600 + 20, 1080 - 300 + 20, 1160, 560});  // centre
  // Corner texture: 10 of the sprite's 200 px width is 0.025 of uv width 0.5.
  EXPECT_NEAR(quads[0].v[1].uv.x - quads[0].v[0].uv.x, 0.025f, 1e-6f);
}

TEST_F(DrawFixture, GroupsFadeAndMasksClip) {
  auto* group = screen->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Image* view = world.MakeImage("View", &screen->gameObject(), {0, 0}, {100, 100});
  view->gameObject().AddComponent<RectMask>();
  view->color = {1, 1, 1, 0.5f};
  Image* inner = world.MakeImage("Inner", &view->gameObject(), {50, 0}, {100, 100});
  inner->sprite = &sprite;
  Image* away = world.MakeImage("Away", &view->gameObject(), {300, 0}, {100, 100});
  (void)away;
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 2u);  // the view and the clipped inner half; "Away" is cut off
  EXPECT_FLOAT_EQ(quads[0].v[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(quads[1].v[0].color.a, 0.5f);
  ExpectRect(Bounds(quads[1]), {1920, 1080 - 100, 100, 200});
  EXPECT_FLOAT_EQ(quads[1].v[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(quads[1].v[1].uv.x, 0.75f);
  group->alpha = 0;
  EXPECT_TRUE(Draw().empty());
}

TEST_F(DrawFixture, ScreensDrawBySortOrderAndHiddenOnesNot) {
  Screen* top = world.MakeScreen("Top", 10);
  world.MakeImage("T", &top->gameObject(), {0, 0}, {10, 10})->color = {0, 0, 1, 1};
  world.MakeImage("H", &screen->gameObject(), {0, 0}, {10, 10})->color = {0, 1, 0, 1};
  Screen* hidden = world.MakeScreen("Hidden", 20);
  world.MakeImage("X", &hidden->gameObject(), {0, 0}, {10, 10});
  hidden->Hide();
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].v[0].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(quads[1].v[0].color, (Color{0, 0, 1, 1}));
}

TEST_F(DrawFixture, PressedButtonShrinksAndTints) {
  Image* img = world.MakeImage("Retry", &screen->gameObject(), {0, 0}, {200, 100});
  auto* button = img->gameObject().AddComponent<Button>();
  button->pressedScale = 0.9f;
  world.engine.input.PressPointer({1920, 1080});
  auto quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  ExpectRect(Bounds(quads[0]), {1920 - 180, 1080 - 90, 360, 180});
  EXPECT_EQ(quads[0].v[0].color, button->pressedColor);
}

TEST_F(DrawFixture, TextDrawsGlyphsAndInlineSprites) {
  uitest::FakeFont font;
  Fonts::Set(FontFace::Regular, &font);
  InlineSpriteSheet sheet("wallet");
  Sprite coin;
  coin.pixelSize = {64, 64};
  coin.texture = 9;
  sheet.Set(0, &coin);
  RectTransform* rt = world.MakeRect("Money", &screen->gameObject(), {0, 0}, {400, 100});
  auto* label = rt->gameObject().AddComponent<Text>("12 <sprite=0>");
  label->spriteSheet = &sheet;
  label->fontSize = 40;
  label->alignH = TextAlignH::Left;
  label->alignV = TextAlignV::Top;
  auto quads = Draw();
  Fonts::Set(FontFace::Regular, nullptr);
  ASSERT_EQ(quads.size(), 3u);  // "1", "2" and the coin; the space has no picture
  EXPECT_EQ(quads[0].texture, 7u);
  EXPECT_EQ(quads[2].texture, 9u);
  // Glyphs are asked for at their size on screen: 40 reference px at scale 2.
  EXPECT_FLOAT_EQ(font.lastPixelSize, 80);
  // The first glyph: pen at the box's left edge, baseline 32 below its top (y down, ×2).
  float left = 1920 - 400, top = 1080 - 100;
  ExpectRect(Bounds(quads[0]), {left, top + 2 * (32 - 32), 40, 80});
  ExpectRect(Bounds(quads[2]), {left + 2 * 50, top + 2 * (32 + 8 - 40), 80, 80});
}

// A line too wide for its label: glyphs over the edges are cut, those beyond them dropped,
// and nothing of the letters, their shadow or their outline reaches past the rectangle.
TEST_F(DrawFixture, TextIsCutToItsRectangle) {
  uitest::FakeFont font;
  Fonts::Set(FontFace::Regular, &font);
  InlineSpriteSheet sheet("wallet");
  Sprite coin;
  coin.pixelSize = {64, 64};
  coin.texture = 9;
  sheet.Set(0, &coin);
  RectTransform* rt = world.MakeRect("Title", &screen->gameObject(), {0, 0}, {200, 50});
  // Sixteen letters of 15 and a coin of 30: 270 wide, centred, so 35 hang over each side.
  auto* label = rt->gameObject().AddComponent<Text>("ABCDEFGHIJKLMNOP<sprite=0>");
  label->spriteSheet = &sheet;
  label->fontSize = 30;
  label->wrap = false;
  label->alignH = TextAlignH::Center;
  label->shadowOffset = {0, -3};
  label->outlineWidth = 2;
  auto quads = Draw();
  Fonts::Set(FontFace::Regular, nullptr);

  const Rect box{1920 - 200, 1080 - 50, 400, 100};  // target pixels, two per reference pixel
  int letters = 0, cut = 0;
  for (const DrawQuad& q : quads) {
    Rect b = Bounds(q);
    EXPECT_GE(b.x, box.x - 1e-3f);
    EXPECT_LE(b.x + b.w, box.x + box.w + 1e-3f);
    EXPECT_GE(b.y, box.y - 1e-3f);
    EXPECT_LE(b.y + b.h, box.y + box.h + 1e-3f);
    if (q.texture != 7 || q.v[0].color != Color::White()) continue;  // the letters themselves
    ++letters;
    if (b.w < 30 - 1e-3f) {
      ++cut;
      // The picture is cut in step: a third of the glyph's width shows a third of its image.
      EXPECT_NEAR((q.v[1].uv.x - q.v[0].uv.x) / 0.1f, b.w / 30, 1e-4f);
    }
  }
  // "A" and "B" lie left of the box, "C" and "P" are cut, the coin lies beyond it.
  EXPECT_EQ(letters, 14);
  EXPECT_EQ(cut, 2);
  EXPECT_TRUE(
      std::none_of(quads.begin(), quads.end(), [](const DrawQuad& q) { return q.texture == 9; }));
}

TEST_F(DrawFixture, MissingInlineSpriteWarnsOnce) {
  testing::LogCapture log;
  InlineSpriteSheet ranks("ranks");
  RectTransform* rt = world.MakeRect("Rank", &screen->gameObject(), {0, 0}, {400, 100});
  auto* label = rt->gameObject().AddComponent<Text>("<sprite=31>RANK 31");
  label->spriteSheet = &ranks;
  Draw();
  Draw();
  label->text = "<sprite=31>RANK 31 ";
  Draw();
  EXPECT_EQ(log.Matching(LogLevel::Warning, {}).size(), 1u);
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"sprite 31", "\"ranks\""}).size(), 1u);
  // A long label is named by its beginning only, never cut inside a character.
  label->text = "<sprite=32>" + std::string(68, 'x') + "\xC3\xA9" + std::string(100000, 'x');
  Draw();
  auto named = log.Matching(LogLevel::Warning, {"sprite 32", "(label \"<sprite=32>xxx"});
  ASSERT_EQ(named.size(), 1u);
  EXPECT_LT(named[0].size(), 200u);
  EXPECT_NE(named[0].find(">" + std::string(68, 'x') + "...\")"), std::string::npos);
}

}  // namespace
}  // namespace sv

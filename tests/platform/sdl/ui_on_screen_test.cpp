#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/image.h"
#include "engine/ui/inline_sprite_sheet.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_presentation.h"
#include "support/log_capture.h"

namespace sv {
namespace {

using testing::TestDataPath;

// Counts the pixels of a part of a picture that pass a test.
template <class Test>
int Count(const Bitmap& b, Rect r, Test test) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
      n += test(b.Pixel(x, y));
  return n;
}

// A label with an inline sprite on a dark panel, drawn by the real backend offscreen at a
// quarter of the reference size.
TEST(UiOnScreen, LabelsAndPanelsReachThePicture) {
  Engine engine;
  SpriteCatalogue sprites;
  sprites.LoadFolder(TestDataPath("sprites"), SpriteSpace::Ui);
  PresentationOptions options;
  options.video.headless = true;
  options.video.width = 480;
  options.video.height = 270;
  std::string error;
  auto presentation = SdlPresentation::Install(engine, sprites, options, error);
  ASSERT_TRUE(presentation) << error;
  presentation->Renderer().clearColor = {0, 0, 0, 1};
  auto fonts = SdlFontSet::Install(error);
  ASSERT_TRUE(fonts) << error;
  fonts->SetTextureStore(&presentation->Textures());
  UiEventSystem events(&presentation->List());
  engine.AddSystem(&events);
  InlineSpriteSheet sheet("wallet");
  sheet.Set(0, sprites.Find("dot_green", "the label test"));

  GameObject* root = engine.scene().Create("GameUICanvas");
  root->AddComponent<Screen>();
  GameObject* panelObject = engine.scene().Create("Panel", root);
  auto* panel = panelObject->AddComponent<RectTransform>();
  panel->sizeDelta = {1600, 400};
  panelObject->AddComponent<Image>()->color = {0.1f, 0.1f, 0.4f, 1};
  GameObject* labelObject = engine.scene().Create("ScoreText", panelObject);
  labelObject->AddComponent<RectTransform>()->Stretch(40);
  auto* label = labelObject->AddComponent<Text>("Score: 0km <sprite=0>");
  label->face = FontFace::Bold;
  label->fontSize = 160;
  label->alignH = TextAlignH::Center;
  label->spriteSheet = &sheet;

  engine.Frame(1.0f / 60);
  Bitmap picture;
  ASSERT_TRUE(ScreenCapture::Current() && ScreenCapture::Current()->Capture(picture));
  engine.RemoveSystem(&events);
  if (const char* out = std::getenv("STARVANE_UI_PICTURE")) WritePng(out, picture, error);

  // The panel covers the middle (400 x 100 px); the corners stay clear.
  Rect panelPx{40, 85, 400, 100};
  auto dark = [](const uint8_t* p) { return p[0] < 10 && p[1] < 10 && p[2] < 10; };
  EXPECT_EQ(Count(picture, {0, 0, 30, 30}, dark), 900);
  auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  auto green = [](const uint8_t* p) { return p[1] > 150 && p[0] < 100; };
  int letters = Count(picture, panelPx, white);
  EXPECT_GT(letters, 400);  // bold letters 40 px high
  EXPECT_LT(letters, 20000);
  EXPECT_GT(Count(picture, panelPx, green), 50);  // the inline sprite
  // The letters stay inside the label's box.
  EXPECT_EQ(Count(picture, {0, 0, 480, 85}, white), 0);
}

}  // namespace
}  // namespace sv

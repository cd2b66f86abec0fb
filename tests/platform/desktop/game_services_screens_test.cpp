#include "platform/desktop/game_services_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/texture_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_renderer.h"
#include "game/content/game_services_settings.h"
#include "platform/desktop/local_game_services.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_presentation.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

const std::vector<LeaderboardInfo> kBoards{{"board_distance", "Distance"}};
const std::vector<AchievementInfo> kAchievements{
    {"ach_reach", "Reach 100 km", "Fly far in one run.", 0},
    {"ach_travel", "Traveller", "Fly 1,000 km in all.", 1000},
    {"ach_rank", "Veteran", "Reach rank 10.", 0},
};

// Collects the text of every label below the object, so a test can look for a string without
// knowing which child holds it. The root must not be null.
std::vector<std::string> TextsUnder(GameObject* root) {
  std::vector<Text*> texts;
  root->GetComponentsInChildren(texts);
  std::vector<std::string> out;
  for (Text* t : texts) out.push_back(t->text);
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& want) {
  return std::find(texts.begin(), texts.end(), want) != texts.end();
}

class GameServicesScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services = std::make_unique<LocalGameServices>(dir.File("records.db"), kBoards, kAchievements);
    services->InitializeInstance(GameServicesConfiguration::Builder().Build());
    // Signing in comes before any report, because scores and progress are refused while the player
    // is signed out.
    services->Authenticate(SignInInteractivity::CanPromptAlways, [](SignInStatus) {});
    screens = std::make_unique<GameServicesScreens>(engine, sprites, *services);
    screens->Install();
  }

  TempDir dir;
  SpriteCatalogue sprites;
  Engine engine;
  FixedStepDriver driver{engine};
  std::unique_ptr<LocalGameServices> services;
  // Built with a reference to the services, so it is declared after them: members are destroyed in
  // reverse order and the screens go first.
  std::unique_ptr<GameServicesScreens> screens;
};

TEST_F(GameServicesScreensTest, LeaderboardListsTheBestDistancesFirstAndCloses) {
  // Reported out of order, so the rows read 120, 80, 35 only if the list is sorted by distance.
  for (int64_t km : {35, 120, 80}) services->ReportScore(km, "board_distance", [](bool) {});
  services->ShowLeaderboardUI("board_distance");
  GameObject* open = screens->Open();
  ASSERT_NE(open, nullptr);
  GameObject* panel = open->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  auto first = TextsUnder(panel->FindChild("Row1"));
  auto third = TextsUnder(panel->FindChild("Row3"));
  EXPECT_TRUE(Has(first, "1.") && Has(first, "120km"));
  EXPECT_TRUE(Has(third, "3.") && Has(third, "35km"));

  // The raw pointer can't be asked whether its object still exists, so a Ref is taken before the
  // click. The step afterwards gives the engine a frame in which to remove the closed screen.
  Ref<GameObject> openRef(open);
  panel->FindChild("Close")->GetComponent<Button>()->Click();
  driver.Step();
  EXPECT_FALSE(openRef.Alive());
  EXPECT_EQ(screens->Open(), nullptr);
}

TEST_F(GameServicesScreensTest, AchievementsShowProgressAndWhatIsUnlocked) {
  // The three achievements end up in different states: 250 of 1000 steps shows as a count, the one
  // reported at 100 per cent is unlocked, and the untouched one stays locked.
  services->IncrementAchievement("ach_travel", 250, [](bool) {});
  services->ReportProgress("ach_rank", 100, [](bool) {});
  services->ShowAchievementsUI();
  ASSERT_NE(screens->Open(), nullptr);
  auto texts = TextsUnder(screens->Open());
  EXPECT_TRUE(Has(texts, "ACHIEVEMENTS"));
  EXPECT_TRUE(Has(texts, "Traveller") && Has(texts, "250 / 1000"));
  EXPECT_TRUE(Has(texts, "Veteran") && Has(texts, "Unlocked"));
  EXPECT_TRUE(Has(texts, "Reach 100 km") && Has(texts, "Locked"));
  // Opening the other list replaces this one rather than stacking.
  services->ShowLeaderboardUI("board_distance");
  // The replaced screen gets one frame to go away before the scene is searched for it.
  driver.Step();
  EXPECT_EQ(engine.scene().Find("AchievementsScreen"), nullptr);
  EXPECT_TRUE(Has(TextsUnder(screens->Open()), "No distances yet: fly a run!"));
}

// A texture store that takes every glyph page, so the real fonts hand out glyph pictures
// without a window. Each face gets its own ids, to tell titles from body text.
class FaceTextureStore : public TextureStore {
 public:
  explicit FaceTextureStore(TextureId first) : first_(first), next_(first) {}
  TextureId CreateTexture(const Bitmap&, bool) override { return next_++; }
  bool UpdateTexture(TextureId, int, int, const Bitmap&) override { return true; }
  void DestroyTexture(TextureId) override {}
  // Ids are handed out without gaps from first_, so after three pages starting at 1000 the store
  // owns 1000 to 1002 and next_ is 1003.
  bool Made(TextureId id) const { return id >= first_ && id < next_; }

 private:
  TextureId first_, next_;
};

// Target pixels (y down) that an element covers.
Rect PixelsOf(const GameObject& object, float targetHeight) {
  UiNode node = UiLayout::NodeOf(object);
  Vec2 a = node.toScreen.Apply({node.rect.x, node.rect.y});
  Vec2 b = node.toScreen.Apply({node.rect.x + node.rect.w, node.rect.y + node.rect.h});
  // Screen space has y pointing up, so the upper edge is the height minus the larger y. In a 720
  // high target a box from y 100 to 150 gets its top at 570 and a height of 50. Taking the minimum
  // and the absolute difference keeps the result right when a transform mirrors the box.
  return {std::min(a.x, b.x), targetHeight - std::max(a.y, b.y), std::abs(b.x - a.x),
          std::abs(b.y - a.y)};
}

// Smallest upright box round the quad's corners, whatever order they come in; it starts at the
// first corner and widens.
Rect BoundsOf(const DrawQuad& q) {
  float x0 = q.v[0].position.x, x1 = x0, y0 = q.v[0].position.y, y1 = y0;
  for (const DrawVertex& v : q.v) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Within(const Rect& inner, const Rect& outer) {
  // A hundredth of a pixel, to absorb float rounding when a glyph or row ends exactly on the outer
  // edge.
  constexpr float kSlack = 1e-2f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack &&
         inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// The shipped achievements, one whose title its row holds only smaller, and one whose title
// no row could hold, drawn with the real fonts in a 1280x720 window.
class AchievementsOnScreen : public ::testing::Test {
 protected:
  static constexpr float kHeight = 720;
  static constexpr const char* kLong = "Upgrading an Upgrade of an Upgrade";
  static constexpr const char* kEndless =
      "An Achievement Whose Title Goes On And On Far Past Anything Its Row Can Hold";

  void SetUp() override {
    std::vector<AchievementInfo> achievements =
        LoadGameServicesSettings(ContentDir(STARVANE_SOURCE_DIR "/data")).achievements;
    achievements.push_back({"ach_long", kLong, "", 0});
    achievements.push_back({"ach_endless", kEndless, "", 0});
    services = std::make_unique<LocalGameServices>(dir.File("records.db"), kBoards, achievements);
    services->InitializeInstance(GameServicesConfiguration::Builder().Build());
    services->Authenticate(SignInInteractivity::CanPromptAlways, [](SignInStatus) {});
    std::string error;
    fonts = SdlFontSet::Install(error);
    ASSERT_TRUE(fonts) << error;
    // The faces share their pages in the game; here each gets its own, to tell them apart.
    fonts->Face(FontFace::Bold).SharePages(std::make_shared<GlyphPages>());
    fonts->Face(FontFace::Bold).SetTextureStore(&boldPages);
    fonts->Face(FontFace::Regular).SetTextureStore(&regularPages);
    screens = std::make_unique<GameServicesScreens>(engine, sprites, *services);
    screens->Install();
    services->ShowAchievementsUI();
    driver.Step();
    UiRenderer::AppendScreens(engine, list);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, and then there may be no fonts
    // to detach from the texture stores.
    if (fonts) fonts->SetTextureStore(nullptr);
  }

  static EngineConfig Window() {
    EngineConfig c;
    c.screenSize = {1280, kHeight};
    return c;
  }

  TempDir dir;
  SpriteCatalogue sprites;
  Engine engine{Window()};
  FixedStepDriver driver{engine};
  // The id ranges stay apart as long as the bold face makes fewer than 4000 pages, since Made
  // tells the faces apart by id alone.
  FaceTextureStore boldPages{1000}, regularPages{5000};
  std::unique_ptr<SdlFontSet> fonts;
  std::unique_ptr<LocalGameServices> services;
  std::unique_ptr<GameServicesScreens> screens;
  DrawList list;
};

TEST_F(AchievementsOnScreen, TitlesStayInTheirRowsAndShippedOnesFitWhole) {
  GameObject* panel = screens->Open()->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  const Rect panelPx = PixelsOf(*panel, kHeight);
  // One achievement row: its box and its title's box in target pixels, the label, and how many of
  // the title's letters were really drawn.
  struct Row {
    Rect row, title;
    Text* label;
    int glyphs = 0;
  };
  std::vector<Row> rows;
  for (GameObject* child : panel->transform.Children()) {
    // Searching backwards from position 0 can only match at the start of the name, so this is a
    // prefix test that passes over the panel's other children.
    if (child->name.rfind("Achievement", 0) != 0) continue;
    GameObject* title = child->FindChild("Title");
    rows.push_back(
        {PixelsOf(*child, kHeight), PixelsOf(*title, kHeight), title->GetComponent<Text>()});
  }
  // An exact count, because the loops below would pass without checking anything if no child
  // matched the prefix.
  ASSERT_EQ(rows.size(), 16u);
  const Rect headingPx = PixelsOf(*panel->FindChild("Title"), kHeight);

  for (const DrawQuad& q : list.Quads()) {
    if (!boldPages.Made(q.texture) && !regularPages.Made(q.texture)) continue;
    Rect b = BoundsOf(q);
    EXPECT_TRUE(Within(b, panelPx));
    // Text in the regular face only has to stay inside the panel. The bold quads belong to the
    // heading or to a row's title and are checked further.
    if (!boldPages.Made(q.texture)) continue;
    Vec2 centre{b.x + b.w / 2, b.y + b.h / 2};
    if (headingPx.Contains(centre)) continue;
    // The glyph's centre decides which title it belongs to, then its whole box is checked against
    // that title. A letter that sticks out over the edge is thus still matched to its row and
    // reported with that row's text.
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const Row& r) { return r.title.Contains(centre); });
    ASSERT_NE(row, rows.end()) << "a title glyph outside every title";
    EXPECT_TRUE(Within(b, row->title)) << row->label->text;
    EXPECT_TRUE(Within(row->title, row->row));
    if (q.v[0].color.a == 1) ++row->glyphs;  // the letters, not their shadow
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label->text);
    const TextLayout& layout = r.label->Layout();
    const float width = UiLayout::NodeOf(r.label->gameObject()).rect.w;
    size_t letters = 0;
    // Spaces are part of the layout but aren't counted, so that the number can be compared with
    // the letter quads drawn.
    for (const LaidGlyph& g : layout.glyphs) letters += g.codepoint != ' ';
    if (r.label->text == kEndless) {
      // Shrunk as far as it may go, then cut at the title's edge.
      EXPECT_FLOAT_EQ(layout.glyphs.front().size, 28 * r.label->minShrink);
      // The layout still holds the full text and is wider than the title, while fewer letters were
      // drawn than laid out. Together this shows that the cut is made when drawing and not by
      // shortening the text.
      EXPECT_GT(layout.size.x, width);
      EXPECT_LT(static_cast<size_t>(r.glyphs), letters);
    } else {
      // Drawn whole, shrunk when it has to be.
      EXPECT_EQ(layout.glyphs.front().size < 28, r.label->text == kLong);
      EXPECT_LE(layout.size.x, width + 1e-3f);
      EXPECT_EQ(static_cast<size_t>(r.glyphs), letters);
    }
  }
}

// The screen as the player sees it, drawn by the real backend offscreen at 1280x720, with a
// title no row can hold first in the left column: nothing of it reaches the gap between the
// columns or the right column's icons. STARVANE_UI_PICTURE names a PNG to keep the picture in.
TEST(AchievementsPicture, AnEndlessTitleStaysInItsColumn) {
  TempDir dir;
  Engine engine;
  SpriteCatalogue sprites;
  sprites.LoadFolder(STARVANE_SOURCE_DIR "/assets/ui", SpriteSpace::Ui);
  PresentationOptions options;
  options.video.headless = true;
  std::string error;
  auto presentation = SdlPresentation::Install(engine, sprites, options, error);
  ASSERT_TRUE(presentation) << error;
  auto fonts = SdlFontSet::Install(error);
  ASSERT_TRUE(fonts) << error;
  fonts->SetTextureStore(&presentation->Textures());
  UiEventSystem events(&presentation->List());  // draws the screens into the frame
  engine.AddSystem(&events);

  std::vector<AchievementInfo> achievements =
      LoadGameServicesSettings(ContentDir(STARVANE_SOURCE_DIR "/data")).achievements;
  // Ninety-six wide letters without a single space, so there is nowhere to break the line. It goes
  // in at the front to get the first row.
  achievements.insert(achievements.begin(), {"ach_endless", std::string(12 * 8, 'W'), "", 0});
  LocalGameServices services(dir.File("records.db"), kBoards, achievements);
  services.InitializeInstance(GameServicesConfiguration::Builder().Build());
  services.Authenticate(SignInInteractivity::CanPromptAlways, [](SignInStatus) {});
  GameServicesScreens screens(engine, sprites, services);
  screens.Install();
  services.ShowAchievementsUI();
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  Bitmap picture;
  ASSERT_TRUE(ScreenCapture::Current() && ScreenCapture::Current()->Capture(picture));
  // The event system is a local declared after the engine and so is destroyed before it; the
  // engine has to let go of its pointer first.
  engine.RemoveSystem(&events);
  fonts->SetTextureStore(nullptr);
  // Written before the pixels are checked, so a failing run leaves its picture as well.
  if (const char* out = std::getenv("STARVANE_UI_PICTURE")) WritePng(out, picture, error);

  // Between the end of the left titles and the right icons, over the rows (reference pixels
  // -18 to 22 from the middle, two thirds of a pixel each), no letter shows.
  auto letter = [](const uint8_t* p) { return p[0] > 200 && p[1] > 150; };
  int lit = 0;
  for (int y = 230; y < 620; ++y)
    for (int x = 629; x < 654; ++x) lit += letter(picture.Pixel(x, y));
  EXPECT_EQ(lit, 0);
}

}  // namespace
}  // namespace sv::testing

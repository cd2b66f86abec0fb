/*
 * Checks that BuildSpriteAtlas draws a catalogue's sprites into texture pages and gives them a
 * texture id and a uv rectangle that lead back to their pictures. A recording store stands in for
 * real textures and keeps the pixels of its pages, so a test can follow a sprite to its page and
 * compare bytes with a fresh rasterization. Other tests cover art that cannot be drawn, the scale
 * chosen for a screen and the shrinking of oversized pictures. The game's own art is built at a
 * quarter scale and again at full HD scale.
 */
#include "platform/sdl/sprite_atlas.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/svg_rasterizer.h"
#include "support/log_capture.h"
#include "support/recording_texture_store.h"

namespace sv {
namespace {

using testing::LogCapture;
using testing::TestDataPath;

using RecordingStore = testing::RecordingTextureStore;

TEST(SpriteAtlas, EverySpriteGetsItsPicturesPixelsAtItsUv) {
  SpriteCatalogue catalogue;
  catalogue.LoadFolder(TestDataPath("sprites"), SpriteSpace::World);
  Sprite ui;
  ui.name = "panel";
  // The world sprite bar_blue shows the same picture, so it is drawn once at half scale for the
  // world and once at the full 60x15 for the interface.
  ui.file = TestDataPath("sprites/bar_blue.svg");
  ui.space = SpriteSpace::Ui;
  ui.pixelSize = {60, 15};
  catalogue.Add(ui);
  RecordingStore store;
  AtlasOptions options;
  options.worldScale = 0.5f;
  AtlasReport report = BuildSpriteAtlas(catalogue, store, options);
  EXPECT_EQ(report.sprites, 5);  // three world sprites, the fallback, one interface sprite
  EXPECT_EQ(report.failed, 0);
  ASSERT_EQ(report.pages, 2);  // world and interface art apart

  for (const char* name : {"block_red", "bar_blue", "dot_green", "panel"}) {
    const Sprite* s = catalogue.TryFind(name);
    // This check comes first because operator[] on the next line would add a blank page for an
    // unknown id.
    ASSERT_NE(store.made.count(s->texture), 0u) << name;
    const RecordingStore::Made& page = store.made[s->texture];
    EXPECT_EQ(page.silhouette, s->space == SpriteSpace::World) << name;
    // The uv values are fractions of the page. Adding 0.5 before the cast rounds to the nearest
    // pixel, so 9.999 becomes 10 and not 9.
    int x = static_cast<int>(s->uv.x * page.pixels.width + 0.5f);
    int y = static_cast<int>(s->uv.y * page.pixels.height + 0.5f);
    int w = static_cast<int>(s->uv.w * page.pixels.width + 0.5f);
    int h = static_cast<int>(s->uv.h * page.pixels.height + 0.5f);
    float scale = s->space == SpriteSpace::World ? 0.5f : 1.0f;
    EXPECT_EQ(w, static_cast<int>(s->pixelSize.x * scale + 0.5f)) << name;
    EXPECT_EQ(h, static_cast<int>(s->pixelSize.y * scale + 0.5f)) << name;
    Bitmap expected;
    std::string error;
    // Rasterized at the size found in the atlas, because the match below is exact in all four
    // bytes and another size would give other edge pixels.
    ASSERT_TRUE(RasterizeSvgFile(s->file, w, h, expected, error)) << error;
    int differing = 0;
    for (int py = 0; py < h; ++py) {
      for (int px = 0; px < w; ++px) {
        differing += std::memcmp(page.pixels.Pixel(x + px, y + py), expected.Pixel(px, py), 4) != 0;
      }
    }
    EXPECT_EQ(differing, 0) << name;
    // The padding repeats the picture's edge.
    EXPECT_EQ(std::memcmp(page.pixels.Pixel(x - 1, y), page.pixels.Pixel(x, y), 4), 0) << name;
    // The far corner is checked as well, one pixel right of the last column. Without repeated
    // edges, linear filtering at a sprite's border would mix in whatever lies beside it.
    EXPECT_EQ(std::memcmp(page.pixels.Pixel(x + w, y + h - 1),
                          page.pixels.Pixel(x + w - 1, y + h - 1), 4),
              0)
        << name;
  }
}

TEST(SpriteAtlas, ArtThatCannotBeDrawnIsNamedAndShowsTheFallback) {
  LogCapture log;
  SpriteCatalogue catalogue;
  catalogue.LoadFolder(TestDataPath("broken_sprites"), SpriteSpace::World);
  log.Clear();  // the header fault was reported on loading; the body fault shows now
  RecordingStore store;
  AtlasReport report = BuildSpriteAtlas(catalogue, store);
  EXPECT_EQ(report.failed, 1);
  auto errors = log.Matching(LogLevel::Error, {"\"bad_body\"", "bad_body.svg"});
  EXPECT_EQ(errors.size(), 1u);
  // The fallback is drawn without a second complaint: the error above is the only line.
  EXPECT_EQ(log.Lines().size(), 1u);
  const Sprite* s = catalogue.Find("bad_body", "test");
  EXPECT_TRUE(s->fallback);
  EXPECT_NE(s->texture, 0u);  // still drawn: the fallback picture at the sprite's size
  const Bitmap& page = store.made[s->texture].pixels;
  int x = static_cast<int>(s->uv.x * page.width + 0.5f),
      y = static_cast<int>(s->uv.y * page.height + 0.5f);
  // The same size as the sprite, so the middle pixel of both pictures can be compared directly.
  Bitmap fallback = FallbackPicture(20, 20);
  EXPECT_EQ(std::memcmp(page.Pixel(x + 10, y + 10), fallback.Pixel(10, 10), 4), 0);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(SpriteAtlas, TheGamesArtDrawsWithoutFaults) {
  // Capturing starts before LoadArt, so faults found on loading count too. A line of any level
  // fails the test.
  testing::LogCapture log;
  SpriteCatalogue catalogue;
  catalogue.LoadArt(std::string(STARVANE_SOURCE_DIR) + "/assets");
  RecordingStore store;
  AtlasOptions small;  // every file parsed and drawn, at a quarter of the size to stay quick
  small.worldScale = small.uiScale = 0.25f;
  AtlasReport report = BuildSpriteAtlas(catalogue, store, small);
  EXPECT_EQ(report.failed, 0);
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
  EXPECT_EQ(static_cast<size_t>(report.sprites), catalogue.Size());
  for (Sprite* s : catalogue.All()) {
    EXPECT_NE(s->texture, 0u) << s->name;
    EXPECT_GT(s->uv.w, 0) << s->name;
    EXPECT_LE(s->uv.x + s->uv.w, 1.0f) << s->name;
    EXPECT_LE(s->uv.y + s->uv.h, 1.0f) << s->name;
  }
}

TEST(SpriteAtlas, APictureLargerThanAPageIsDrawnSmallerInItsShape) {
  Sprite wide;
  wide.pixelSize = {2048, 1024};  // the backdrop's size
  AtlasOptions options;           // 2048 px pages, 2 px padding
  int w = 0, h = 0;
  AtlasPictureSize(wide, options, w, h);
  // Padding on both sides leaves 2048 - 2 * 2 = 2044 px. The height shrinks by the same factor:
  // 1024 * 2044 / 2048 = 1022.
  EXPECT_EQ(w, 2044);
  EXPECT_EQ(h, 1022);
  options.worldScale = 0.5f;
  AtlasPictureSize(wide, options, w, h);
  // Half of 2048x1024 fits the page, so the scale alone decides and nothing more is taken off.
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 512);
}

TEST(SpriteAtlas, ScalesFollowTheScreenItIsDrawnFor) {
  // A camera ten units tall on a 720-pixel-high window shows 72 px per unit.
  AtlasOptions::Scales s = AtlasOptions::ScalesFor({1280, 720}, 10);
  // Scale 1 stands for 100 px per unit, so 72 px per unit gives 0.72.
  EXPECT_FLOAT_EQ(s.world, 0.72f);
  EXPECT_FLOAT_EQ(s.ui, 1280.0f / 1920.0f);
  s = AtlasOptions::ScalesFor({1080, 1080}, 10);  // narrower than the reference: width decides
  // The world scale still follows the height, 1080 / 10 / 100 = 1.08, while the interface takes
  // the smaller of 1080/1920 and 1080/1080.
  EXPECT_FLOAT_EQ(s.world, 1.08f);
  EXPECT_FLOAT_EQ(s.ui, 1080.0f / 1920.0f);
  s = AtlasOptions::ScalesFor({0, 0}, 10);  // no size yet: the art's own
  EXPECT_FLOAT_EQ(s.world, 1.0f);
  EXPECT_FLOAT_EQ(s.ui, 1.0f);
}

TEST(SpriteAtlas, TheGamesArtAtAFullHdScreenFitsPhonePages) {
  SpriteCatalogue catalogue;
  catalogue.LoadArt(std::string(STARVANE_SOURCE_DIR) + "/assets");
  RecordingStore store;
  AtlasOptions options;
  // Gives 1.08 for the world and 1 for the interface, so world art is drawn larger than its own
  // size here.
  const AtlasOptions::Scales scales = AtlasOptions::ScalesFor({1920, 1080}, 10);
  options.worldScale = scales.world;
  options.uiScale = scales.ui;
  AtlasReport report = BuildSpriteAtlas(catalogue, store, options);
  EXPECT_EQ(report.failed, 0);
  // One stored texture per page, so the loop below measures all of them.
  ASSERT_EQ(store.made.size(), static_cast<size_t>(report.pages));
  for (const auto& [id, page] : store.made) {
    EXPECT_LE(page.pixels.width, 2048) << "page " << id;
    EXPECT_LE(page.pixels.height, 2048) << "page " << id;
  }
  for (Sprite* s : catalogue.All()) {
    ASSERT_NE(store.made.count(s->texture), 0u) << s->name;
    EXPECT_GT(s->uv.w, 0) << s->name;
    EXPECT_LE(s->uv.x + s->uv.w, 1.0f) << s->name;
    EXPECT_LE(s->uv.y + s->uv.h, 1.0f) << s->name;
  }
}

}  // namespace
}  // namespace sv

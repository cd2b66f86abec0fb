// The atlas drawn as the game needs it: pictures a frame shows are drawn before it, the rest
// arrive over later frames, and the finished pages are the pages drawn all at once.
#include "platform/sdl/lazy_atlas.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/recording_texture_store.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

using testing::RecordingTextureStore;
using testing::TestDataPath;

// A rectangle in whole page pixels; x + w and y + h lie just past its last column and row.
struct Pixels {
  int x, y, w, h;
};

// Where a sprite's picture lies in its recorded page, in pixels.
Pixels PlaceOf(const Sprite& s, const Bitmap& page) {
  // Texture coordinates are fractions of the page, so each is multiplied by the page's side.
  // Adding half before the cast rounds to the nearest pixel: a product of 63.9999 becomes 64,
  // where the bare cast would give 63.
  return {
      static_cast<int>(s.uv.x * page.width + 0.5f), static_cast<int>(s.uv.y * page.height + 0.5f),
      static_cast<int>(s.uv.w * page.width + 0.5f), static_cast<int>(s.uv.h * page.height + 0.5f)};
}

// Compares bytes row by row, from the row's first pixel up to the one past its last, so colour and
// alpha must both match exactly. The rectangle has to lie inside both pages.
bool SameRect(const Bitmap& a, const Bitmap& b, Pixels r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    if (!std::equal(a.Pixel(r.x, y), a.Pixel(r.x + r.w, y), b.Pixel(r.x, y))) return false;
  }
  return true;
}

// Looks at the alpha byte alone, so colour left under zero alpha still counts as transparent.
bool Transparent(const Bitmap& page, Pixels r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (page.Pixel(x, y)[3] != 0) return false;
    }
  }
  return true;
}

class LazyAtlasTest : public ::testing::Test {
 protected:
  // Only the eager side is drawn here. Each test builds its own LazyAtlas, so it can still change
  // the options first, as the cache test does.
  void SetUp() override {
    options.worldScale = 0.5f;
    eagerSprites.LoadFolder(TestDataPath("sprites"), SpriteSpace::World);
    lazySprites.LoadFolder(TestDataPath("sprites"), SpriteSpace::World);
    BuildSpriteAtlas(eagerSprites, eager, options);
  }
  // The page of the lazily drawn sprite and the same page drawn all at once.
  const Bitmap& LazyPage(const char* name) {
    // Usable only once a LazyAtlas has given the sprite its texture, since the page is looked up
    // by that id.
    return lazy.made.at(lazySprites.TryFind(name)->texture).pixels;
  }
  const Bitmap& EagerPage(const char* name) {
    return eager.made.at(eagerSprites.TryFind(name)->texture).pixels;
  }
  void ExpectSamePages() {
    // Both iterators advance together below, so unequal counts must stop the helper before one
    // runs off its end.
    ASSERT_EQ(lazy.made.size(), eager.made.size());
    auto l = lazy.made.begin();
    for (auto e = eager.made.begin(); e != eager.made.end(); ++e, ++l) {
      EXPECT_EQ(l->second.pixels.width, e->second.pixels.width);
      EXPECT_EQ(l->second.pixels.height, e->second.pixels.height);
      EXPECT_TRUE(l->second.pixels.rgba == e->second.pixels.rgba) << "page " << e->first;
      EXPECT_EQ(l->second.silhouette, e->second.silhouette);
    }
  }

  AtlasOptions options;
  SpriteCatalogue eagerSprites, lazySprites;
  RecordingTextureStore eager, lazy;
};

TEST_F(LazyAtlasTest, EverySpriteHasItsPlaceBeforeAnythingIsDrawn) {
  LazyAtlas atlas(lazySprites, lazy, options);
  EXPECT_FALSE(atlas.Complete());
  EXPECT_EQ(atlas.PicturesLeft(), 4);  // three sprites and the fallback
  // The layout is settled up front: the places already equal those of the finished atlas, while
  // the pixels there are still clear.
  for (Sprite* s : lazySprites.All()) {
    const Sprite* drawn = eagerSprites.TryFind(s->name);
    ASSERT_NE(lazy.made.count(s->texture), 0u) << s->name;
    EXPECT_TRUE(atlas.Waiting(s->texture)) << s->name;
    EXPECT_FLOAT_EQ(s->uv.x, drawn->uv.x) << s->name;
    EXPECT_FLOAT_EQ(s->uv.y, drawn->uv.y) << s->name;
    EXPECT_FLOAT_EQ(s->uv.w, drawn->uv.w) << s->name;
    EXPECT_FLOAT_EQ(s->uv.h, drawn->uv.h) << s->name;
    EXPECT_TRUE(Transparent(LazyPage(s->name.c_str()), PlaceOf(*s, LazyPage(s->name.c_str()))));
  }
  EXPECT_EQ(lazy.updates, 0);
}

TEST_F(LazyAtlasTest, APictureInUseIsDrawnAtOnceAndAloneAtItsPlace) {
  LazyAtlas atlas(lazySprites, lazy, options);
  const Sprite* red = lazySprites.TryFind("block_red");
  // The point asked for is the middle of the sprite's rectangle, well away from any neighbour on
  // the same page.
  atlas.DrawUsed(red->texture, red->uv.x + red->uv.w / 2, red->uv.y + red->uv.h / 2);
  EXPECT_EQ(atlas.PicturesLeft(), 3);
  const Pixels place = PlaceOf(*red, LazyPage("block_red"));
  EXPECT_TRUE(SameRect(LazyPage("block_red"), EagerPage("block_red"), place));
  // Two blank rectangles would also be equal, so this proves that something was drawn.
  EXPECT_FALSE(Transparent(LazyPage("block_red"), place));
  for (const char* other : {"bar_blue", "dot_green"}) {
    const Sprite* s = lazySprites.TryFind(other);
    EXPECT_TRUE(Transparent(LazyPage(other), PlaceOf(*s, LazyPage(other)))) << other;
  }
  // Asking again draws nothing more.
  atlas.DrawUsed(red->texture, red->uv.x + red->uv.w / 2, red->uv.y + red->uv.h / 2);
  EXPECT_EQ(atlas.PicturesLeft(), 3);
}

TEST_F(LazyAtlasTest, TheRestArrivesOverLaterFramesAsThePagesDrawnAllAtOnce) {
  LazyAtlas atlas(lazySprites, lazy, options);
  int frames = 0;
  // The cap ends the loop if the atlas never completes; the frame count below then fails instead
  // of the test hanging.
  while (!atlas.Complete() && frames < 100) {
    atlas.DrawSome(0);  // no time to spare: one picture a frame
    ++frames;
  }
  EXPECT_EQ(frames, 5);  // four pictures, then the world page's silhouette
  ExpectSamePages();
  for (Sprite* s : lazySprites.All()) EXPECT_FALSE(atlas.Waiting(s->texture)) << s->name;
}

TEST_F(LazyAtlasTest, FinishedPagesAreKeptAndTheNextStartHasThemAll) {
  testing::TempDir cacheDir;
  // Set before the first atlas is built, because the options are handed over in its constructor.
  options.cache = CacheStore(cacheDir.Path());
  {
    LazyAtlas first(lazySprites, lazy, options);
    EXPECT_FALSE(first.Report().fromCache);
    first.DrawAll();
    // The second atlas reads what this one stores, so saving has to be finished before that one is
    // built.
    first.FinishSaving();
  }
  // A freshly loaded catalogue stands for a new start, with no places carried over from the first
  // atlas.
  SpriteCatalogue again;
  again.LoadFolder(TestDataPath("sprites"), SpriteSpace::World);
  RecordingTextureStore store;
  LazyAtlas second(again, store, options);
  EXPECT_TRUE(second.Report().fromCache);
  EXPECT_EQ(second.PicturesLeft(), 0);
  for (const auto& [id, page] : store.made) EXPECT_FALSE(page.silhouette) << "page " << id;
  second.DrawSome(0);  // the hit flash's silhouette, after the first frame
  EXPECT_TRUE(second.Complete());
  // The kept pixels came in as the pages were created, so no picture had to be written into a page
  // afterwards.
  EXPECT_EQ(store.updates, 0);
  ASSERT_EQ(store.made.size(), eager.made.size());
  auto s = store.made.begin();
  for (auto e = eager.made.begin(); e != eager.made.end(); ++e, ++s) {
    EXPECT_TRUE(s->second.pixels.rgba == e->second.pixels.rgba) << "page " << e->first;
    EXPECT_EQ(s->second.silhouette, e->second.silhouette) << "page " << e->first;
  }
}

TEST_F(LazyAtlasTest, ArtThatCannotBeDrawnIsNamedWhenItsPictureIsDrawn) {
  testing::LogCapture log;
  SpriteCatalogue broken;
  broken.LoadFolder(TestDataPath("broken_sprites"), SpriteSpace::World);
  RecordingTextureStore store;
  LazyAtlas atlas(broken, store, options);
  // Loading and building may already have logged such errors; counting them here lets the check
  // below see just those that drawing adds.
  const size_t before = log.Matching(LogLevel::Error, {"cannot draw"}).size();
  atlas.DrawAll();
  EXPECT_GT(log.Matching(LogLevel::Error, {"cannot draw"}).size(), before);
  EXPECT_GT(atlas.Report().failed, 0);
}

}  // namespace
}  // namespace sv

// The sprite atlas kept between runs: pages read back from the cache are the drawn pixels,
// changed art is drawn again, and a damaged cache is redrawn with one log line.
#include "platform/sdl/atlas_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "platform/sdl/sprite_atlas.h"
#include "support/log_capture.h"
#include "support/recording_texture_store.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

using testing::LogCapture;
using testing::RecordingTextureStore;
using testing::TestDataPath;

// One build of the atlas from a catalogue of its own, as one start of the game makes it.
struct Built {
  SpriteCatalogue catalogue;
  // Each build has a store of its own, so pages and texture handles from two builds can be
  // compared one for one.
  RecordingTextureStore store;
  AtlasReport report;

  Built(const std::filesystem::path& art, const AtlasOptions& options) {
    catalogue.LoadFolder(art, SpriteSpace::World);
    report = BuildSpriteAtlas(catalogue, store, options);
    // The tests list the cache folder and start the next build straight away, so the saving has to
    // be over when the constructor returns.
    report.FinishSaving();
  }
};

// The same pages and every sprite at the same place.
void ExpectSameAtlas(Built& got, Built& want) {
  // The loop moves both iterators but checks only one for its end, so the counts must agree first.
  // A fatal failure leaves this helper, not the test that called it.
  ASSERT_EQ(got.store.made.size(), want.store.made.size());
  auto g = got.store.made.begin();
  for (auto w = want.store.made.begin(); w != want.store.made.end(); ++w, ++g) {
    EXPECT_EQ(g->second.pixels.width, w->second.pixels.width);
    EXPECT_EQ(g->second.pixels.height, w->second.pixels.height);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both pixel buffers when they
    // differ.
    EXPECT_TRUE(g->second.pixels.rgba == w->second.pixels.rgba) << "page " << w->first;
    EXPECT_EQ(g->second.silhouette, w->second.silhouette);
  }
  for (Sprite* s : want.catalogue.All()) {
    const Sprite* other = got.catalogue.TryFind(s->name);
    ASSERT_NE(other, nullptr) << s->name;
    EXPECT_EQ(other->texture, s->texture) << s->name;
    EXPECT_EQ(other->fallback, s->fallback) << s->name;
    EXPECT_TRUE(other->uv.x == s->uv.x && other->uv.y == s->uv.y && other->uv.w == s->uv.w &&
                other->uv.h == s->uv.h)
        << s->name;
  }
}

class AtlasCacheTest : public ::testing::Test {
 public:
  // These members are public because the change functions below reach art and options through an
  // AtlasCacheTest reference, which protected access would not allow from a derived test class.
  void SetUp() override {
    std::filesystem::copy(TestDataPath("sprites"), art);
    // Large enough for pages of several strips.
    options.worldScale = 8;
    options.cache = CacheStore(cacheDir.Path());
  }
  std::set<std::string> CacheFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir.Path())) {
      names.insert(e.path().filename().string());
    }
    return names;
  }
  std::vector<std::filesystem::path> CacheFilesEnding(const std::string& ending) const {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : CacheFiles()) {
      // The length is checked first, as the subtraction below would wrap around for a name shorter
      // than the ending.
      if (name.size() >= ending.size() &&
          name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
        files.push_back(cacheDir.Path() / name);
      }
    }
    return files;
  }
  AtlasOptions Uncached() const {
    // The same options with a default CacheStore, which leaves no files behind. A build with these
    // is always drawn and serves as the reference for the cached ones.
    AtlasOptions plain = options;
    plain.cache = CacheStore();
    return plain;
  }

  testing::TempDir dir, cacheDir;
  // Built from dir, so dir has to be declared before it.
  std::filesystem::path art = dir.Path() / "art";
  AtlasOptions options;
  LogCapture log;
};

TEST_F(AtlasCacheTest, KeptPagesComeBackAsTheDrawnPixels) {
  Built fresh(art, Uncached());
  EXPECT_TRUE(CacheFiles().empty());
  Built first(art, options);
  EXPECT_FALSE(first.report.fromCache);
  EXPECT_EQ(CacheFilesEnding(".bin").size(), 1u);
  // More picture files than pages: a page is kept as strips, and at this scale at least one page
  // needs several.
  EXPECT_GT(CacheFilesEnding(".rgba").size(), static_cast<size_t>(first.report.pages));
  Built second(art, options);
  EXPECT_TRUE(second.report.fromCache);
  EXPECT_EQ(second.report.sprites, fresh.report.sprites);
  EXPECT_EQ(second.report.pages, fresh.report.pages);
  ExpectSameAtlas(first, fresh);
  ExpectSameAtlas(second, fresh);
  // Neither saving the atlas nor reading it back may log anything.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AtlasCacheTest, ChangedArtOrScaleIsDrawnAgain) {
  struct Case {
    const char* what;
    std::function<void(AtlasCacheTest&)> change;
  };
  const Case cases[] = {
      {"a file's colour",
       [](AtlasCacheTest& t) {
         std::ofstream(t.art / "block_red.svg", std::ios::trunc)
             << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                "<rect width=\"40\" height=\"40\" fill=\"#20e020\"/></svg>";
       }},
      {"a renamed file",
       [](AtlasCacheTest& t) {
         std::filesystem::rename(t.art / "dot_green.svg", t.art / "dot_lime.svg");
       }},
      {"the world scale", [](AtlasCacheTest& t) { t.options.worldScale = 4; }},
      {"the padding", [](AtlasCacheTest& t) { t.options.padding = 3; }},
  };
  for (const Case& c : cases) {
    // The changes stay in the folder and in the options, so each case first puts back the original
    // art, scale and padding.
    std::filesystem::remove_all(art);
    std::filesystem::copy(TestDataPath("sprites"), art);
    options.worldScale = 8;
    options.padding = 2;
    Built before(art, options);
    // By now the cache holds the entry for the unchanged art, which the build after the change
    // must replace.
    const std::filesystem::path oldEntry = CacheFilesEnding(".bin").at(0);
    c.change(*this);
    Built after(art, options);
    EXPECT_FALSE(after.report.fromCache) << c.what;
    Built fresh(art, Uncached());
    ExpectSameAtlas(after, fresh);
    // The old entry and its pages went once the new one was kept.
    ASSERT_EQ(CacheFilesEnding(".bin").size(), 1u) << c.what;
    EXPECT_NE(CacheFilesEnding(".bin")[0], oldEntry) << c.what;
    const std::string key = CacheFilesEnding(".bin")[0].stem().string();
    // The names of the strips begin with the stem of their entry, so a page left over from the old
    // entry would stand out here.
    for (const std::string& name : CacheFiles()) EXPECT_EQ(name.rfind(key, 0), 0u) << name;
  }
}

TEST_F(AtlasCacheTest, ADamagedCacheIsRedrawnWithOneLogLine) {
  Built fresh(art, Uncached());
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& entry, const std::filesystem::path& strip)>
        damage;
  };
  // Reads the whole file, lets edit change the bytes and writes them back. The inner block closes
  // the file before it is opened again for writing.
  auto rewrite = [](const std::filesystem::path& file, auto edit) {
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    edit(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Case cases[] = {
      {"a strip cut short",
       [&](auto&, auto& strip) { rewrite(strip, [](std::string& b) { b.resize(b.size() / 2); }); }},
      {"a strip with a changed byte",
       [&](auto&, auto& strip) {
         // Flips a single bit and leaves the size alone, so the damage can only be noticed from
         // the content.
         rewrite(strip, [](std::string& b) { b[b.size() / 2] ^= 0x08; });
       }},
      {"a strip gone", [](auto&, auto& strip) { std::filesystem::remove(strip); }},
      {"a strip that is not a picture",
       [&](auto&, auto& strip) { rewrite(strip, [](std::string& b) { b = "not a picture"; }); }},
      {"the sprite list cut short",
       [&](auto& entry, auto&) { rewrite(entry, [](std::string& b) { b.resize(40); }); }},
  };
  for (const Case& c : cases) {
    // Only the files matter here, so the build itself is dropped at once.
    Built(art, options);  // kept (or repaired) by the start before
    ASSERT_EQ(CacheFilesEnding(".bin").size(), 1u);
    const std::vector<std::filesystem::path> strips = CacheFilesEnding(".rgba");
    ASSERT_FALSE(strips.empty());
    // The list is sorted by name, so this is the last strip. Those before it are whole, and the
    // build must still end up with the drawn pixels throughout.
    c.damage(CacheFilesEnding(".bin")[0], strips.back());
    // Cleared so that the count below covers the repairing build alone.
    log.Clear();
    Built repaired(art, options);
    EXPECT_FALSE(repaired.report.fromCache) << c.what;
    ExpectSameAtlas(repaired, fresh);
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << c.what;
    EXPECT_NE(log.Lines()[0].text.find("sprite atlas cache"), std::string::npos);
    log.Clear();
    // The repair has to be saved too: the next start reads it from the cache and has nothing to
    // log.
    Built after(art, options);
    EXPECT_TRUE(after.report.fromCache) << c.what;
    EXPECT_TRUE(log.Lines().empty()) << c.what;
  }
}

TEST_F(AtlasCacheTest, ArtThatCannotBeDrawnIsReportedAtEveryStart) {
  // Adds the broken files to the sprites SetUp has copied. Without options copy fails on a file
  // that already exists, so the two folders must not share a name.
  std::filesystem::copy(TestDataPath("broken_sprites"), art);
  // The order matters: the first pass draws and fills the cache, the second reads from it and must
  // report the same failure again.
  for (bool fromCache : {false, true}) {
    log.Clear();
    Built built(art, options);
    EXPECT_EQ(built.report.fromCache, fromCache);
    // Not the number of fallbacks: bad_body and bad_header both end up as one, yet the count is 1.
    EXPECT_EQ(built.report.failed, 1);
    EXPECT_EQ(log.Matching(LogLevel::Error, {"\"bad_body\"", "bad_body.svg"}).size(), 1u);
    EXPECT_TRUE(built.catalogue.TryFind("bad_body")->fallback);
    EXPECT_TRUE(built.catalogue.TryFind("bad_header")->fallback);
    EXPECT_FALSE(built.catalogue.TryFind("block_red")->fallback);
  }
}

}  // namespace
}  // namespace sv

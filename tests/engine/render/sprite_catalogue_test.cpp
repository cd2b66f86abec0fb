/*
 * Checks the catalogue that hands out sprites by name: loading folders of picture files, the size
 * a sprite gets, and what happens on an unknown name, a broken file, a duplicate or a missing
 * folder. Messages are captured along with the results, because a problem must be reported as well
 * as survived.
 */
#include "engine/render/sprite_catalogue.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace sv {
namespace {

using testing::LogCapture;
using testing::TestDataPath;

TEST(SpriteCatalogue, LoadsEveryFileOfAFolderWithItsSizeInWorldUnits) {
  LogCapture log;
  SpriteCatalogue catalogue;
  EXPECT_EQ(catalogue.LoadFolder(TestDataPath("sprites"), SpriteSpace::World), 3u);
  EXPECT_TRUE(log.Lines().empty());

  const Sprite* bar = catalogue.TryFind("bar_blue");
  ASSERT_NE(bar, nullptr);
  // The world size is the pixel size divided by 100: 120 by 30 becomes 1.2 by 0.3.
  EXPECT_EQ(bar->pixelSize, (Vec2{120, 30}));
  EXPECT_EQ(bar->size, (Vec2{1.2f, 0.3f}));
  EXPECT_FALSE(bar->fallback);
  EXPECT_EQ(bar->space, SpriteSpace::World);
  EXPECT_EQ(catalogue.TryFind("dot_green")->size, (Vec2{0.5f, 0.5f}));  // from the viewBox
}

TEST(SpriteCatalogue, UnknownNameLogsOnceWithTheCallerAndDrawsTheFallback) {
  SpriteCatalogue catalogue;
  LogCapture log;
  const Sprite* a = catalogue.Find("ship_99", "EnemyShip template");
  // Same name and same caller, so this call must add no second message. A report counts as new
  // when either differs, as the later call from "ShipList" shows.
  const Sprite* again = catalogue.Find("ship_99", "EnemyShip template");
  EXPECT_EQ(a, catalogue.Fallback());
  EXPECT_EQ(again, catalogue.Fallback());
  EXPECT_TRUE(a->fallback);
  EXPECT_GT(a->size.x, 0);  // visible: a real size to draw
  auto errors = log.Matching(LogLevel::Error, {"\"ship_99\"", "EnemyShip template"});
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(log.Lines().size(), 1u);

  // Another caller asking for the same name is told about too.
  catalogue.Find("ship_99", "ShipList");
  EXPECT_EQ(log.Matching(LogLevel::Error, {"\"ship_99\"", "ShipList"}).size(), 1u);
  // The fallback is not stored under the missing name, so TryFind still finds nothing.
  EXPECT_EQ(catalogue.TryFind("ship_99"), nullptr);
}

TEST(SpriteCatalogue, BrokenHeaderIsNamedAndStandsInAsTheFallback) {
  LogCapture log;
  SpriteCatalogue catalogue;
  catalogue.LoadFolder(TestDataPath("broken_sprites"), SpriteSpace::World);
  auto errors = log.Matching(LogLevel::Error, {"bad_header.svg", "width=\"wide\""});
  ASSERT_EQ(errors.size(), 1u);
  // The broken file keeps an entry under its own name, with the fallback's size and flag, so this
  // is not an unknown name.
  const Sprite* s = catalogue.Find("bad_header", "test");
  EXPECT_EQ(s->name, "bad_header");
  EXPECT_TRUE(s->fallback);
  EXPECT_EQ(s->size, catalogue.Fallback()->size);
  // A body fault does not show in the header: the size is read, the rasteriser reports it.
  EXPECT_FALSE(catalogue.Find("bad_body", "test")->fallback);
}

TEST(SpriteCatalogue, DuplicateNamesKeepTheFirstAndSaySo) {
  LogCapture log;
  SpriteCatalogue catalogue;
  Sprite a;
  a.name = "glow";
  a.size = {1, 1};
  Sprite b = a;
  b.size = {2, 2};
  const Sprite* first = catalogue.Add(a);
  // Add returns the entry already held for the name, so the caller gets the 1 by 1 sprite and b is
  // dropped.
  const Sprite* second = catalogue.Add(b);
  EXPECT_EQ(first, second);
  EXPECT_EQ(catalogue.TryFind("glow")->size, (Vec2{1, 1}));
  EXPECT_EQ(log.Matching(LogLevel::Error, {"\"glow\"", "keeping the first"}).size(), 1u);
}

TEST(SpriteCatalogue, MissingFolderIsLogged) {
  LogCapture log;
  SpriteCatalogue catalogue;
  EXPECT_EQ(catalogue.LoadFolder(TestDataPath("no_such_folder"), SpriteSpace::Ui), 0u);
  EXPECT_EQ(log.Matching(LogLevel::Error, {"no_such_folder"}).size(), 1u);
}

TEST(SpriteCatalogue, TheGamesArtHasReadableSizes) {
  LogCapture log;
  SpriteCatalogue catalogue;
  std::string assets = std::string(STARVANE_SOURCE_DIR) + "/assets";
  size_t world = catalogue.LoadFolder(assets + "/sprites", SpriteSpace::World);
  catalogue.LoadFolder(assets + "/ui", SpriteSpace::Ui);
  EXPECT_GT(world, 0u);
  // Turns each message logged while loading into a failure that shows its text.
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
  for (Sprite* s : catalogue.All()) {
    EXPECT_GT(s->size.x, 0) << s->name;
    EXPECT_GT(s->size.y, 0) << s->name;
  }
}

}  // namespace
}  // namespace sv

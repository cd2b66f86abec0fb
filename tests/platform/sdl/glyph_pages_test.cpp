#include "platform/sdl/glyph_pages.h"

#include <gtest/gtest.h>

#include "tests/support/recording_texture_store.h"

namespace sv {
namespace {

constexpr int kPage = GlyphPages::kPageSize;

// Glyphs of several heights in the order a screen asks for them: where each goes.
TEST(GlyphPages, GlyphsGoOnTheSnuggestShelfThatHasRoomOrOpenOne) {
  struct Step {
    int w, h;
    int x, y;  // where it lands
  };
  const Step steps[] = {
      {20, 40, 0, 0},    // opens a 40 px shelf
      {30, 36, 20, 0},   // 4 px short of it: the same shelf
      {10, 20, 0, 40},   // half its height: a shelf of its own
      {12, 18, 10, 40},  // snug on the 20 px shelf
      {10, 30, 50, 0},   // 30 of 40 wastes a quarter: still the 40 px shelf
      {10, 29, 0, 60},   // more than a quarter wasted: a new shelf
  };
  testing::RecordingTextureStore store;
  GlyphPages pages;
  pages.SetTextureStore(&store);
  for (const Step& s : steps) {
    std::optional<GlyphPages::Spot> spot = pages.Reserve(s.w, s.h);
    ASSERT_TRUE(spot) << s.w << "x" << s.h;
    EXPECT_EQ(spot->x, s.x) << s.w << "x" << s.h;
    EXPECT_EQ(spot->y, s.y) << s.w << "x" << s.h;
  }
  EXPECT_EQ(pages.PageCount(), 1u);
}

TEST(GlyphPages, AFullPageStartsAnotherAndWhatCannotFitIsRefused) {
  testing::RecordingTextureStore store;
  GlyphPages pages;
  EXPECT_FALSE(pages.Reserve(10, 10)) << "no store: nothing to draw on";
  pages.SetTextureStore(&store);
  // Shelves of a quarter page fill the page; the fifth opens a second page at the top.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(pages.Reserve(kPage, kPage / 4));
  std::optional<GlyphPages::Spot> next = pages.Reserve(kPage, kPage / 4);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->y, 0);
  EXPECT_EQ(pages.PageCount(), 2u);
  EXPECT_EQ(store.made.size(), 2u);
  EXPECT_EQ(store.made.at(next->texture).pixels.width, kPage);
  EXPECT_FALSE(pages.Reserve(kPage + 1, 10));
  EXPECT_FALSE(pages.Reserve(10, kPage + 1));
  EXPECT_FALSE(pages.Reserve(0, 10));
}

}  // namespace
}  // namespace sv

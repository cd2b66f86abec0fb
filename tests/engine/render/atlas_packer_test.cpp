/*
 * Checks shelf packing by its rules instead of by fixed positions. ExpectTidyPacking packs a list
 * of sizes and tests the slots against their pages and against one another. The tests feed it
 * random, oversize, degenerate and real sizes, and pack again with a packer of their own where
 * they look at pages or slots directly.
 */
#include "engine/render/atlas_packer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/random.h"
#include "engine/render/sprite_catalogue.h"
#include "support/log_capture.h"

namespace sv {
namespace {

// The far edges are exclusive, so boxes that share a border line do not count as overlapping.
struct Box {
  int page, x0, y0, x1, y1;  // padding included, x1/y1 exclusive
};

// Every picture lies inside its page with its padding, and no two padded boxes overlap.
void ExpectTidyPacking(const std::vector<ShelfPacker::Size>& sizes, int pageSize, int padding) {
  ShelfPacker packer(pageSize, padding);
  std::vector<AtlasSlot> slots = packer.Pack(sizes);
  ASSERT_EQ(slots.size(), sizes.size());
  std::vector<Box> boxes;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const AtlasSlot& s = slots[i];
    ASSERT_GE(s.page, 0);
    ASSERT_LT(static_cast<size_t>(s.page), packer.Pages().size());
    const AtlasPageSize& page = packer.Pages()[static_cast<size_t>(s.page)];
    // A slot gives the picture's own corner, inside its padding, so the padding is added back on
    // all four sides.
    Box b{s.page, s.x - padding, s.y - padding, s.x + s.width + padding, s.y + s.height + padding};
    EXPECT_GE(b.x0, 0) << "picture " << i;
    EXPECT_GE(b.y0, 0) << "picture " << i;
    EXPECT_LE(b.x1, page.width) << "picture " << i;
    EXPECT_LE(b.y1, page.height) << "picture " << i;
    // No page outgrows the page size, whatever it is given.
    EXPECT_LE(page.width, pageSize) << "picture " << i;
    EXPECT_LE(page.height, pageSize) << "picture " << i;
    // Padding counts twice: on a 2048 page with padding 2 the widest picture kept whole is 2044.
    // Larger ones may be cut, so their slot size is not compared.
    bool oversize =
        sizes[i].width + 2 * padding > pageSize || sizes[i].height + 2 * padding > pageSize;
    if (!oversize) {
      EXPECT_EQ(s.width, sizes[i].width) << "picture " << i;
      EXPECT_EQ(s.height, sizes[i].height) << "picture " << i;
    }
    boxes.push_back(b);
  }
  for (size_t a = 0; a < boxes.size(); ++a) {
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      const Box &p = boxes[a], &q = boxes[b];
      bool overlap = p.page == q.page && p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1;
      EXPECT_FALSE(overlap) << "pictures " << a << " and " << b << " overlap on page " << p.page;
    }
  }
}

TEST(ShelfPacker, PlacesManyRandomPicturesWithoutOverlap) {
  Random random(42);
  std::vector<ShelfPacker::Size> sizes;
  // The sizes average about 150 by 150, so 400 of them cover the area of more than eight pages of
  // 1024 by 1024.
  for (int i = 0; i < 400; ++i) sizes.push_back({random.Range(1, 300), random.Range(1, 300)});
  ExpectTidyPacking(sizes, 1024, 2);
  ShelfPacker packer(1024, 2);
  packer.Pack(sizes);
  EXPECT_GT(packer.Pages().size(), 1u);  // the set does not fit one page: more are opened
}

TEST(ShelfPacker, GivesOversizePicturesAFullPageOfTheirOwnAndNoLarger) {
  // Two entries are too large. 2048 + 4 exceeds the page, so that width is cut to 2044, while the
  // height of 1024 is kept and its page closes at 1028. The height of 3000 is cut to 2044 as well.
  // Slots come back in input order.
  std::vector<ShelfPacker::Size> sizes{{10, 10}, {2048, 1024}, {20, 5}, {100, 3000}};
  ExpectTidyPacking(sizes, 2048, 2);
  ShelfPacker packer(2048, 2);
  std::vector<AtlasSlot> slots = packer.Pack(sizes);
  EXPECT_NE(slots[1].page, slots[0].page);
  EXPECT_NE(slots[3].page, slots[0].page);
  EXPECT_EQ(slots[0].page, slots[2].page);
  const AtlasPageSize& own = packer.Pages()[static_cast<size_t>(slots[1].page)];
  EXPECT_EQ(own.width, 2048);
  EXPECT_EQ(own.height, 1028);
  EXPECT_EQ(slots[1].width, 2044);  // cut down to the page's room
  EXPECT_EQ(slots[1].height, 1024);
  const AtlasPageSize& tall = packer.Pages()[static_cast<size_t>(slots[3].page)];
  EXPECT_EQ(tall.height, 2048);
  EXPECT_EQ(slots[3].height, 2044);
}

TEST(ShelfPacker, RandomPicturesOfAnySizeNeverMakeAPageOverThePageSize) {
  Random random(7);
  std::vector<ShelfPacker::Size> sizes;
  for (int i = 0; i < 200; ++i) sizes.push_back({random.Range(1, 3000), random.Range(1, 3000)});
  ExpectTidyPacking(sizes, 2048, 2);
}

TEST(ShelfPacker, KeepsPaddingAroundEdgeCases) {
  ExpectTidyPacking({}, 64, 2);
  ExpectTidyPacking({{60, 60}}, 64, 2);                // exactly fills the page
  ExpectTidyPacking({{0, 0}, {1, 1}, {0, 5}}, 64, 2);  // degenerate sizes
  ExpectTidyPacking({{30, 10}, {30, 10}, {30, 10}, {30, 10}}, 64, 0);
}

TEST(ShelfPacker, PacksTheGamesArtAtItsRasterSizes) {
  testing::LogCapture log;
  SpriteCatalogue catalogue;
  catalogue.LoadArt(std::string(STARVANE_SOURCE_DIR) + "/assets");
  std::vector<ShelfPacker::Size> sizes;
  // Adding 0.5 before the cast rounds to the nearest pixel, so 12.6 becomes 13.
  for (Sprite* s : catalogue.All())
    sizes.push_back(
        {static_cast<int>(s->pixelSize.x + 0.5f), static_cast<int>(s->pixelSize.y + 0.5f)});
  ExpectTidyPacking(sizes, 2048, 2);
}

}  // namespace
}  // namespace sv

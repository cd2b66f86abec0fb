/*
 * Checks that a TiledImage moved by a ScrollingBackground covers the screen without gaps and
 * slides with game time. Some tests set the texture offset by hand at scroll speed 0 and look at
 * the drawn quads or the tiles' bounds; others let the scroller raise the offset frame by frame.
 * An offset of 1 is one whole picture width, and only its fraction decides where the seams lie,
 * though the offset itself keeps growing.
 */
#include "game/presentation/scrolling_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backdrop_fixture.h"
#include "engine/frame/render_system.h"
#include "game/presentation/tiled_image.h"

namespace sv::testing {
namespace {

class ScrollingBackgroundTest : public BackdropFixture {
 protected:
  void AddBackground(float scrollSpeed) {
    GameObject* object = engine.scene().Create("Background");
    image = object->AddComponent<TiledImage>();
    image->sprite = space;
    image->sortingOrder = -300;
    scroller = object->AddComponent<ScrollingBackground>();
    scroller->scrollSpeed = scrollSpeed;
  }

  // The drawn tiles' quads in target pixels, left to right then bottom to top.
  std::vector<Rect> TileQuads() {
    DrawList list;
    // The draw list is filled straight from the engine's present state, so quads can be read after
    // a change without stepping a frame.
    RenderSystem::AppendWorld(engine, list);
    std::vector<Rect> out;
    for (const DrawQuad& q : list.Quads()) {
      out.push_back({q.v[0].position.x, q.v[0].position.y, q.v[1].position.x - q.v[0].position.x,
                     q.v[3].position.y - q.v[0].position.y});
    }
    // Sorting by y and then x makes each row one unbroken run, which the walk over rows and
    // neighbours in the coverage test relies on.
    std::sort(out.begin(), out.end(),
              [](const Rect& a, const Rect& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    return out;
  }

  TiledImage* image = nullptr;
  ScrollingBackground* scroller = nullptr;
};

// At every offset the tiles cover the whole target edge to edge: no gap, no overlap, every
// screen shape from a 4:3 tablet to a 21:9 phone.
TEST_F(ScrollingBackgroundTest, TilesMeetEdgeToEdgeAndCoverTheScreenAtAnyOffset) {
  AddBackground(0);
  Step();
  const Vec2 screens[] = {{1920, 1080}, {2340, 1080}, {2560, 1080}, {1024, 768}};
  // Every hundredth of a turn over three turns, around the whole numbers and far out.
  std::vector<float> offsets = {0.999f, 1.0001f, 1234.567f, -5.75f};
  for (int k = -100; k <= 200; ++k) offsets.push_back(k * 0.01f);
  for (Vec2 screen : screens) {
    // No frame is stepped after the screen or the offset changes, so the tiles have to follow both
    // by the time they are drawn.
    engine.camera.screenSize = screen;
    for (float offset : offsets) {
      for (float offsetY : {0.0f, 0.37f}) {
        SCOPED_TRACE(::testing::Message() << "screen " << screen.x << "x" << screen.y << ", offset "
                                          << offset << ", " << offsetY);
        image->SetMainTextureOffset({offset, offsetY});
        std::vector<Rect> quads = TileQuads();
        ASSERT_FALSE(quads.empty());
        // Group into rows of equal top edge.
        float covered = quads.front().y;
        EXPECT_LE(covered, 0.01f) << "the top edge is covered";
        size_t i = 0;
        while (i < quads.size()) {
          float top = quads[i].y;
          EXPECT_NEAR(top, covered, 0.01f) << "rows meet without a gap";
          EXPECT_LE(quads[i].x, 0.01f) << "the left edge is covered";
          float right = quads[i].x;
          size_t j = i;
          // Tiles whose top edges differ by less than half a pixel count as one row; `right`
          // carries the end of the last tile to the next.
          for (; j < quads.size() && std::abs(quads[j].y - top) < 0.5f; ++j) {
            EXPECT_NEAR(quads[j].x, right, 0.01f) << "tile " << j - i << " meets its neighbour";
            right = quads[j].x + quads[j].w;
          }
          EXPECT_GE(right, screen.x - 0.01f) << "the right edge is covered";
          covered = quads[i].y + quads[i].h;
          i = j;
        }
        EXPECT_GE(covered, screen.y - 0.01f) << "the bottom edge is covered";
      }
    }
  }
}

TEST_F(ScrollingBackgroundTest, SeamsSitWhereTheOffsetPutsThem) {
  AddBackground(0);
  Step();
  float tileWidth = image->TileSize().x;
  EXPECT_NEAR(image->TileSize().y, 10.8f, 1e-4f) << "the picture fills the visible height";
  // The picture is scaled evenly to the visible height: 10.24 grows to 10.8, so the width of 20.48
  // becomes 21.6.
  EXPECT_NEAR(tileWidth, 20.48f * 10.8f / 10.24f, 1e-3f);
  float left = -Bounds().x;
  for (float offset : {0.0f, 0.3f, 2.75f}) {
    image->SetMainTextureOffset({offset, 0});
    // Only the part past the whole number shifts the seam. For 2.75 it is 0.75, which puts a
    // tile's left edge at -9.6 - 0.75 x 21.6 = -25.8.
    float frac = offset - std::floor(offset);
    bool found = false;
    // Any tile may hold the seam, so the test doesn't depend on their order.
    for (SpriteRenderer* tile : image->Tiles()) {
      float tileLeft = tile->Bounds().x;
      if (std::abs(tileLeft - (left - frac * tileWidth)) < 1e-3f) found = true;
    }
    EXPECT_TRUE(found) << "a seam at " << left - frac * tileWidth << " for offset " << offset;
  }
}

TEST_F(ScrollingBackgroundTest, OffsetGrowsWithGameTimeWithoutWrapping) {
  AddBackground(0.5f);
  Step();
  float start = image->MainTextureOffset().x;
  RunSeconds(4);
  // 4 s at 0.5 turns a second make two whole turns; a wrapped offset would show a growth near 0
  // instead.
  EXPECT_NEAR(image->MainTextureOffset().x - start, 2.0f, 0.01f) << "never wrapped back below 1";
  EXPECT_FLOAT_EQ(image->MainTextureOffset().y, 0);

  // The picture slides toward small x: a seam moves left as the offset grows.
  float seam = image->Tiles().at(0)->Bounds().x;
  // The offset is just past a whole number here, so one more frame doesn't cross the next one and
  // the first tile stays the same seam.
  Step();
  EXPECT_NEAR(image->Tiles().at(0)->Bounds().x,
              seam - 0.5f * FixedStepDriver::kFrameTime * image->TileSize().x, 1e-3f);

  engine.time.timeScale = 0;
  float stopped = image->MainTextureOffset().x;
  RunSeconds(3);
  EXPECT_FLOAT_EQ(image->MainTextureOffset().x, stopped) << "the background stands with time";
}

TEST_F(ScrollingBackgroundTest, MakesItsTilesOnceAndReusesThem) {
  AddBackground(3);
  RunSeconds(1);  // three whole turns of the picture
  size_t objects = engine.scene().Objects().size();
  // The three are the background object and two tiles. A tile is 21.6 wide against a view of 19.2,
  // so two are enough at any offset.
  EXPECT_EQ(objects, 3u) << "one row of at most two tiles covers a 16:9 screen";
  // 1200 frames are 20 s, or 60 turns at this speed, so tiles made anew at each turn would soon
  // show in the counts.
  for (int frame = 0; frame < 1200; ++frame) {
    Step();
    ASSERT_LE(image->Tiles().size(), 2u);
  }
  EXPECT_EQ(engine.scene().Objects().size(), objects);
}

}  // namespace
}  // namespace sv::testing

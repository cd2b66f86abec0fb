/*
 * Checks copying with repeated edges, the white silhouette and the fallback picture, pixel by
 * pixel, on pictures small enough to work out by hand.
 */
#include "engine/render/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

// Red tells the column and green the row, so a copied pixel reveals where it came from.
// Multiplying by 10 stays within a byte up to index 25.
Bitmap Gradient(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = b.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 10), p[1] = static_cast<uint8_t>(y * 10), p[2] = 7,
      p[3] = 200;
    }
  }
  return b;
}

TEST(Bitmap, BlitExtrudedRepeatsTheEdgesIntoThePadding) {
  Bitmap src = Gradient(3, 2);
  Bitmap dst(9, 8);
  // The picture fills columns 3 to 5 and rows 3 to 4; padding of 2 widens that to columns 1 to 7
  // and rows 1 to 6.
  BlitExtruded(dst, src, 3, 3, 2);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 9; ++x) {
      const uint8_t* p = dst.Pixel(x, y);
      bool inPadded = x >= 1 && x < 8 && y >= 1 && y < 7;
      if (!inPadded) {
        EXPECT_EQ(p[3], 0) << x << "," << y;  // untouched outside the padding
        continue;
      }
      int sx = std::clamp(x - 3, 0, 2), sy = std::clamp(y - 3, 0, 1);
      EXPECT_EQ(p[0], sx * 10) << x << "," << y;
      EXPECT_EQ(p[1], sy * 10) << x << "," << y;
      EXPECT_EQ(p[3], 200) << x << "," << y;
    }
  }
}

TEST(Bitmap, BlitExtrudedClipsAtTheTargetsEdges) {
  Bitmap src = Gradient(4, 4);
  Bitmap dst(3, 3);
  // Target (0, 0) shows source (2, 2), so red is 20; target (2, 2) would be source column 4, which
  // repeats column 3.
  BlitExtruded(dst, src, -2, -2, 2);  // mostly outside: must not write out of bounds
  EXPECT_EQ(dst.Pixel(0, 0)[0], 20);
  EXPECT_EQ(dst.Pixel(1, 1)[0], 30);
  EXPECT_EQ(dst.Pixel(2, 2)[0], 30);  // the extruded right edge
}

TEST(Bitmap, SilhouetteIsWhiteWithTheSameAlpha) {
  Bitmap src = Gradient(4, 3);
  src.Pixel(1, 1)[3] = 0;
  Bitmap white = WhiteSilhouette(src);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = white.Pixel(x, y);
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[1], 255);
      EXPECT_EQ(p[2], 255);
      EXPECT_EQ(p[3], src.Pixel(x, y)[3]);
    }
  }
}

TEST(Bitmap, FallbackPictureIsOpaqueAndLoud) {
  Bitmap b = FallbackPicture(40, 20);
  ASSERT_EQ(b.width, 40);
  ASSERT_EQ(b.height, 20);
  int magenta = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const uint8_t* p = b.Pixel(x, y);
      EXPECT_EQ(p[3], 255);
      magenta += p[0] == 255 && p[1] == 0 && p[2] == 255;
    }
  }
  EXPECT_GT(magenta, 200);
}

}  // namespace
}  // namespace sv

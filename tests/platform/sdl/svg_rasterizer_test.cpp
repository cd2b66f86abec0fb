/*
 * Rasterizes SVG files and strings into bitmaps and checks sample pixels, the fitting of a
 * document into the asked box, and the errors for bad input. The calls return false on failure and
 * explain it in the error string. Sample points are picked where a wrong scale, offset or alpha
 * would change the colour.
 */
#include "platform/sdl/svg_rasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/log_capture.h"

namespace sv {
namespace {

using testing::TestDataPath;

void ExpectPixel(const Bitmap& b, int x, int y, int r, int g, int bl, int a, int tolerance = 1) {
  const uint8_t* p = b.Pixel(x, y);
  EXPECT_NEAR(p[0], r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(p[1], g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(p[2], bl, tolerance) << "blue at " << x << "," << y;
  EXPECT_NEAR(p[3], a, tolerance) << "alpha at " << x << "," << y;
}

TEST(SvgRasterizer, DrawsStraightAlphaRgbaAtTheAskedSize) {
  Bitmap b;
  std::string error;
  ASSERT_TRUE(RasterizeSvgFile(TestDataPath("sprites/block_red.svg"), 40, 40, b, error)) << error;
  ASSERT_EQ(b.width, 40);
  ASSERT_EQ(b.height, 40);
  ExpectPixel(b, 0, 0, 0xe0, 0x20, 0x20, 255);
  ExpectPixel(b, 39, 39, 0xe0, 0x20, 0x20, 255);

  // A translucent fill keeps its own colour: cairo's premultiplied values are undone.
  ASSERT_TRUE(RasterizeSvgFile(TestDataPath("sprites/bar_blue.svg"), 120, 30, b, error)) << error;
  // Alpha 204 is 0.8, so blue 224 is held premultiplied as 179, and 179 * 255 / 204 gives 224
  // again. Rounding on the way can cost a step, hence the wider tolerance.
  ExpectPixel(b, 60, 15, 0x20, 0x50, 0xe0, 204, 2);
  ExpectPixel(b, 0, 0, 0, 0, 0, 0);  // outside the rounded corner
}

TEST(SvgRasterizer, ScalesTheDocumentToTheBox) {
  const char* svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
      R"(<rect x="0" y="0" width="5" height="10" fill="#00ff00"/></svg>)";
  Bitmap b;
  std::string error;
  ASSERT_TRUE(RasterizeSvgData(svg, 40, 20, b, error)) << error;
  ASSERT_EQ(b.width, 40);
  // Fitted with the aspect kept: a 20x20 square centred, its left half green.
  ExpectPixel(b, 15, 10, 0, 255, 0, 255);
  // The scale is min(40/10, 20/10) = 2, so the square spans x 10 to 30 and its green half ends at
  // 20. This point is in the unpainted half, the next one in the margin.
  ExpectPixel(b, 25, 10, 0, 0, 0, 0);
  ExpectPixel(b, 5, 10, 0, 0, 0, 0);
}

TEST(SvgRasterizer, FaultsComeBackAsErrors) {
  Bitmap b;
  std::string error;
  EXPECT_FALSE(RasterizeSvgFile(TestDataPath("broken_sprites/bad_body.svg"), 20, 20, b, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(b.Empty());
  // Cleared before the next call, or the old message would satisfy the check for a new one.
  error.clear();
  EXPECT_FALSE(RasterizeSvgFile(TestDataPath("sprites/none.svg"), 20, 20, b, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(RasterizeSvgData("not xml at all", 20, 20, b, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(RasterizeSvgFile(TestDataPath("sprites/block_red.svg"), 0, 20, b, error));
  // A zero side is refused, and the message names the asked size.
  EXPECT_NE(error.find("0x20"), std::string::npos) << error;
}

}  // namespace
}  // namespace sv

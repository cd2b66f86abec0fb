/*
 * Draws quads through SdlRenderer into a small offscreen target and reads the pixels back to check
 * batching, blending, layers, tints, textures and art drawn on demand. Tests on the fixture create
 * textures, fill the shared list with Quad, then call Frame, which renders the list and captures
 * the result for ExpectRgb. Rendering does not empty the list, so a second Frame draws the same
 * quads again. Two tests stand apart from the fixture: one checks the byte and row order of a
 * capture on a 4x2 target, the other the parsing of window sizes.
 */
#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_screen_capture.h"
#include "platform/sdl/sdl_video.h"
#include "support/log_capture.h"

namespace sv {
namespace {

// A 64x32 offscreen target with the software renderer: needs no display.
class SoftwareTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 32;
    std::string error;
    video = SdlVideo::Create(options, error);
    // A fatal failure here ends SetUp, and gtest then skips the test body, so a null video is not
    // used below or in a test.
    ASSERT_TRUE(video) << error;
    renderer = std::make_unique<SdlRenderer>(video->Renderer(), list);
    capture = std::make_unique<SdlScreenCapture>(*renderer);
  }

  static Bitmap Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Bitmap bm(w, h);
    // Four bytes make a pixel, in the order red, green, blue, alpha.
    for (size_t i = 0; i < bm.rgba.size(); i += 4) {
      bm.rgba[i] = r, bm.rgba[i + 1] = g, bm.rgba[i + 2] = b, bm.rgba[i + 3] = a;
    }
    return bm;
  }

  // A quad covering pixels [x, x+w) x [y, y+h).
  void Quad(TextureId texture, float x, float y, float w, float h, Color color = Color::White(),
            Material material = Material::Default, int64_t layer = 0) {
    DrawQuad q;
    q.texture = texture;
    q.material = material;
    // Corners run clockwise from the top left with y pointing down. The texture coordinates follow
    // them, so the whole picture shows upright across the quad.
    q.v[0] = {{x, y}, {0, 0}, color};
    q.v[1] = {{x + w, y}, {1, 0}, color};
    q.v[2] = {{x + w, y + h}, {1, 1}, color};
    q.v[3] = {{x, y + h}, {0, 1}, color};
    list.Add(layer, q);
  }

  Bitmap Frame() {
    renderer->Render(list);
    Bitmap out;
    // A failed capture is recorded but does not stop the test; the caller then gets the bitmap as
    // Capture left it.
    EXPECT_TRUE(capture->Capture(out));
    return out;
  }

  // Compares colour only, not alpha. The tolerance leaves room for rounding in the blend.
  static void ExpectRgb(const Bitmap& b, int x, int y, int r, int g, int bl, int tolerance = 2) {
    const uint8_t* p = b.Pixel(x, y);
    EXPECT_NEAR(p[0], r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(p[2], bl, tolerance) << "blue at " << x << "," << y;
  }

  // Destruction runs from the last member up: the capture, the renderer it was built on, the video
  // that renderer draws through, then the list. Keep this order when adding members.
  DrawList list;
  std::unique_ptr<SdlVideo> video;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlScreenCapture> capture;
};

TEST_F(SoftwareTarget, OneGeometryCallPerRunOfTextureAndBlend) {
  // The true asks for a silhouette as well, which WhiteFlash draws from; the texture made with
  // false has none.
  TextureId a = renderer->CreateTexture(Solid(4, 4, 255, 0, 0, 255), true);
  TextureId b = renderer->CreateTexture(Solid(4, 4, 0, 0, 255, 255), false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(a, b);
  Quad(a, 0, 0, 8, 8);
  Quad(a, 8, 0, 8, 8);
  Quad(b, 16, 0, 8, 8);
  Quad(a, 24, 0, 8, 8, Color::White(), Material::Additive);
  Quad(a, 32, 0, 8, 8, Color::White(), Material::Additive);
  Quad(a, 40, 0, 8, 8, Color::White(), Material::WhiteFlash);  // the silhouette texture
  Quad(0, 48, 0, 8, 8, {0, 1, 0, 1});
  Quad(0, 56, 0, 8, 8, {0, 1, 0, 1});
  Bitmap frame = Frame();
  // Eight quads fall into five runs: two plain a, one b, two additive a, one flash from the
  // silhouette, two untextured. A change of blend alone also starts a run, which is why the
  // additive quads do not count with the plain ones.
  EXPECT_EQ(renderer->LastBatchCount(), 5);
  ExpectRgb(frame, 4, 4, 255, 0, 0);
  ExpectRgb(frame, 12, 4, 255, 0, 0);
  ExpectRgb(frame, 20, 4, 0, 0, 255);
  ExpectRgb(frame, 28, 4, 255, 0, 0);
  ExpectRgb(frame, 44, 4, 255, 255, 255);
  ExpectRgb(frame, 52, 4, 0, 255, 0);
  ExpectRgb(frame, 4, 20, 0, 0, 0);  // the clear colour below
}

TEST_F(SoftwareTarget, LayersOrderTheDrawingAndMaterialsBlend) {
  TextureId red = renderer->CreateTexture(Solid(4, 4, 255, 0, 0, 255), true);
  TextureId half = renderer->CreateTexture(Solid(4, 4, 0, 0, 255, 128), true);
  // Submitted on top first, but its layer puts it below.
  Quad(half, 0, 0, 16, 16, Color::White(), Material::Default, 5);
  // Layer 1 is drawn before layer 5, whatever the order of the Add calls, so the translucent blue
  // lands on this red.
  Quad(red, 0, 0, 32, 32, Color::White(), Material::Default, 1);
  // Additive over red: red + blue * alpha.
  Quad(red, 32, 0, 32, 32, Color::White(), Material::Default, 1);
  Quad(half, 32, 0, 16, 16, Color::White(), Material::Additive, 2);
  // A tinted flash is still white; its alpha fades it.
  Quad(red, 48, 16, 16, 16, {0, 0, 1, 0.5f}, Material::WhiteFlash, 3);
  Bitmap frame = Frame();
  // Red keeps 255 * (1 - 128/255) = 127 and blue brings 128. Drawn the other way round, the opaque
  // red would hide the blue and give 255, 0, 0.
  ExpectRgb(frame, 8, 8, 127, 0, 128, 3);  // blue at half alpha over red
  ExpectRgb(frame, 24, 24, 255, 0, 0);
  // Blue gains 255 * 128/255 = 128 while red keeps its full 255, where a default blend would have
  // lowered it to 127.
  ExpectRgb(frame, 40, 8, 255, 0, 128, 3);     // added
  // The flash drops the blue tint but keeps its alpha of 0.5: green and blue rise from 0 to about
  // 128, and red stays at 255.
  ExpectRgb(frame, 56, 24, 255, 128, 128, 3);  // white at half over red
}

TEST_F(SoftwareTarget, VertexColourTintsTextures) {
  TextureId white = renderer->CreateTexture(Solid(2, 2, 255, 255, 255, 255), false);
  // The vertex colour multiplies the texture, so white at 0.5 green gives 255 * 0.5 = 127.5.
  Quad(white, 0, 0, 64, 32, {1, 0.5f, 0, 1});
  Bitmap frame = Frame();
  ExpectRgb(frame, 32, 16, 255, 128, 0, 3);
}

TEST_F(SoftwareTarget, EachVertexKeepsItsOwnColourThroughFlashesAndTints) {
  TextureId white = renderer->CreateTexture(Solid(2, 2, 255, 255, 255, 255), true);
  // The same blue flashed, then plain: the flash's white stays with the flashed quad.
  Quad(white, 0, 0, 16, 16, {0, 0, 1, 1}, Material::WhiteFlash);
  // Sits between two flashed quads with the same tint, so white carried over from a neighbour
  // would show here instead of blue.
  Quad(white, 16, 0, 16, 16, {0, 0, 1, 1});
  Quad(white, 32, 0, 16, 16, {0, 0, 1, 1}, Material::WhiteFlash);
  // Red along the top edge, green along the bottom.
  DrawQuad q;
  q.texture = white;
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  q.v[0] = {{0, 16}, {0, 0}, red};
  q.v[1] = {{64, 16}, {1, 0}, red};
  q.v[2] = {{64, 32}, {1, 1}, green};
  q.v[3] = {{0, 32}, {0, 1}, green};
  list.Add(0, q);
  Bitmap frame = Frame();
  ExpectRgb(frame, 8, 8, 255, 255, 255);
  ExpectRgb(frame, 24, 8, 0, 0, 255);
  ExpectRgb(frame, 40, 8, 255, 255, 255);
  const uint8_t* top = frame.Pixel(32, 16);
  const uint8_t* bottom = frame.Pixel(32, 31);
  // The row's centre lies at 16.5, which is 0.5/16 or about 3% of the way to green: roughly 247
  // red and 8 green. Row 31 mirrors this, and the limits of 200 and 55 leave a wide margin.
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[1], 55);
  EXPECT_LT(bottom[0], 55);
  EXPECT_GT(bottom[1], 200);
}

TEST_F(SoftwareTarget, UnknownTexturesAreReportedOnceAndFilled) {
  testing::LogCapture log;
  Quad(999, 0, 0, 64, 32, {0, 1, 0, 1});
  Frame();
  Bitmap frame = Frame();
  ExpectRgb(frame, 10, 10, 0, 255, 0);
  // The log spans both frames, yet one line is expected, so a bad id does not fill the log at
  // frame rate. The quad still shows, in its vertex colour.
  EXPECT_EQ(log.Matching(LogLevel::Error, {"texture 999"}).size(), 1u);
}

TEST_F(SoftwareTarget, UpdatedAndDestroyedTextures) {
  TextureId t = renderer->CreateTexture(Solid(4, 4, 255, 0, 0, 255), true);
  ASSERT_TRUE(renderer->UpdateTexture(t, 0, 0, Solid(4, 4, 0, 255, 0, 255)));
  Quad(t, 0, 0, 32, 32);
  Bitmap frame = Frame();
  ExpectRgb(frame, 10, 10, 0, 255, 0);
  renderer->DestroyTexture(t);
  testing::LogCapture log;
  // A destroyed id must be refused, even for an update that would have fitted inside the old 4x4
  // texture.
  EXPECT_FALSE(renderer->UpdateTexture(t, 0, 0, Solid(1, 1, 0, 0, 0, 0)));
  // An empty bitmap gives 0, the id that stands for no texture in a quad.
  EXPECT_EQ(renderer->CreateTexture(Bitmap(), false), 0u);
}

TEST_F(SoftwareTarget, ASilhouetteAddedLaterDrawsTheHitFlash) {
  TextureId red = renderer->CreateTexture(Solid(4, 4, 255, 0, 0, 255), false);
  Quad(red, 0, 0, 16, 16, Color::White(), Material::WhiteFlash);
  ExpectRgb(Frame(), 8, 8, 255, 0, 0);  // no silhouette yet: its own look
  // The flash quad is still in the list from the first frame, so the new silhouette alone turns it
  // white in the next.
  ASSERT_TRUE(renderer->AddSilhouette(red, Solid(4, 4, 255, 0, 0, 255)));
  EXPECT_FALSE(renderer->AddSilhouette(red, Solid(4, 4, 255, 0, 0, 255)));  // it has one
  EXPECT_FALSE(renderer->AddSilhouette(red + 100, Solid(4, 4, 255, 0, 0, 255)));
  ExpectRgb(Frame(), 8, 8, 255, 255, 255);
}

TEST_F(SoftwareTarget, PendingArtIsDrawnBeforeTheQuadsThatShowIt) {
  TextureId page = renderer->CreateTexture(Solid(4, 4, 0, 0, 0, 0), false);
  bool waiting = true;
  int asked = 0;
  // The first callback tells whether a texture still waits for its art, and the second draws it,
  // given the middle of the quad's texture coordinates: (0 + 1) / 2 = 0.5. Both hold references to
  // locals of this test while the renderer belongs to the fixture, so no frame may be rendered
  // once the body has ended.
  renderer->SetPendingArt({[&](TextureId t) { return waiting && t == page; },
                           [&](TextureId t, float u, float v) {
                             ++asked;
                             EXPECT_EQ(t, page);
                             EXPECT_FLOAT_EQ(u, 0.5f);
                             EXPECT_FLOAT_EQ(v, 0.5f);
                             renderer->UpdateTexture(page, 0, 0, Solid(4, 4, 0, 255, 0, 255));
                             waiting = false;
                           }});
  Quad(page, 0, 0, 16, 16);
  Quad(page, 20, 0, 8, 8);
  const Bitmap frame = Frame();
  EXPECT_EQ(asked, 1);  // once drawn, the texture waits no more
  ExpectRgb(frame, 8, 8, 0, 255, 0);
  ExpectRgb(frame, 24, 4, 0, 255, 0);
}

// One red corner on blue makes the order visible: a capture turned upside down would move the red
// to (0, 1), and swapped red and blue bytes would put 255 in byte 2 of the first pixel.
TEST(ScreenCaptureOrder, CaptureReadsRgbaInRowOrder) {
  VideoOptions options;
  options.headless = true;
  options.width = 4;
  options.height = 2;
  std::string error;
  auto video = SdlVideo::Create(options, error);
  ASSERT_TRUE(video) << error;
  DrawList list;
  SdlRenderer renderer(video->Renderer(), list);
  renderer.clearColor = {0, 0, 1, 1};
  DrawQuad q;  // the top-left pixel red
  q.v[0] = {{0, 0}, {0, 0}, {1, 0, 0, 1}};
  q.v[1] = {{1, 0}, {1, 0}, {1, 0, 0, 1}};
  q.v[2] = {{1, 1}, {1, 1}, {1, 0, 0, 1}};
  q.v[3] = {{0, 1}, {0, 1}, {1, 0, 0, 1}};
  list.Add(0, q);
  SdlScreenCapture capture(renderer);
  renderer.Render(list);
  Bitmap b;
  ASSERT_TRUE(capture.Capture(b));
  ASSERT_EQ(b.width, 4);
  ASSERT_EQ(b.height, 2);
  EXPECT_EQ(b.Pixel(0, 0)[0], 255);
  EXPECT_EQ(b.Pixel(0, 0)[2], 0);
  EXPECT_EQ(b.Pixel(3, 1)[0], 0);
  EXPECT_EQ(b.Pixel(3, 1)[2], 255);
  EXPECT_EQ(b.Pixel(3, 1)[3], 255);
}

// Either case of x separates the sides. A missing side, a zero, a minus sign, spaces, a third part
// or a side of 99999 makes the whole text invalid.
TEST(SdlVideoOptions, ParsesWindowSizes) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  for (const Case& c :
       {Case{"1280x720", true, 1280, 720}, Case{"800X600", true, 800, 600}, Case{"1x1", true, 1, 1},
        Case{"x720", false, 0, 0}, Case{"1280x", false, 0, 0}, Case{"0x720", false, 0, 0},
        Case{"-5x10", false, 0, 0}, Case{"12 x 10", false, 0, 0}, Case{"99999x10", false, 0, 0},
        Case{"1280x720x3", false, 0, 0}, Case{"", false, 0, 0}}) {
    int w = 0, h = 0;
    EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
    // Refused text is judged by the return value alone, so nothing here promises what w and h hold
    // after a failure.
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

}  // namespace
}  // namespace sv

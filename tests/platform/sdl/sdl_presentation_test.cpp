/*
 * Renders small scenes offscreen through SdlPresentation and checks the pixels that come out. The
 * fixture loads the sprites and installs the presentation on an engine; tests then place sprites,
 * and a FixedStepDriver steps whole frames. Pictures are taken either as a PNG requested before a
 * step or by a component's routine at the end of a frame. One stored reference picture serves both
 * the atlas drawn at once and the one drawn as needed, so the two must look alike.
 */
#include "platform/sdl/sdl_presentation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sdl/png_file.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

using testing::LogCapture;
using testing::TempDir;
using testing::TestDataPath;

// Takes a picture of the finished frame from an end-of-frame routine, the way a share
// button does.
class Photographer : public Component {
 public:
  Bitmap picture;
  bool taken = false;
  void Snap() { StartRoutine(SnapAtEndOfFrame()); }

 private:
  // Waits until the frame is finished, so the picture holds all that was drawn in it. With no
  // current ScreenCapture, or when the capture fails, taken ends up false.
  Routine SnapAtEndOfFrame() {
    co_await EndOfFrame();
    taken = ScreenCapture::Current() && ScreenCapture::Current()->Capture(picture);
  }
};

// The test sprites on a 256x128 offscreen target, 32 px per world unit, drawn 1:1 from the atlas.
class HeadlessPresentation : public ::testing::Test {
 protected:
  // Asked from SetUp, not from a constructor, where a virtual call would not yet reach the derived
  // fixture's answer.
  virtual bool DrawArtAsNeeded() const { return false; }
  void SetUp() override {
    sprites.LoadFolder(TestDataPath("sprites"), SpriteSpace::World);
    // Half the view's height in world units: 4 units over 128 px make 32 px per unit, and the 256
    // px width shows 8 units.
    engine.camera.orthographicSize = 2;
    PresentationOptions options;
    options.video.headless = true;
    options.video.width = 256;
    options.video.height = 128;
    options.atlas.worldScale = 0.32f;
    options.drawArtAsNeeded = DrawArtAsNeeded();
    options.artMsPerFrame = 0;  // the rest one picture a frame
    std::string error;
    presentation = SdlPresentation::Install(engine, sprites, options, error);
    ASSERT_TRUE(presentation) << error;
    // The blue of 0.2 comes out as 0.2 * 255 = 51, which the corner check in a later test relies
    // on.
    presentation->Renderer().clearColor = {0.05f, 0.05f, 0.2f, 1};
  }

  SpriteRenderer* Place(const char* sprite, Vec2 at, int order = 0) {
    GameObject* o = engine.scene().Create(sprite);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<SpriteRenderer>(sprites.Find(sprite, "the picture test"));
    r->sortingOrder = order;
    return r;
  }

  // Covers a different way of drawing with each object: rotation, scaling, additive and flash
  // materials, a translucent tint, flipping, sorting orders from -2 to 2 and the fallback. A
  // change that shows here needs the stored picture written anew.
  void BuildPictureScene() {
    Place("block_red", {-3, 1});
    SpriteRenderer* bar = Place("bar_blue", {-1, 0}, 1);
    bar->transform().localRotation = 30;
    bar->transform().localScale = {2, 2};
    SpriteRenderer* glow = Place("dot_green", {-0.6f, 0.2f}, 2);
    glow->material = Material::Additive;
    Place("block_red", {2.5f, -1})->material = Material::WhiteFlash;
    SpriteRenderer* tinted = Place("dot_green", {0.5f, -1}, -1);
    tinted->color = {1, 1, 0, 0.6f};
    SpriteRenderer* big = Place("block_red", {1, 1}, -2);
    big->transform().localScale = {3, 1.5f};
    big->flipX = true;
    LogCapture quiet;
    Place("no_such_sprite", {3, 1});  // the fallback picture
  }

  SpriteCatalogue sprites;  // outlives the engine and the presentation
  Engine engine;
  std::unique_ptr<SdlPresentation> presentation;
};

// The same, with the atlas drawing each picture when a frame first shows it.
class HeadlessPresentationDrawingArtAsNeeded : public HeadlessPresentation {
 protected:
  bool DrawArtAsNeeded() const override { return true; }
};

// Counts a pixel once, however many of its channels differ: a difference of 16 passes a tolerance
// of 16, and 17 does not. Loops over the size of a, so callers first make sure that both sizes
// agree.
int DifferingPixels(const Bitmap& a, const Bitmap& b, int tolerance) {
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.Pixel(x, y), *q = b.Pixel(x, y);
      for (int c = 0; c < 4; ++c) {
        if (std::abs(p[c] - q[c]) > tolerance) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

void ExpectTheStoredPicture(Engine& engine, SdlPresentation& presentation) {
  TempDir dir;
  std::string shot = dir.File("shot.png");
  bool written = false;
  presentation.Capture().RequestPng(shot, [&](bool ok) { written = ok; });
  FixedStepDriver driver(engine);
  // The request is served within this step, callback included, so written is settled when it
  // returns.
  driver.Step();
  ASSERT_TRUE(written);
  Bitmap actual, expected;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, actual, error)) << error;
  const std::string reference = TestDataPath("render/sprites_reference.png");
  ASSERT_TRUE(ReadPng(reference, expected, error)) << reference << ": " << error;
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  // Up to 256 * 128 / 200 = 163 pixels may differ by more than 16 in a channel, which leaves room
  // for small differences at edges.
  EXPECT_LE(DifferingPixels(actual, expected, 16), actual.width * actual.height / 200);
}

TEST_F(HeadlessPresentationDrawingArtAsNeeded, DrawsEverySpriteOfTheFirstFrameBeforeIt) {
  ASSERT_NE(presentation->Lazy(), nullptr);
  EXPECT_EQ(presentation->Lazy()->PicturesLeft(), 4);
  BuildPictureScene();
  // The time for art is set to 0, so the picture can match only if the sprites in view are drawn
  // on demand and not left to later frames.
  ExpectTheStoredPicture(engine, *presentation);
}

TEST_F(HeadlessPresentationDrawingArtAsNeeded, TheRestArrivesAfterTheShownFrames) {
  LazyAtlas* atlas = presentation->Lazy();
  ASSERT_NE(atlas, nullptr);
  Place("block_red", {0, 0});
  FixedStepDriver driver(engine);
  driver.Step();
  // The shown sprite before the first frame; the rest only after the second is shown.
  EXPECT_EQ(atlas->PicturesLeft(), 3);
  driver.Step();
  EXPECT_EQ(atlas->PicturesLeft(), 2);
  // One picture a frame: the two still left take two steps.
  driver.Run(2);
  EXPECT_EQ(atlas->PicturesLeft(), 0);
  driver.Step();  // the silhouette of the world page
  EXPECT_TRUE(atlas->Complete());
  for (Sprite* s : sprites.All()) EXPECT_FALSE(atlas->Waiting(s->texture)) << s->name;
  // Sprites that were not on screen before show their drawn pictures now.
  Place("dot_green", {-2, 0});  // 32 px per unit: its centre at (64, 64)
  auto* camera = engine.scene().Create("camera")->AddComponent<Photographer>();
  // Started before the step, so the routine wakes at the end of that same frame.
  camera->Snap();
  driver.Step();
  ASSERT_TRUE(camera->taken);
  const uint8_t* dot = camera->picture.Pixel(64, 64);
  EXPECT_GT(dot[1], 150);  // green, not the dark blue clear colour
  EXPECT_LT(dot[2], 120);
}

TEST_F(HeadlessPresentation, DrawsTheSpritesAsTheStoredPicture) {
  BuildPictureScene();
  TempDir dir;
  std::string shot = dir.File("shot.png");
  bool written = false;
  presentation->Capture().RequestPng(shot, [&](bool ok) { written = ok; });
  FixedStepDriver driver(engine);
  driver.Step();
  ASSERT_TRUE(written);

  Bitmap actual, expected;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, actual, error)) << error;
  std::string reference = TestDataPath("render/sprites_reference.png");
  // With this variable set, the run stores its own picture as the reference and skips the
  // comparison. It comes before the reference is read, so it also works when there is none yet.
  if (std::getenv("STARVANE_UPDATE_PICTURES")) {
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << reference;
  }
  ASSERT_TRUE(ReadPng(reference, expected, error)) << reference << ": " << error;
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differing = DifferingPixels(actual, expected, 16);
  if (differing > actual.width * actual.height / 200) {
    // Copied out of the test's own folder to a fixed name for viewing; the next failing run
    // overwrites it.
    std::string kept =
        (std::filesystem::temp_directory_path() / "starvane_sprites_actual.png").string();
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << differing << " pixels differ from " << reference << "; this run's picture is "
                  << kept;
  }
}

TEST_F(HeadlessPresentation, FollowsTheTargetAndShowsTheFinishedFrameToEndOfFrameRoutines) {
  EXPECT_EQ(engine.camera.screenSize, (Vec2{256, 128}));
  EXPECT_EQ(ScreenCapture::Current(), &presentation->Capture());
  // Three sprites in the folder and the fallback.
  EXPECT_GE(presentation->Atlas().sprites, 4);
  EXPECT_NE(sprites.TryFind("block_red")->texture, 0u);

  SpriteRenderer* block = Place("block_red", {0, 0});
  block->transform().localScale = {5, 5};  // 2 units = 64 px square at the centre
  auto* camera = engine.scene().Create("camera")->AddComponent<Photographer>();
  FixedStepDriver driver(engine);
  driver.Step();
  camera->Snap();
  driver.Step();
  ASSERT_TRUE(camera->taken);
  ASSERT_EQ(camera->picture.width, 256);
  const uint8_t* centre = camera->picture.Pixel(128, 64);
  EXPECT_NEAR(centre[0], 0xe0, 2);
  EXPECT_NEAR(centre[1], 0x20, 2);
  const uint8_t* corner = camera->picture.Pixel(5, 5);
  EXPECT_NEAR(corner[2], 51, 2);  // the clear colour
}

TEST_F(HeadlessPresentation, ScreenPicturesThatCannotBeWrittenAreReported) {
  LogCapture log;
  // Starts as true, so only a callback that reports failure can make the check below pass.
  bool result = true;
  presentation->Capture().RequestPng("/no/such/folder/shot.png", [&](bool ok) { result = ok; });
  FixedStepDriver driver(engine);
  driver.Step();
  EXPECT_FALSE(result);
  EXPECT_EQ(log.Matching(LogLevel::Error, {"/no/such/folder/shot.png"}).size(), 1u);
  // A failed request is dropped, not kept for another try on the next frame.
  EXPECT_EQ(presentation->Capture().PendingRequests(), 0u);
}

TEST_F(HeadlessPresentation, UninstallingLeavesTheEngineRunningHeadless) {
  Place("block_red", {0, 0});
  presentation.reset();
  EXPECT_EQ(ScreenCapture::Current(), nullptr);
  // The texture id went with the renderer; back at 0, the sprite no longer refers to a page that
  // is gone.
  EXPECT_EQ(sprites.TryFind("block_red")->texture, 0u);
  FixedStepDriver driver(engine);
  driver.Run(3);  // no systems left that touch the gone renderer
}

}  // namespace
}  // namespace sv

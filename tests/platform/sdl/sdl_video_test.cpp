#include "platform/sdl/sdl_video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "platform/sdl/sdl_presentation.h"

namespace sv {
namespace {

// SDL's display-less video driver: a real window, renderer and full-screen switch with no
// screen to show them on. Its one display is 1024x768.
class DisplaylessVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* was = std::getenv("SDL_VIDEODRIVER")) previous_ = was;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (previous_) {
      setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }

 private:
  std::optional<std::string> previous_;
};

void PressKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
}

Vec2 RendererSize(SdlPresentation& p) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(p.Video().Renderer(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The screens are laid out for the size the renderer reports after the switch, in the frame
// that follows it, and the second switch brings the window and its layout back.
TEST_F(DisplaylessVideo, FullScreenAndBackLayTheScreensOutForTheSizeTheRendererReports) {
  Engine engine;
  SpriteCatalogue sprites;
  PresentationOptions options;
  options.video.width = 1280;
  options.video.height = 720;
  options.video.vsync = false;
  std::string error;
  std::unique_ptr<SdlPresentation> presentation =
      SdlPresentation::Install(engine, sprites, options, error);
  ASSERT_TRUE(presentation) << error;

  // A button held 40 reference pixels in from the top-right corner.
  auto* screen = engine.scene().Create("Screen")->AddComponent<Screen>();
  GameObject* corner = engine.scene().Create("Corner", &screen->gameObject());
  auto* rect = corner->AddComponent<RectTransform>();
  rect->SetAnchor({1, 1});
  rect->pivot = {1, 1};
  rect->anchoredPosition = {-40, -40};
  rect->sizeDelta = {200, 100};
  corner->AddComponent<Button>();
  auto frame = [&] {
    ASSERT_TRUE(presentation->PumpEvents());
    engine.Frame(1.0f / 60);
  };
  auto expectLaidOutFor = [&](Vec2 size) {
    EXPECT_EQ(engine.camera.screenSize, size);
    float scale = std::min(size.x / 1920, size.y / 1080);
    EXPECT_FLOAT_EQ(screen->ScaleFactor(), scale);
    Rect r = rect->ScreenRect();
    EXPECT_NEAR(r.x + r.w, size.x - 40 * scale, 0.01f);
    EXPECT_NEAR(r.y + r.h, size.y - 40 * scale, 0.01f);
  };

  frame();
  expectLaidOutFor({1280, 720});

  PressKey(SDLK_F11);
  frame();
  ASSERT_TRUE(presentation->Video().Fullscreen());
  Vec2 full = RendererSize(*presentation);
  EXPECT_NE(full, (Vec2{1280, 720}));
  expectLaidOutFor(full);
  EXPECT_EQ(presentation->Video().State(), (WindowState{1280, 720, true}));

  PressKey(SDLK_RETURN, KMOD_LALT);
  frame();
  EXPECT_FALSE(presentation->Video().Fullscreen());
  EXPECT_EQ(RendererSize(*presentation), (Vec2{1280, 720}));
  expectLaidOutFor({1280, 720});
  EXPECT_EQ(presentation->Video().State(), (WindowState{1280, 720, false}));

  // A resize between the switches is the size full screen comes back to.
  SDL_SetWindowSize(presentation->Video().Window(), 600, 900);
  frame();
  expectLaidOutFor({600, 900});
  PressKey(SDLK_F11);
  frame();
  expectLaidOutFor(RendererSize(*presentation));
  PressKey(SDLK_F11);
  frame();
  expectLaidOutFor({600, 900});
}

}  // namespace

// Where OpenGL could only draw in software the game draws with SDL's software renderer; a
// graphics card, a video system that says nothing and the user's own choice keep SDL's.
TEST(RendererChoiceTest, SoftwareOnlyWhereOpenGLWouldBeSoftwareAndTheUserChoseNothing) {
  struct Case {
    const char* what;
    DrawingOffer offer;
    RendererChoice expected;
  };
  const Case cases[] = {
      {"X server with a graphics card", {false, true, false}, RendererChoice::SdlDefault},
      {"X server without one", {false, false, false}, RendererChoice::Software},
      {"another video system", {false, std::nullopt, false}, RendererChoice::SdlDefault},
      {"software OpenGL asked for", {false, true, true}, RendererChoice::Software},
      {"the user's renderer, no card", {true, false, false}, RendererChoice::SdlDefault},
      {"the user's renderer, software GL", {true, std::nullopt, true}, RendererChoice::SdlDefault},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseRenderer(c.offer), c.expected) << c.what;
}

// The environment is read as SDL and OpenGL read it.
TEST(RendererChoiceTest, TheOfferReadsTheUsersHintsAndTheSoftwareGlSwitch) {
  struct Case {
    const char* variable;
    const char* value;
    bool userChose;
    bool softwareGl;
  };
  const Case cases[] = {
      {"SDL_RENDER_DRIVER", "opengl", true, false},
      {"SDL_FRAMEBUFFER_ACCELERATION", "1", true, false},
      {"LIBGL_ALWAYS_SOFTWARE", "true", false, true},
      {"LIBGL_ALWAYS_SOFTWARE", "0", false, false},
  };
  for (const char* name :
       {"SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "LIBGL_ALWAYS_SOFTWARE"}) {
    ASSERT_EQ(std::getenv(name), nullptr) << name << " is set for the whole test run";
  }
  for (const Case& c : cases) {
    setenv(c.variable, c.value, 1);
    const DrawingOffer offer = OfferOf(nullptr);
    unsetenv(c.variable);
    EXPECT_EQ(offer.userChose, c.userChose) << c.variable << "=" << c.value;
    EXPECT_EQ(offer.softwareGlAsked, c.softwareGl) << c.variable << "=" << c.value;
    EXPECT_FALSE(offer.directRendering) << "no window, no display to ask";
  }
}

}  // namespace sv

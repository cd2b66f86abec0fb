/*
 * Checks the game-over screen by loading the game scene, switching its canvas on without playing a
 * run, and clicking its buttons. What a click did is then read from the outside: the scene load
 * count, captured log lines, platform callbacks, the clipboard or a picture on disk. The scene
 * must be open before a button can be looked up, and anything the scene uses while starting up has
 * to be installed before that. The share tests add a headless renderer and a temporary folder,
 * which are taken down before the engine.
 */
#include "game/run/game_over_logic.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/share_service.h"
#include "engine/ui/button.h"
#include "game/run/score_system.h"
#include "game/services/gp_resources.h"
#include "platform/desktop/desktop_share.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_presentation.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/game/run/game_services_fixture.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

// The distance is rounded, not cut off: 42.6 gives 43. A half goes up, so 10.5 gives 11, where
// rounding halves to even would give 10.
TEST(GameOverLogic, ShareTextQuotesTheScoreInWholeKmAndTheStoreLink) {
  EXPECT_EQ(GameOverLogic::ShareText(42.6, "https://example.com/starvane"),
            "I got a score of 43km! Can you beat it?! Download Starvane! here: "
            "https://example.com/starvane");
  EXPECT_EQ(GameOverLogic::ShareText(10.5, "https://x.org"),
            "I got a score of 11km! Can you beat it?! Download Starvane! here: https://x.org");
}

class GameOverTest : public GameSceneFixture {
 protected:
  // Returns void because ASSERT_NE needs it. A failure here leaves only this helper, so the
  // calling test still runs on.
  void Open() {
    LoadGame();
    Step();
    logic = Script<GameOverLogic>();
    ASSERT_NE(logic, nullptr);
  }
  // The game-over screen's button of that name, shown.
  Button* ScreenButton(const char* name) {
    GameObject* canvas = Script<GameManager>()->gameoverCanvas.Get();
    // Without a finished run the canvas may be hidden, so it is switched on before the button is
    // looked up and clicked.
    canvas->SetActive(true);
    GameObject* object = canvas->FindChild(name);
    return object ? object->GetComponent<Button>() : nullptr;
  }
  GameOverLogic* logic = nullptr;
};

TEST_F(GameOverTest, RetryAndShopLoadTheirScenesBehindTheFade) {
  struct Case {
    const char* button;
    const char* scene;
  };
  // The click leaves the game scene, so each case opens it afresh and looks its button up again.
  for (Case c : {Case{"RetryButton", scenes::kGame}, Case{"ShopButton", scenes::kCustomiseShip}}) {
    Open();
    Button* button = ScreenButton(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    // Read after Open, so that the load made by opening the scene is not taken for the button's.
    int loads = engine->scenes().LoadCount();
    button->Click();
    Step(30);  // the fade is still covering the screen
    EXPECT_EQ(engine->scenes().LoadCount(), loads) << c.button;
    ASSERT_TRUE(driver->RunUntil([&] { return engine->scenes().LoadCount() > loads; }, 120));
    EXPECT_EQ(engine->scenes().ActiveScene(), c.scene);
  }
}

TEST_F(GameOverTest, LeaderboardAndAchievementsOnlyLogWhenNotSignedIn) {
  Open();
  LogCapture log;
  ScreenButton("LeaderboardButton")->Click();
  ScreenButton("AchievementsButton")->Click();
  EXPECT_EQ(log.Matching(LogLevel::Info, {"Google Play NOT AUTHENTICATED!!!!"}).size(), 2u);
}

TEST_F(GameOverTest, SignedInTheyOpenThePlatformsScreens) {
  // Installed before Open because sign-in happens when the scene is built.
  InstalledGameServices services;
  std::vector<std::string> opened;
  services.services->leaderboardScreen = [&](const std::string& id) {
    opened.push_back("leaderboard " + id);
  };
  services.services->achievementsScreen = [&] { opened.push_back("achievements"); };
  Open();
  Step(5);
  ASSERT_TRUE(Social::IsSignedIn());
  ScreenButton("LeaderboardButton")->Click();
  ScreenButton("AchievementsButton")->Click();
  // Comparing whole vectors also fails on a repeated call, a wrong order or another leaderboard
  // id.
  std::vector<std::string> expected = {
      "leaderboard " + GPResources::Values().leaderboard_distance_leaderboard, "achievements"};
  EXPECT_EQ(opened, expected);
}

// The share button pictures the frame as drawn, into the cache folder, and the desktop sheet
// puts the text on the clipboard and reports back to the log.
class ShareTest : public GameOverTest {
 protected:
  void SetUp() override {
    GameOverTest::SetUp();
    PresentationOptions options;
    options.video.headless = true;
    options.video.width = 480;
    options.video.height = 270;
    options.atlas.worldScale = 0.25f;
    options.atlas.uiScale = 0.25f;
    std::string error;
    presentation = SdlPresentation::Install(*engine, *content->sprites, options, error);
    ASSERT_TRUE(presentation) << error;
    ShareService::Install(&share);
    ShareService::SetTemporaryCachePath(cache.Path().string());
    // A desktop with a display: the text can go on the clipboard.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL counts subsystem starts, so the result is kept and TearDown quits video only if this
    // start succeeded.
    videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  // Also runs when SetUp stopped at a failed assertion, hence the check on videoUp. The service
  // lets go of the share object here, before that member is destroyed.
  void TearDown() override {
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ShareService::Install(nullptr);
    ShareService::SetTemporaryCachePath({});
    presentation.reset();  // leaves the engine's frame before the engine goes
    GameOverTest::TearDown();
  }
  std::string Picture() const { return cache.File("shared img.png"); }

  TempDir cache;
  DesktopShare share;
  bool videoUp = false;
  std::unique_ptr<SdlPresentation> presentation;
};

TEST_F(ShareTest, WritesThePictureReplacingAnOlderOneAndLogsTheResult) {
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the click. It is not a PNG, so ReadPng fails if it is left in place.
  std::ofstream(Picture()) << "an older picture";
  Open();
  Script<ScoreSystem>()->Score = 42.6f;
  std::string shown;
  share.SetPresenter([&](const std::string& text) { shown = text; });
  LogCapture log;
  ScreenButton("ShareButton")->Click();
  Step(2);

  ASSERT_TRUE(videoUp) << SDL_GetError();
  Bitmap image;
  std::string error;
  ASSERT_TRUE(ReadPng(Picture(), image, error)) << error;
  EXPECT_EQ(image.width, 480);
  EXPECT_EQ(image.height, 270);
  char* clipboard = SDL_GetClipboardText();
  std::string copied = clipboard ? clipboard : "";
  // SDL allocated this text, so it is copied first and then released with SDL_free.
  SDL_free(clipboard);
  EXPECT_EQ(copied, GameOverLogic::ShareText(42.6, content->settings.links.storePage));
  EXPECT_EQ(log.Matching(LogLevel::Info, {"Share result: Shared, selected app: Clipboard"}).size(),
            1u);
  EXPECT_NE(shown.find(Picture()), std::string::npos) << shown;
}

// A cache folder named on the command line may not exist yet: the first share makes it. One
// that cannot be made (a file stands in its way) leaves the text to be shared alone.
TEST_F(ShareTest, MakesTheCacheFolderOnTheFirstShareOrSharesTheTextAlone) {
  // A plain file cannot hold a folder, so creating "a file/below" has to fail.
  std::ofstream(cache.File("a file")) << "in the way";
  ASSERT_TRUE(videoUp) << SDL_GetError();
  Open();
  struct Case {
    std::string folder;
    bool pictureSaved;
  };
  for (const Case& c :
       {Case{cache.File("run cache/nested"), true}, Case{cache.File("a file") + "/below", false}}) {
    SCOPED_TRACE(c.folder);
    ShareService::SetTemporaryCachePath(c.folder);
    // A new capture for each case keeps the first share's lines out of the second's counts.
    LogCapture log;
    ScreenButton("ShareButton")->Click();
    Step(2);
    const std::string picture = c.folder + "/" + GameOverLogic::kShareFileName;
    EXPECT_EQ(std::filesystem::is_regular_file(picture), c.pictureSaved);
    EXPECT_EQ(log.Matching(LogLevel::Warning, {"cannot be created", c.folder}).size(),
              c.pictureSaved ? 0u : 1u);
    EXPECT_EQ(log.Matching(LogLevel::Info, {"Share result: Shared"}).size(), 1u);
  }
}

}  // namespace
}  // namespace sv::testing

/*
 * Checks where the cache folder lands for different environment values, and what a share does with
 * and without SDL's video subsystem. Both share tests read the ShareResult straight after the
 * call, so the callback has to run before Share returns. The first share test needs video to be
 * down, so the second shuts down the subsystem it started.
 */
#include "platform/desktop/desktop_share.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/cache_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

TEST(CacheFolder, FollowsTheXdgRules) {
  EXPECT_EQ(CacheFolderFor("/xdg/cache", "/home/pat"), "/xdg/cache/starvane");
  // Under the XDG rules a relative path is invalid, so it is ignored just like an empty or null
  // one and the home folder is used.
  EXPECT_EQ(CacheFolderFor("relative/cache", "/home/pat"), "/home/pat/.cache/starvane");
  EXPECT_EQ(CacheFolderFor("", "/home/pat"), "/home/pat/.cache/starvane");
  EXPECT_EQ(CacheFolderFor(nullptr, "/home/pat"), "/home/pat/.cache/starvane");
}

TEST(DesktopShare, WithoutAVideoSubsystemThePictureStaysAndNothingIsShared) {
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  TempDir dir;
  std::ofstream(dir.File("shared img.png")) << "png";
  DesktopShare share;
  std::string shown;
  share.SetPresenter([&](const std::string& text) { shown = text; });
  ShareResult result;
  share.Share({dir.File("shared img.png"), "Starvane!", "I got a score of 43km!"},
              [&](const ShareResult& r) { result = r; });
  EXPECT_EQ(result.result, "NotShared");
  EXPECT_EQ(result.selectedApp, "None");
  EXPECT_EQ(shown, "Screenshot saved to " + dir.File("shared img.png"));
}

TEST(DesktopShare, WithAVideoSubsystemTheTextGoesOnTheClipboard) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  TempDir dir;
  DesktopShare share;
  LogCapture log;
  ShareResult result;
  const std::string text = "I got a score of 43km! Can you beat it?!";
  share.Share({dir.File("missing.png"), "Starvane!", text},
              [&](const ShareResult& r) { result = r; });
  // SDL returns a copy that the caller must release with SDL_free. It is read before the video
  // subsystem goes down, since the clipboard belongs to that subsystem.
  char* clipboard = SDL_GetClipboardText();
  std::string copied = clipboard ? clipboard : "";
  SDL_free(clipboard);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_EQ(copied, text);
  EXPECT_EQ(result.result, "Shared");
  EXPECT_EQ(result.selectedApp, "Clipboard");
  // Without a presenter the confirmation goes to the log; the missing picture is told too.
  EXPECT_EQ(log.Matching(LogLevel::Info,
                         {"No screenshot could be saved", "Score text copied to the clipboard"})
                .size(),
            1u);
}

}  // namespace
}  // namespace sv::testing

/*
 * Handles the buttons of the game-over screen. Retry and the ship shop go through LevelLoader, and
 * the leaderboard and achievements open only for a signed-in player. Sharing is the long path:
 * Button_Share starts ShareRoutine, which waits for the frame to be drawn, tries to capture it,
 * then hands the picture's path and the score text to the platform's share sheet. A picture that
 * cannot be made does not stop the share; the text goes out alone.
 */
#include "game/run/game_over_logic.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/screen_capture.h"
#include "engine/services/game_services.h"
#include "engine/services/share_service.h"
#include "game/flow/level_loader.h"
#include "game/names/scene_names.h"
#include "game/run/distance_format.h"
#include "game/run/score_system.h"
#include "game/services/gp_resources.h"

namespace sv {

namespace {

// The folder is made on the first share, so a run that never shares leaves no folder behind;
// the error's message, or empty.
std::string MakeFolder(const std::string& folder) {
  std::error_code ec;
  // The return value is no use here, since it is also false when the folder already exists; ec
  // alone tells a failure. This overload reports file system errors through ec instead of
  // throwing.
  std::filesystem::create_directories(folder, ec);
  return ec ? ec.message() : std::string();
}

}  // namespace

void GameOverLogic::Start() {
  ScoreSystemController = GetComponent<ScoreSystem>();
}

void GameOverLogic::Button_Retry() {
  if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(scenes::kGame);
}

void GameOverLogic::Button_CustomiseShip() {
  if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadLevel(scenes::kCustomiseShip);
}

void GameOverLogic::Button_Leaderboard() {
  if (Social::IsSignedIn()) {
    Social::ShowLeaderboardUI(GPResources::Values().leaderboard_distance_leaderboard);
  } else {
    Log::Info(kNotSignedIn);
  }
}

void GameOverLogic::Button_Achievements() {
  if (Social::IsSignedIn()) {
    Social::ShowAchievementsUI();
  } else {
    Log::Info(kNotSignedIn);
  }
}

void GameOverLogic::Button_Share() {
  StartRoutine(ShareRoutine());
}

std::string GameOverLogic::ShareText(double score, const std::string& storePageLink) {
  return "I got a score of " + FormatF0(score) +
         "km! Can you beat it?! Download Starvane! here: " + storePageLink;
}

Routine GameOverLogic::ShareRoutine() {
  // The picture is the whole frame as drawn, screens included.
  co_await EndOfFrame{};
  const std::string& folder = ShareService::TemporaryCachePath();
  // Stays empty unless the last branch below is reached, and an empty path in the payload means
  // there is no picture.
  std::string path;
  ScreenCapture* capture = ScreenCapture::Current();
  std::string madeError;
  if (folder.empty()) {
    Log::Info("share: there is no cache folder for the picture; sharing the text alone");
  } else if (!capture) {
    // The folder is created inside the condition, so it is attempted only once a cache path and a
    // capture are both there.
    Log::Info("share: there is no screen to capture in this run; sharing the text alone");
  } else if (madeError = MakeFolder(folder); !madeError.empty()) {
    Log::Warning("share: the cache folder " + folder + " cannot be created (" + madeError +
                 "); sharing the text alone");
  } else {
    // Replaces the picture of an earlier share.
    path = (std::filesystem::path(folder) / kShareFileName).string();
    capture->CapturePng(path);
  }
  // Without a ScoreSystem the text quotes a score of 0.
  double score = 0;
  if (ScoreSystem* scores = ScoreSystemController.Get()) score = scores->Score;
  ShareService* sheet = ShareService::Platform();
  if (!sheet) {
    Log::Info("share: there is no share sheet on this device");
    co_return;
  }
  SharePayload payload{path, kShareSubject, ShareText(score, storePageLink)};
  sheet->Share(payload, [](const ShareResult& r) {
    Log::Info("Share result: " + r.result + ", selected app: " + r.selectedApp);
  });
}

}  // namespace sv

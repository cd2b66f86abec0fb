/*
 * Keeps two platform pointers, the installed one and the active one, and sends every Social call
 * to the active one. Install alone activates nothing: Social answers as signed out until Activate
 * is given a platform. Neither pointer is owned, so a platform must stay alive while it is held
 * here.
 */
#include "engine/services/game_services.h"

namespace sv {
namespace {
GameServices* gPlatform = nullptr;
GameServices* gActive = nullptr;
}  // namespace

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success:
      return "Success";
    case SignInStatus::Canceled:
      return "Canceled";
    case SignInStatus::NotAuthenticated:
      return "NotAuthenticated";
    case SignInStatus::NetworkError:
      return "NetworkError";
    case SignInStatus::InternalError:
      return "InternalError";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "InternalError";
}

void GameServices::Install(GameServices* platform) {
  // Must run before gPlatform changes, because the comparison needs the old pointer. Installing
  // the same platform again also deactivates it, while an active platform other than the installed
  // one stays active.
  if (gActive == gPlatform) gActive = nullptr;  // an uninstalled platform answers no more
  gPlatform = platform;
}

GameServices* GameServices::Platform() {
  return gPlatform;
}

void Social::Activate(GameServices* platform) {
  gActive = platform;
}

GameServices* Social::Active() {
  return gActive;
}

bool Social::IsSignedIn() {
  return gActive && gActive->IsSignedIn();
}

void Social::ReportScore(int64_t score, const std::string& leaderboardId, GameServices::Done done) {
  if (gActive) {
    gActive->ReportScore(score, leaderboardId, std::move(done));
  } else if (done) {
    // Runs before ReportScore returns; the test above skips an empty `done`, the default, which
    // would throw when called.
    done(false);
  }
}

void Social::ReportProgress(const std::string& achievementId, double percent,
                            GameServices::Done done) {
  if (gActive) {
    gActive->ReportProgress(achievementId, percent, std::move(done));
  } else if (done) {
    done(false);
  }
}

void Social::IncrementAchievement(const std::string& achievementId, int steps,
                                  GameServices::Done done) {
  if (gActive) {
    gActive->IncrementAchievement(achievementId, steps, std::move(done));
  } else if (done) {
    done(false);
  }
}

void Social::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (gActive) gActive->ShowLeaderboardUI(leaderboardId);
}

void Social::ShowAchievementsUI() {
  if (gActive) gActive->ShowAchievementsUI();
}

}  // namespace sv

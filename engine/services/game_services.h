#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sv {

// How a sign-in attempt ended.
enum class SignInStatus { Success, Canceled, NotAuthenticated, NetworkError, InternalError };
// The status as the sign-in log line spells it ("Success", "Canceled", ...).
const char* SignInStatusName(SignInStatus status);

// Whether a sign-in may show the platform's prompt.
enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };

// The client configuration a game-services platform is initialised with. The game builds it
// with every option at its default.
struct GameServicesConfiguration {
  bool requestEmail = false;
  bool requestServerAuthCode = false;

  class Builder;
};

class GameServicesConfiguration::Builder {
 public:
  GameServicesConfiguration Build() const { return {}; }
};

// What the platform knows of one leaderboard or achievement (for its screens and checks).
struct LeaderboardInfo {
  std::string id;
  std::string title;
};
struct AchievementInfo {
  std::string id;
  std::string title;
  std::string description;
  int totalSteps = 0;  // 0: unlocked at once by a report of 100 %; above 0: incremental
};

// A game-services platform: the signed-in player, leaderboards and achievements, and the
// platform's own screens for them. Every report takes a completion callback that receives
// whether the platform accepted it; callbacks run on the main thread.
class GameServices {
 public:
  using Done = std::function<void(bool ok)>;

  virtual ~GameServices() = default;

  // Set-up, in this order: initialise, debug logging, then sign in. Initialise throws
  // std::runtime_error when the platform cannot be used at all.
  virtual void InitializeInstance(const GameServicesConfiguration& config) = 0;
  virtual void SetDebugLogging(bool on) = 0;
  virtual void Authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) = 0;
  virtual bool IsSignedIn() const = 0;

  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Done done) = 0;
  // Progress in percent: 100 unlocks a standard achievement; for an incremental one the
  // percentage of its steps.
  virtual void ReportProgress(const std::string& achievementId, double percent, Done done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps, Done done) = 0;

  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;

  // The platform instance of this device, installed by the program at start-up (not owned);
  // nullptr where there is none.
  static void Install(GameServices* platform);
  static GameServices* Platform();
};

// The game's social platform: whichever game-services platform was activated answers the
// generic operations. With none active, the player is not signed in, reports fail at once
// and the screens do not open.
class Social {
 public:
  Social() = delete;

  static void Activate(GameServices* platform);
  static GameServices* Active();

  static bool IsSignedIn();
  static void ReportScore(int64_t score, const std::string& leaderboardId,
                          GameServices::Done done = {});
  static void ReportProgress(const std::string& achievementId, double percent,
                             GameServices::Done done = {});
  static void IncrementAchievement(const std::string& achievementId, int steps,
                                   GameServices::Done done = {});
  static void ShowLeaderboardUI(const std::string& leaderboardId);
  static void ShowAchievementsUI();
};

}  // namespace sv

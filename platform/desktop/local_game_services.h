#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/game_services.h"
#include "platform/sqlite/sqlite_handles.h"

namespace sv {

// The game-services platform on the desktop: the local player signs in, and the leaderboard
// and achievements are kept in a small SQLite file next to the profile, so they survive
// restarts. It knows the leaderboards and achievements it is given; a report for any other
// identifier is refused. Reports are refused while nobody is signed in, as on a phone.
// Every answer is given at once, on the calling (main) thread.
class LocalGameServices final : public GameServices {
 public:
  struct ScoreEntry {
    int64_t score = 0;
    int64_t reportedAt = 0;  // seconds since 1970
  };
  struct AchievementState {
    AchievementInfo info;
    int steps = 0;       // incremental achievements: steps made, at most info.totalSteps
    double percent = 0;  // highest progress reported, 0 to 100
    bool unlocked = false;
  };

  // Rows kept per leaderboard: the best ones, which the leaderboard screen shows the top of
  // (the local player's best is the first). Older, lower rows are pruned as scores come in.
  static constexpr int kKeptScores = 100;

  // `path` is the file to keep the records in; nothing is opened before InitializeInstance.
  LocalGameServices(std::string path, std::vector<LeaderboardInfo> leaderboards,
                    std::vector<AchievementInfo> achievements);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  // The records file beside a profile: "<folder>/<stem>_game_services.db".
  static std::string PathBesideProfile(const std::string& profilePath);

  void InitializeInstance(const GameServicesConfiguration& config) override;
  void SetDebugLogging(bool on) override { debugLog_ = on; }
  // Signs the local player in. Without a prompt only a player who signed in before and did
  // not sign out is signed in again.
  void Authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void SignOut();

  void ReportScore(int64_t score, const std::string& leaderboardId, Done done) override;
  void ReportProgress(const std::string& achievementId, double percent, Done done) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Done done) override;

  // The screens: the presenters the game's interface installs; without one the table is
  // written to the log.
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;
  std::function<void(const std::string& leaderboardId)> leaderboardScreen;
  std::function<void()> achievementsScreen;

  // What the screens show: the best scores first, and every achievement in catalogue order.
  std::vector<ScoreEntry> TopScores(const std::string& leaderboardId, int limit) const;
  std::optional<int64_t> BestScore(const std::string& leaderboardId) const;
  std::vector<AchievementState> Achievements() const;
  std::string PlayerName() const { return playerName_; }
  const std::string& Path() const { return path_; }

 private:
  const AchievementInfo* FindAchievement(const std::string& id) const;
  bool KnowsLeaderboard(const std::string& id) const;
  bool Exec(const char* sql);
  bool Refuse(const char* operation, const std::string& id, const std::string& why,
              const Done& done) const;
  // Adds the score and prunes the leaderboard to its kept rows, in one transaction.
  bool KeepScore(int64_t score, const std::string& leaderboardId);
  std::optional<AchievementState> LoadState(const AchievementInfo& info) const;
  bool StoreState(const AchievementState& state);
  void Debug(const std::string& line) const;

  std::string path_;
  std::vector<LeaderboardInfo> leaderboards_;
  std::vector<AchievementInfo> achievements_;
  SqliteDb db_;
  // What the records file holds for each achievement read or written so far: the game repeats
  // the same report every frame while it holds, and this file is only written through here.
  mutable std::unordered_map<std::string, AchievementState> known_;
  bool debugLog_ = false;
  bool signedIn_ = false;
  std::string playerName_;
};

}  // namespace sv

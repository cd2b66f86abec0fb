/*
 * Keeps one local player's sign-in, leaderboard scores and achievement progress in a SQLite file
 * and answers the game's requests from it. InitializeInstance must succeed before anything can be
 * stored; Authenticate then sets signedIn_, and reports are refused until both have happened. A
 * report is checked, merged with the stored state, written, and answered through its callback
 * before the call returns. Achievement states pass through known_, a cache that LoadState fills
 * and StoreState keeps in step with the file. The read methods need no sign-in and feed either the
 * installed screens or the log.
 */
#include "platform/desktop/local_game_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "platform/desktop/beside_profile.h"

namespace sv {
namespace {

// The CHECK on id holds the player table to a single row, which the sign-in queries address as id
// 1. Scores have no key of their own, so equal scores can stand side by side. unlocked_at stays
// NULL until the achievement is unlocked.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS player("
    "  id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL,"
    "  signed_in INTEGER NOT NULL, sign_ins INTEGER NOT NULL, last_sign_in INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores("
    "  leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, score DESC);"
    "CREATE TABLE IF NOT EXISTS achievements("
    "  id TEXT PRIMARY KEY, steps INTEGER NOT NULL, percent REAL NOT NULL,"
    "  unlocked INTEGER NOT NULL, unlocked_at INTEGER);";

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

// Callers must test the result: a null connection or a statement that fails to compile is logged
// and gives an empty handle.
SqliteStatement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (!db || sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    Log::Error(std::string("game services: cannot prepare a query: ") + SqliteError(db));
    sqlite3_finalize(raw);
    return nullptr;
  }
  return SqliteStatement(raw);
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string may change or go away before the
// statement runs. Indexes start at 1, matching ?1 in the SQL.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string LocalPlayerName() {
  const char* user = std::getenv("USER");
  if (user && *user) return user;
  return "Player";
}

// Callers may pass an empty callback when they don't need the result; calling an empty
// std::function would throw.
void Answer(const GameServices::Done& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

LocalGameServices::LocalGameServices(std::string path, std::vector<LeaderboardInfo> leaderboards,
                                     std::vector<AchievementInfo> achievements)
    : path_(std::move(path)),
      leaderboards_(std::move(leaderboards)),
      achievements_(std::move(achievements)) {}

LocalGameServices::~LocalGameServices() = default;

std::string LocalGameServices::PathBesideProfile(const std::string& profilePath) {
  return sv::PathBesideProfile(profilePath, "_game_services.db");
}

// Runs one or more statements separated by semicolons, stopping at the first that fails. The error
// text is allocated by SQLite and has to be released with sqlite3_free, so it is copied into the
// log line first.
bool LocalGameServices::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  Log::Error(std::string("game services: ") + (message ? message : SqliteError(db_.get())) +
             " in " + path_);
  sqlite3_free(message);
  return false;
}

void LocalGameServices::InitializeInstance(const GameServicesConfiguration&) {
  // A repeated call starts over: the old connection is closed, and the cached states go with it
  // because they describe the file that was open before.
  db_.reset();
  known_.clear();
  std::filesystem::path file(path_);
  std::error_code ec;
  // The error code keeps this from throwing. If the folder is still absent, the open below fails
  // and reports the path.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Takes ownership before the result is checked, because SQLite usually hands back a connection
  // even when opening fails. That connection holds the error text and must still be closed.
  SqliteDb db(raw);
  if (rc != SQLITE_OK) {
    throw std::runtime_error("cannot open the game services records at " + path_ + ": " +
                             SqliteError(db.get()));
  }
  // When another connection holds a lock, wait up to 2000 ms before giving up with a busy error.
  sqlite3_busy_timeout(db.get(), 2000);
  db_ = std::move(db);
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") || !Exec(kSchema)) {
    // The message is copied before the reset, since it belongs to the connection about to be
    // closed. Clearing db_ leaves the object in its unopened state, which the other methods test
    // for.
    std::string why = SqliteError(db_.get());
    db_.reset();
    throw std::runtime_error("the game services records at " + path_ + " cannot be used: " + why);
  }
  Debug("records at " + path_);
}

// Callers build the text before the flag is tested, so that cost is paid even with debug logging
// off.
void LocalGameServices::Debug(const std::string& line) const {
  if (debugLog_) Log::Debug("game services: " + line);
}

// Reads the stored player first, then decides whether the mode allows a sign-in, and only then
// writes. signedIn_ becomes true only once the row has been written, so a successful sign-in is
// one the next start can find.
void LocalGameServices::Authenticate(SignInInteractivity mode,
                                     std::function<void(SignInStatus)> done) {
  auto answer = [&](SignInStatus status) {
    Debug(std::string("sign-in ") + SignInStatusName(status));
    if (done) done(status);
  };
  if (!db_) {
    signedIn_ = false;
    answer(SignInStatus::InternalError);
    return;
  }
  bool before = false;
  std::string name;
  // If there is no row or the query fails, before stays false and a NoPrompt attempt ends as not
  // authenticated. The statement lives only in this block, so it is finalized before the write
  // below.
  if (SqliteStatement q = Prepare(db_.get(), "SELECT name, signed_in FROM player WHERE id = 1")) {
    if (sqlite3_step(q.get()) == SQLITE_ROW) {
      // SQLite owns this text and it lasts only as long as the statement's current row, hence the
      // copy into name.
      const unsigned char* text = sqlite3_column_text(q.get(), 0);
      name = text ? reinterpret_cast<const char*>(text) : "";
      before = sqlite3_column_int(q.get(), 1) != 0;
    }
  }
  if (mode == SignInInteractivity::NoPrompt && !before) {
    signedIn_ = false;
    answer(SignInStatus::NotAuthenticated);
    return;
  }
  if (name.empty()) name = LocalPlayerName();
  // A first sign-in inserts the row with a count of 1; later ones raise the count and refresh the
  // time. The update leaves the name column alone, so a stored name survives a later change of the
  // USER variable.
  SqliteStatement up = Prepare(db_.get(),
                               "INSERT INTO player(id, name, signed_in, sign_ins, last_sign_in) "
                               "VALUES (1, ?1, 1, 1, ?2) ON CONFLICT(id) DO UPDATE SET "
                               "signed_in = 1, sign_ins = sign_ins + 1, last_sign_in = ?2");
  if (!up) {
    answer(SignInStatus::InternalError);
    return;
  }
  BindText(up.get(), 1, name);
  sqlite3_bind_int64(up.get(), 2, Now());
  if (sqlite3_step(up.get()) != SQLITE_DONE) {
    Log::Error("game services: cannot record the sign-in: " + SqliteError(db_.get()));
    signedIn_ = false;
    answer(SignInStatus::InternalError);
    return;
  }
  playerName_ = name;
  signedIn_ = true;
  answer(SignInStatus::Success);
}

// Clearing the stored flag is what makes the next NoPrompt attempt answer NotAuthenticated; the
// player's name and sign-in count stay in the file.
void LocalGameServices::SignOut() {
  signedIn_ = false;
  if (db_) Exec("UPDATE player SET signed_in = 0 WHERE id = 1");
}

// The reason goes only to the debug log; the caller's callback just receives false.
bool LocalGameServices::Refuse(const char* operation, const std::string& id, const std::string& why,
                               const Done& done) const {
  Debug(std::string(operation) + " \"" + id + "\" refused: " + why);
  Answer(done, false);
  return false;
}

bool LocalGameServices::KnowsLeaderboard(const std::string& id) const {
  return std::any_of(leaderboards_.begin(), leaderboards_.end(),
                     [&](const LeaderboardInfo& l) { return l.id == id; });
}

// The pointer leads into achievements_, which is filled by the constructor and not changed
// afterwards, so it stays valid as long as this object does.
const AchievementInfo* LocalGameServices::FindAchievement(const std::string& id) const {
  for (const AchievementInfo& a : achievements_) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  if (!signedIn_ || !db_) {
    Refuse("score for", leaderboardId, "not signed in", done);
    return;
  }
  if (!KnowsLeaderboard(leaderboardId)) {
    Refuse("score for", leaderboardId, "no such leaderboard", done);
    return;
  }
  // The callback reports whether the transaction went through, not whether the score made the
  // table: a score below the kept rows is pruned again and still counts as ok.
  bool ok = KeepScore(score, leaderboardId);
  Debug("score " + std::to_string(score) + " to \"" + leaderboardId + "\"");
  Answer(done, ok);
}

// BEGIN IMMEDIATE claims the write lock up front, so any wait for another writer happens before a
// row is touched. Callers must have checked that db_ is open.
bool LocalGameServices::KeepScore(int64_t score, const std::string& leaderboardId) {
  // The new score and the pruning of the rows no screen shows are one write: the file never
  // holds more than the kept rows, and a failure leaves it as it was.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  SqliteStatement insert =
      Prepare(db_.get(), "INSERT INTO scores(leaderboard, score, reported_at) VALUES (?1, ?2, ?3)");
  // Deletes whatever falls outside the best rows of this one leaderboard. The order must match
  // TopScores, or a row that would be shown could be pruned. On a tie the earlier report ranks
  // higher: with 100 equal scores kept, a 101st equal one reported later is the row removed.
  SqliteStatement prune = Prepare(db_.get(),
                                  "DELETE FROM scores WHERE leaderboard = ?1 AND rowid NOT IN ("
                                  "SELECT rowid FROM scores WHERE leaderboard = ?1 "
                                  "ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2)");
  bool ok = insert && prune;
  if (ok) {
    BindText(insert.get(), 1, leaderboardId);
    sqlite3_bind_int64(insert.get(), 2, score);
    sqlite3_bind_int64(insert.get(), 3, Now());
    BindText(prune.get(), 1, leaderboardId);
    sqlite3_bind_int(prune.get(), 2, kKeptScores);
    ok = sqlite3_step(insert.get()) == SQLITE_DONE && sqlite3_step(prune.get()) == SQLITE_DONE;
    if (!ok) Log::Error("game services: cannot keep a score: " + SqliteError(db_.get()));
  }
  // Both statements are finalized before the transaction ends, so neither is still active on the
  // connection at COMMIT or ROLLBACK.
  insert.reset();
  prune.reset();
  if (ok) ok = Exec("COMMIT");
  // This also covers a COMMIT that failed, which can leave the transaction open; the next BEGIN
  // would then be rejected.
  if (!ok) Exec("ROLLBACK");
  return ok;
}

std::optional<LocalGameServices::AchievementState> LocalGameServices::LoadState(
    const AchievementInfo& info) const {
  // A cached state spares the query. Reports come in every frame, so this is the usual path after
  // the first one.
  if (auto it = known_.find(info.id); it != known_.end()) return it->second;
  AchievementState state;
  state.info = info;
  SqliteStatement q =
      Prepare(db_.get(), "SELECT steps, percent, unlocked FROM achievements WHERE id = ?1");
  // An empty result means the file could not be read, which differs from an achievement with no
  // row yet. Reporters answer false on it rather than overwrite stored progress with zeros.
  if (!q) return std::nullopt;
  BindText(q.get(), 1, info.id);
  int rc = sqlite3_step(q.get());
  if (rc == SQLITE_ROW) {
    state.steps = sqlite3_column_int(q.get(), 0);
    state.percent = sqlite3_column_double(q.get(), 1);
    state.unlocked = sqlite3_column_int(q.get(), 2) != 0;
  } else if (rc != SQLITE_DONE) {
    return std::nullopt;
  }
  // Also reached when no row exists, so an untouched achievement is cached with zero progress and
  // not queried again.
  known_.emplace(info.id, state);
  return state;
}

// Writes the whole state, inserting or updating by id. COALESCE keeps the first unlock time: once
// unlocked_at is set, later writes leave it, and while the achievement is locked the CASE yields
// NULL.
bool LocalGameServices::StoreState(const AchievementState& state) {
  SqliteStatement s =
      Prepare(db_.get(),
              "INSERT INTO achievements(id, steps, percent, unlocked, unlocked_at) "
              "VALUES (?1, ?2, ?3, ?4, CASE WHEN ?4 THEN ?5 END) ON CONFLICT(id) DO UPDATE SET "
              "steps = ?2, percent = ?3, unlocked = ?4, "
              "unlocked_at = COALESCE(unlocked_at, CASE WHEN ?4 THEN ?5 END)");
  if (!s) return false;
  BindText(s.get(), 1, state.info.id);
  sqlite3_bind_int(s.get(), 2, state.steps);
  sqlite3_bind_double(s.get(), 3, state.percent);
  sqlite3_bind_int(s.get(), 4, state.unlocked ? 1 : 0);
  sqlite3_bind_int64(s.get(), 5, Now());
  if (sqlite3_step(s.get()) == SQLITE_DONE) {
    // The cache changes only after the write has succeeded, so it never runs ahead of the file.
    known_.insert_or_assign(state.info.id, state);
    return true;
  }
  Log::Error("game services: cannot keep an achievement: " + SqliteError(db_.get()));
  // Read it back from the file next time: it holds what really was kept.
  known_.erase(state.info.id);
  return false;
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       Done done) {
  if (!signedIn_ || !db_) {
    Refuse("progress of", achievementId, "not signed in", done);
    return;
  }
  const AchievementInfo* info = FindAchievement(achievementId);
  if (!info) {
    Refuse("progress of", achievementId, "no such achievement", done);
    return;
  }
  // The finite check is needed for NaN, which would pass the comparison with 0. Values above 100
  // are accepted and clamped below.
  if (!std::isfinite(percent) || percent < 0) {
    Refuse("progress of", achievementId, "progress must be a number of percent >= 0", done);
    return;
  }
  std::optional<AchievementState> state = LoadState(*info);
  if (!state) {
    Answer(done, false);
    return;
  }
  double clamped = std::min(percent, 100.0);
  // Kept for the comparison further down, which decides whether the file needs a write.
  const AchievementState before = *state;
  // Progress never goes back.
  state->percent = std::max(state->percent, clamped);
  if (info->totalSteps > 0) {
    // Rounds down so that a step counts only when fully reached: 50% of 25 steps is 12.5 and gives
    // 12, and the achievement unlocks at 25.
    int steps = static_cast<int>(std::floor(clamped / 100.0 * info->totalSteps));
    state->steps = std::max(state->steps, steps);
    state->unlocked = state->unlocked || state->steps >= info->totalSteps;
  } else {
    state->unlocked = state->unlocked || clamped >= 100.0;
  }
  // The game repeats a report every frame while it holds: only a change is written.
  bool changed = state->percent != before.percent || state->steps != before.steps ||
                 state->unlocked != before.unlocked;
  // An unchanged state is already in the file, so the answer is true without a write.
  bool ok = !changed || StoreState(*state);
  Debug("progress " + std::to_string(percent) + "% of \"" + achievementId + "\"");
  Answer(done, ok);
}

// Adds to the stored steps, unlike ReportProgress, which takes an absolute value. Repeating the
// same call therefore counts again, and each accepted call writes to the file.
void LocalGameServices::IncrementAchievement(const std::string& achievementId, int steps,
                                             Done done) {
  if (!signedIn_ || !db_) {
    Refuse("increment of", achievementId, "not signed in", done);
    return;
  }
  const AchievementInfo* info = FindAchievement(achievementId);
  if (!info) {
    Refuse("increment of", achievementId, "no such achievement", done);
    return;
  }
  if (info->totalSteps <= 0) {
    Refuse("increment of", achievementId, "not an incremental achievement", done);
    return;
  }
  if (steps <= 0) {
    Refuse("increment of", achievementId, "steps must be above 0", done);
    return;
  }
  std::optional<AchievementState> state = LoadState(*info);
  if (!state) {
    Answer(done, false);
    return;
  }
  // Summed in 64 bits so that a huge increment cannot overflow int before it is capped at
  // totalSteps. With 3 of 10 steps stored, adding 4 gives 7 steps and 70%; adding 20 gives 10
  // steps and unlocks it.
  int64_t total = static_cast<int64_t>(state->steps) + steps;
  state->steps = static_cast<int>(std::min<int64_t>(total, info->totalSteps));
  state->percent = std::max(state->percent, 100.0 * state->steps / info->totalSteps);
  state->unlocked = state->unlocked || state->steps >= info->totalSteps;
  bool ok = StoreState(*state);
  Debug("increment " + std::to_string(steps) + " of \"" + achievementId + "\"");
  Answer(done, ok);
}

// Works without a sign-in and returns an empty list when the records are not open. Equal scores
// are listed with the earlier report first.
std::vector<LocalGameServices::ScoreEntry> LocalGameServices::TopScores(
    const std::string& leaderboardId, int limit) const {
  std::vector<ScoreEntry> out;
  if (!db_) return out;
  SqliteStatement q = Prepare(db_.get(),
                              "SELECT score, reported_at FROM scores WHERE leaderboard = ?1 "
                              "ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2");
  if (!q) return out;
  BindText(q.get(), 1, leaderboardId);
  sqlite3_bind_int(q.get(), 2, limit);
  while (sqlite3_step(q.get()) == SQLITE_ROW) {
    out.push_back({sqlite3_column_int64(q.get(), 0), sqlite3_column_int64(q.get(), 1)});
  }
  return out;
}

std::optional<int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
  std::vector<ScoreEntry> top = TopScores(leaderboardId, 1);
  if (top.empty()) return std::nullopt;
  return top.front().score;
}

// Without open records every achievement is listed as untouched, so a screen still has its rows.
// With them open, one whose state cannot be read is left out.
std::vector<LocalGameServices::AchievementState> LocalGameServices::Achievements() const {
  std::vector<AchievementState> out;
  for (const AchievementInfo& info : achievements_) {
    if (!db_) {
      out.push_back({info, 0, 0, false});
      continue;
    }
    if (std::optional<AchievementState> state = LoadState(info)) out.push_back(*state);
  }
  return out;
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  if (leaderboardScreen) {
    leaderboardScreen(leaderboardId);
    return;
  }
  // An identifier that is not in the list is printed as it stands.
  std::string title = leaderboardId;
  for (const LeaderboardInfo& l : leaderboards_) {
    if (l.id == leaderboardId) title = l.title;
  }
  Log::Info("leaderboard " + title + ":");
  int place = 1;
  for (const ScoreEntry& e : TopScores(leaderboardId, 10)) {
    Log::Info("  " + std::to_string(place++) + ". " + playerName_ + " " + std::to_string(e.score));
  }
}

void LocalGameServices::ShowAchievementsUI() {
  if (achievementsScreen) {
    achievementsScreen();
    return;
  }
  Log::Info("achievements:");
  for (const AchievementState& a : Achievements()) {
    std::string line = "  [" + std::string(a.unlocked ? "x" : " ") + "] " + a.info.title;
    // Step counts appear only while an incremental achievement is locked, for example "[ ] Title
    // (3/10)".
    if (a.info.totalSteps > 0 && !a.unlocked)
      line += " (" + std::to_string(a.steps) + "/" + std::to_string(a.info.totalSteps) + ")";
    Log::Info(line);
  }
}

}  // namespace sv

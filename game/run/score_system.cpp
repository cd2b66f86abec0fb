/*
 * Adds up the distance of the run frame by frame, keeps the labels and the stored best distance
 * current, and reports to the game services. Update does the running work: the wallet labels, then
 * the distance, then the game-over screen while it is shown. It learns of the menu and the
 * game-over screen by checking whether their canvases are visible. ReportDistance is not part of
 * Update and has to be called separately when a run is over.
 */
#include "game/run/score_system.h"

#include <algorithm>
#include <climits>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/services/game_services.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/run/distance_format.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/services/gp_resources.h"

namespace sv {
namespace {

template <class T>
void SetShown(const Ref<T>& ref, bool shown) {
  if (T* t = ref.Get()) {
    // A GameObject is switched directly, a component through the object it sits on.
    if constexpr (std::is_same_v<T, GameObject>) {
      t->SetActive(shown);
    } else {
      t->gameObject().SetActive(shown);
    }
  }
}

void SetText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.Get()) t->text = std::move(text);
}

std::string TextOf(const Ref<Text>& label) {
  Text* t = label.Get();
  return t ? t->text : std::string();
}

bool Shown(const Ref<GameObject>& object) {
  GameObject* o = object.Get();
  return o && o->ActiveInHierarchy();
}

int ClampToInt(int64_t v) {
  // The clamp comes before the cast because a value outside the range of int would not survive it:
  // 3000000000 becomes 2147483647.
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

void ScoreSystem::Start() {
  gameManager = GetComponent<GameManager>();
  menuLogic = GetComponent<MenuLogic>();
  Highscore = Prefs::GetFloat(profile_keys::kHighscore, 0.0f);
  SetShown(GameOverCanvas, false);
  if (Text* best = GameOverHighScoreText.Get()) best->color = Color::White();
  SetShown(HighScoreText, true);
  SetShown(ScoreText, true);
  SetText(HighScoreText, "Highscore: " + FormatF0(Highscore) + "km");
  SetText(ScoreText, "Score: 0km");
  canRecordScore = true;
}

bool ScoreSystem::DistanceAccrues() const {
  // All the conditions must hold for distance to count. A missing menu does not stop it, but a
  // missing game manager does.
  if (!scene().FindWithTag(tags::kPlayer) || !canRecordScore) return false;
  const MenuLogic* menu = menuLogic.Get();
  if (menu && Shown(menu->MenuCanvas)) return false;
  if (Shown(GameOverCanvas)) return false;
  const GameManager* gm = gameManager.Get();
  return gm && gm->bIsPlaying;
}

void ScoreSystem::Update() {
  SetText(MoneyText, std::to_string(Prefs::GetInt(profile_keys::kMoney, 0)) + " <sprite=0>");
  SetText(CashText, std::to_string(Prefs::GetInt(profile_keys::kGems, 0)) + " <sprite=1>");

  if (DistanceAccrues()) {
    // Each frame adds its own length in seconds as km, so 50 frames of 0.02 s add 1 km.
    Score += engine().time.deltaTime;
    SetText(ScoreText, "Score: " + FormatF0(Score) + "km");
  }

  if (Shown(GameOverCanvas)) ShowGameOver();

  if (Social::IsSignedIn()) ReportReachAchievement();
}

void ScoreSystem::ShowGameOver() {
  SetShown(HighScoreText, false);
  SetShown(ScoreText, false);
  // The whole text is copied, prefix and unit included, so the game-over labels show what the
  // in-run labels last showed.
  SetText(GameOverHighScoreText, TextOf(HighScoreText));
  SetText(GameOverScoreText, TextOf(ScoreText));
  // Highscore keeps the value read in Start, so a new record still counts as one on the later
  // frames of this screen, and its text is set again after the copy above. Equalling the old best
  // is not a record.
  if (Score > Highscore) {
    Prefs::SetFloat(profile_keys::kHighscore, Score);
    if (Text* best = GameOverHighScoreText.Get()) best->color = kNewHighscoreColor;
    std::string best = FormatF0(Score);
    SetText(HighScoreText, best);
    SetText(GameOverHighScoreText, "NEW Highscore: " + best + "km!");
  }
}

void ScoreSystem::ReportReachAchievement() const {
  const GPResources& ids = GPResources::Values();
  struct Reach {
    float above;
    const std::string& id;
  };
  // The order must stay from the furthest down, as the loop stops at the first match: at 160 km
  // only the 150 km entry is reported. The comparison is strict, so exactly 50 km reports nothing.
  const Reach reaches[] = {{250, ids.achievement_reach_250km},
                           {200, ids.achievement_reach_200km},
                           {150, ids.achievement_reach_150km},
                           {100, ids.achievement_reach_100km},
                           {50, ids.achievement_reach_50km}};
  for (const Reach& r : reaches) {
    if (Score > r.above) {
      Social::ReportProgress(r.id, 100.0, [](bool) {});
      return;
    }
  }
}

void ScoreSystem::ReportDistance() {
  // Nothing is queued for later: a player who is not signed in reports nothing.
  if (!Social::IsSignedIn()) return;
  const GPResources& ids = GPResources::Values();
  int64_t score = RoundHalfToEven(Score);
  Social::ReportScore(score, ids.leaderboard_distance_leaderboard, [](bool) {});
  Log::Info("Reported Score of '" + std::to_string(score) + "km' to Google Play Leaderboard");
  // The leaderboard takes the 64-bit score, while the achievements count in int steps. A run of
  // 120 km adds 120 steps to each of the three.
  int steps = ClampToInt(score);
  Social::IncrementAchievement(ids.achievement_travel_1000km, steps, [](bool) {});
  Social::IncrementAchievement(ids.achievement_travel_5000km, steps, [](bool) {});
  Social::IncrementAchievement(ids.achievement_travel_10000km, steps, [](bool) {});
}

}  // namespace sv

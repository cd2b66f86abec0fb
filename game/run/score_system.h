#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

class GameManager;
class MenuLogic;
class Text;

// The run's score, the distance flown at one km per second of play, and the best distance
// ever flown; the wallet balances during the run; the distance records on the game-services
// platform. Lives on the scripts object.
class ScoreSystem : public Component {
 public:
  static constexpr Color kNewHighscoreColor{1, 0.92f, 0.016f, 1};  // yellow

  Ref<Text> HighScoreText;  // in-run best distance
  Ref<Text> ScoreText;      // in-run distance
  Ref<Text> MoneyText;      // in-run coin balance
  Ref<Text> CashText;       // in-run gem balance
  Ref<GameObject> GameOverCanvas;
  Ref<Text> GameOverHighScoreText;
  Ref<Text> GameOverScoreText;

  float Score = 0;  // km flown in this run
  bool canRecordScore = false;

  void Start() override;
  void Update() override;

  // The records of a finished run, reported once at game over while signed in: the leaderboard
  // score, then the three travel achievements.
  void ReportDistance();

 private:
  bool DistanceAccrues() const;
  void ShowGameOver();
  void ReportReachAchievement() const;

  float Highscore = 0;  // "Highscore" as stored when the scene started
  Ref<GameManager> gameManager;
  Ref<MenuLogic> menuLogic;
};

}  // namespace sv

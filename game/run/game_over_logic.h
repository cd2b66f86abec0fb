#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class ScoreSystem;

// The game-over screen's buttons: retry, the ship shop, the leaderboard, the achievements and
// a screenshot share with the run's score. Lives on the scripts object, beside ScoreSystem.
class GameOverLogic : public Component {
 public:
  static constexpr const char* kShareFileName = "shared img.png";
  static constexpr const char* kShareSubject = "Starvane!";
  static constexpr const char* kNotSignedIn = "Google Play NOT AUTHENTICATED!!!!";

  std::string storePageLink;  // the game's store page, quoted in the share text (a setting)

  void Start() override;

  void Button_Retry();
  void Button_CustomiseShip();
  void Button_Leaderboard();
  void Button_Achievements();
  void Button_Share();

  // "I got a score of 43km! Can you beat it?! Download Starvane! here: <link>"
  static std::string ShareText(double score, const std::string& storePageLink);

 private:
  Routine ShareRoutine();

  Ref<ScoreSystem> ScoreSystemController;
};

}  // namespace sv

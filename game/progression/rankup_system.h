#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/progression/rank_accounting.h"

namespace sv {

class BuyIndicatorIcon;
class DoubleCoinsSystem;
class ProgressBarUI;
class ParticleSystem;
class RankingUpUI;
class Text;
class TutorialGates;

// The rank progress screen after a run: adds the run's EXP to the stored rank at once, together
// with the coins and gems of every rank reached and the coins for EXP beyond the highest rank,
// then replays the gain on the rank bar, stopping at every rank reached for its presentation.
// Nothing is paid during the replay. Sits on the screen's object.
class RankupSystem : public Component {
 public:
  // Scene wiring.
  Ref<GameObject> canLevelUpGO;  // rank label, EXP label and bar
  Ref<Text> rankText;
  Ref<ProgressBarUI> expBarSlider;  // the rank bar
  Ref<Text> expAmountText;
  Ref<GameObject> maxLevelReachedGO;  // shown at the highest rank
  Ref<Text> maxLevel_coinAmountText;
  Ref<GameObject> particleEffect_expBar;  // sparkles riding the bar's fill front
  Ref<GameObject> rankupCanvas;           // the rank-up presentation, with RankingUpUI
  Ref<DoubleCoinsSystem> doubleCoinSystem;
  Ref<GameObject> GameOverCanvas;
  Ref<TutorialGates> tutorialManager;
  Ref<BuyIndicatorIcon> shopBuyIndicatorIcon;
  float fillSpeedMultiplier = 1;  // 1, or 5 after Continue; set every filling frame
  float startDelay = 1;           // game seconds from the screen appearing to the fill

  // Run-time state, readable by the screen and tests.
  static constexpr int maxRank = 30;
  int initialRank = 0;
  int initialEXP = 0;
  int currentRank = 0;      // the rank the bar shows
  float currentEXP = 0;     // the progress the bar shows
  float expAmountLeft = 0;  // EXP still to be shown filling
  int totalExpAmount = 0;
  int totalCoinsEarnt = 0;  // EXP beyond the highest rank, paid as coins
  bool isUpdatingProgressBar = false;
  bool canContinue = false;

  void Start() override;
  void Update() override;

  // Called once per run, when the run ends, with the run's whole EXP (>= 0).
  void UpdateRankSystem(int _expAmount);
  void StartProgressBar();
  void Button_Continue();
  // Run at the dark point of the fade that leaves the screen.
  void DisableRankUI();

  // The fill has run its end: the overflow is paid and Continue leaves the screen.
  bool FillEnded() const { return fillEnded_; }
  // What the labels and bar show.
  const std::string& RankLabel() const { return rankLabel_; }
  const std::string& ExpAmountLabel() const { return expAmountLabel_; }
  const std::string& MaxLevelCoinLabel() const { return maxLevelCoinLabel_; }
  float BarValue() const { return barValue_; }
  float BarMaxValue() const { return barMaxValue_; }

  static std::string RankLabelText(int rank);

 private:
  int ExpToNextRank(int rank) const;
  void StoreRun();
  bool FillHasNothingLeft() const;
  void EndFill();
  void StepFill();
  void SetBar(float value, float maxValue);
  void SetRankLabel(int rank);
  void ShowMaxLevel(bool shown);
  RankingUpUI* Presentation() const;
  ParticleSystem* Sparkles() const;
  bool PresentationShown() const;

  std::vector<int> expNeeded_;  // from the rank table, one entry per rank below the top
  RankProgress stored_;
  double shownExp_ = 0;  // EXP of the run shown so far, 0 to totalExpAmount
  bool fillEnded_ = false;
  bool leaving_ = false;
  std::string rankLabel_;
  std::string expAmountLabel_;
  std::string maxLevelCoinLabel_;
  float barValue_ = 0;
  float barMaxValue_ = 1;
};

}  // namespace sv

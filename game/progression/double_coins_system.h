#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class Text;
class TutorialGates;

// The offer to pay the run's coins once more for a rewarded video, made after the rank screen
// when at least 25 coins were gained since the run started and a video can be watched. Sits on
// the offer screen's object; closing it opens the game-over screen.
class DoubleCoinsSystem : public Component {
 public:
  static constexpr int kLeastCoinsOffered = 25;

  Ref<Text> doubledCoinsText;  // the offer's question
  Ref<GameObject> gameoverCanvas;
  Ref<TutorialGates> tutorialManager;
  int initialCoins = 0;  // coin balance when the run started
  int earntCoins = 0;    // coins gained since: the amount offered and paid

  void Start() override;

  // Remembers the coin balance at the start of the run.
  void StartCoinTracking();
  // Coins gained since the run started; 0 before it starts.
  int CoinsGainedThisRun() const;
  // The coins the watched video paid on top of the run's own; 0 when the offer was not taken.
  int CoinsPaidByOffer() const { return paid_ ? earntCoins : 0; }
  // Offers the coins gained since the run started, or goes straight to the game-over screen.
  void Show(bool _shopTutorialActive);
  void Button_WatchAd();
  void OnAdWatched();
  void Button_No();
  // Hides the offer and opens the game-over screen.
  void Close();

 private:
  bool shopTutorialActive = false;
  bool tracking_ = false;
  bool offered_ = false;
  bool paid_ = false;
  bool closing_ = false;
  std::string doubledCoinsLabel_;
};

}  // namespace sv

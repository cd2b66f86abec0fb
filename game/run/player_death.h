#pragma once
#include "engine/core/scene.h"

namespace sv {

class CollisionLogic;
class ExtraLifePopup;
class PlayerController;
class ScoreSystem;

// What a hit on the player ship leads to: the first time in a run the game freezes on the
// revive offer; otherwise, or once the offer is declined, a fade leads to the end of the run
// (the rank screen, then the game-over screen). Lives on the scripts object.
class PlayerDeath : public Component {
 public:
  Template PlayerExplosionPrefab;  // the burst where the ship died
  Ref<GameObject> Player;          // the player ship object; its CollisionLogic is watched
  Ref<ExtraLifePopup> ExtraLifePopupRef;
  Ref<GameObject> GameOverCanvas;
  Ref<GameObject> RankCanvas;    // carries the RankupSystem
  Ref<GameObject> GameUICanvas;  // the in-run display

  void Start() override;
  void Update() override;

  void KillPlayer();
  // The death that ends the run, the second one or the first once its revive is declined: the
  // distance freezes at once and the run brings nothing more in while the fade and the rank
  // screen follow.
  void FinalDeath();
  // The end of the run: shows the rank and game-over screens, hands the run's EXP to the rank
  // screen and reports the distance.
  void OnPlayerDeath();
  // Clears the screen of enemies and enemy bullets and brings the ship back where it died.
  void RevivePlayer();

  // Whether the revive offer or the countdown after a revive is up.
  bool ReviveShown() const;
  // The player ends the run from the pause screen: the ship goes, without an offer, and the run
  // ends as a final death does (its distance and EXP counted, the rank screen next).
  void EndRun();

 private:
  void FadeToRunEnd();

  Ref<PlayerController> playerController;
  Ref<ScoreSystem> scoreController;
  Ref<CollisionLogic> playerCollision;
  bool runEnded_ = false;
};

}  // namespace sv

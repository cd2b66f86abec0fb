#pragma once
#include "engine/core/component.h"

namespace sv {

class CollisionLogic;
class DoubleCoinsSystem;
class EnemySpawner;
class MenuLogic;
class PlayerController;
class RunItemSpawner;
class TutorialGates;

// The state of one run: menu, playing, game over. Starts the run (or a first-time tutorial
// in its place) and ends it when the game-over screen shows. Lives on the scripts object.
class GameManager : public Component {
 public:
  static constexpr int kNoSelfCollisionLayer = 8;  // never touches itself nor layer 9
  static constexpr int kPassThroughLayer = 9;

  bool bIsPlaying = false;  // never set back within a scene: a new run is a scene load
  Ref<EnemySpawner> enemySpawner;
  Ref<RunItemSpawner> itemSpawner;
  Ref<GameObject> gameoverCanvas;  // shown = the run has ended
  Ref<DoubleCoinsSystem> doubleCoinSystem;
  Ref<CollisionLogic> playerCollision;
  Ref<PlayerController> playerController;

  void Start() override;
  void Update() override;

  // The final death of the run: from then on the run brings nothing in and loose orbs go, as
  // on the game-over screen. The rank screen comes first and may wait long for its Continue;
  // meanwhile the enemies still flying leave the screen.
  void StopTheRun() { runStopped = true; }
  bool RunStopped() const { return runStopped; }

  bool GameOverShown() const;
  const TutorialGates* Tutorials() const { return tutorialManager.Get(); }
  const MenuLogic* Menu() const { return menuLogic.Get(); }

 private:
  void StartTheGame();
  void EndTheGame();
  // Asks for the quiet loop while the menu or the game-over screen is up, and lets it go for a
  // run; sound that is still on its way is asked once it is there.
  void FollowAmbient(bool wanted);

  Ref<MenuLogic> menuLogic;
  Ref<GameObject> expBar;
  Ref<GameObject> expLevel;
  Ref<TutorialGates> tutorialManager;
  bool runStopped = false;
  bool ambientAsked_ = false;  // the quiet loop of the menu and the game-over screen
};

}  // namespace sv

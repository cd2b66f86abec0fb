#pragma once
#include "engine/core/scene.h"
#include "engine/core/vec2.h"
#include "game/flow/tutorial_gates.h"

namespace sv {

class Button;
class GameManager;
class PlayerController;
class PlayerDeath;

// The scripted first-time sequences of the "game" scene, each a routine:
// - the gameplay tutorial on the very first run: movement, an asteroid, experience, an enemy
//   ship, the two currencies and the score, ending straight in the first regular run;
// - the shop gate on the game-over screen, which leads a ranked player to the shop;
// - the powerup tutorial on the first run after the shop tutorial bought the nuke.
// Dialogues freeze the game and wait for the shared continue button. A pass is stored only at
// the end of its sequence, so a game left halfway offers the sequence again. Lives on the
// scripts object beside GameManager and PlayerDeath.
class Tutorial_Game : public TutorialGates {
 public:
  Ref<GameObject> continueButton;  // its click runs Continue()

  float startDelay_Movement = 0;
  Ref<GameObject> moveTutorial;  // the movement hint (optional)
  float minimumDragTime = 1;     // one continuous drag this long completes the movement step

  float startDelay_Astroid = 0;
  Template astroidPrefab;
  Ref<GameObject> astroidDialogue1, astroidDialogue2;
  float astroidSpeed = 6;

  float startDelay_EXP = 0;
  Ref<GameObject> expDialogue1, expDialogue2;

  float startDelay_Enemy = 0;
  Template enemyShipPrefab;
  Ref<GameObject> enemyShipDialogue1, enemyShipDialogue2;

  float startDelay_Currency = 0;
  Ref<GameObject> currencyDialogue1, currencyDialogue2, currencyDialogue3;

  float startDelay_End = 0;
  Ref<GameObject> endDialogue1, endDialogue2, endDialogue3;
  float endDelay = 0;

  float startDelay_shopTutorialStart = 0;
  Ref<GameObject> shopDialogue1, shopDialogue2;
  Ref<GameObject> shopBackground;      // darkens the game-over screen behind the gate
  Ref<GameObject> tutorialShopButton;  // the highlighted button that leads to the shop

  float startDelay_Powerup = 0;
  Template nukePowerupPrefab;
  Ref<GameObject> powerupDialogue1, powerupDialogue2, powerupDialogue3, powerupDialogue4;

  Ref<GameObject> menuShopButton;
  // The run's displays, hidden during the tutorials and revealed step by step.
  Ref<GameObject> coinsText, gemsText, scoreText, highscoreText, expBar, expLevelText;
  Ref<Button> gameoverRetryButton, gameoverShopButton, gameoverShareButton,
      gameoverAcheivementsButton, gameoverLeaderboardButton;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void StartGameplayTutorial() override;
  void StartPowerupTutorial() override;
  void StartShopTutorial() override;
  void Continue() { canContinue = true; }

  // What the player is looking at, for the bot and the tests: the dialogue up now, or null;
  // the object the current step asks to shoot or collect, or null.
  GameObject* ShownDialogue() const { return shownDialogue.Get(); }
  GameObject* TrackedObject() const { return tracked.Get(); }
  bool ShopGateOpen() const { return shopGateOpen; }

 private:
  Routine GameplayTutorial();
  Routine AsteroidStep();
  Routine EnemyShipStep();
  Routine PowerupTutorial();
  Routine ShopGate();
  // Shows the dialogue with the continue button, freezes the game, waits for Continue and
  // lets the game run on.
  Routine Say(Ref<GameObject> dialogue);
  // Waits until the tracked object is shot, collected, missed or the ship is hit; then, if it
  // failed, fades, revives the ship and clears the screen. True when it succeeded.
  Routine Attempt(bool* succeeded);
  Routine FailedAttempt();

  void EnableDialogue(GameObject* dialogue, float timeScale);
  void DisableDialogue(GameObject* dialogue);
  void ResetPlayer();
  bool AttemptOver() const;
  bool PlayerHit() const;
  bool RunEnded() const;
  void SetDisplaysShown(bool shown);
  // The displays wait for the tutorial that reveals them.
  void HideDisplaysUntilTheirTutorial();
  GameObject* SpawnTracked(const Template& prefab, Vec2 at);
  PlayerController* Controller() const;

  Ref<GameManager> gameManager;
  Ref<PlayerDeath> playerDeathManager;
  bool canContinue = false;
  bool astroidDestroyed = false;
  bool enemyShipDestroyed = false;
  bool powerupCollected = false;
  Vec2 enemySpawnPosition;
  Vec2 astroidSpawnPosition;
  float enemyEndPositionX = 0;

  RoutineHandle routine;  // the gameplay or powerup tutorial, while it runs
  Ref<GameObject> shownDialogue;
  bool frozeTheGame = false;
  bool displaysSettled = false;  // a dialogue of this component stopped the game
  Ref<GameObject> tracked;
  bool shopGateOpen = false;
};

}  // namespace sv

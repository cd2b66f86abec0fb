/*
 * Holds what the scripted sequences share: hiding the displays, freezing dialogues, and the spawn,
 * watch and retry cycle around a target. A starter sets isTutorialActive and keeps the routine's
 * handle; the routine then awaits Say() for talk and Attempt() for action. Say() and the continue
 * button meet in canContinue, while Attempt() judges the object that SpawnTracked() left in
 * tracked. Update() watches from outside and cuts a sequence off when its run ends. Start() has to
 * come first, since it finds the managers and works out the spawn positions.
 */
#include "game/tutorials/tutorial_game.h"

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/flow/level_loader.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/run/collision_logic.h"
#include "game/run/game_manager.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"

namespace sv {

namespace keys = profile_keys;

namespace {

// Needs the nuke at level 1 or higher as well as the shop pass: with the shop passed and the nuke
// at level 0 this is false, and the run is a regular one.
bool PowerupTutorialDue() {
  return Prefs::GetInt(keys::kTutorialPassedPowerups, 0) == 0 &&
         Prefs::GetInt(keys::kTutorialPassedShop, 0) > 0 &&
         Prefs::GetInt(keys::CardLevelKey("Nuke!"), 0) > 0;
}

}  // namespace

void Tutorial_Game::Start() {
  HideDisplaysUntilTheirTutorial();
  // Both later tutorials must be passed before the menu offers the shop; until then the player
  // gets there through the gate on the game-over screen.
  bool shopOpen = Prefs::GetInt(keys::kTutorialPassedShop, 0) > 0 &&
                  Prefs::GetInt(keys::kTutorialPassedPowerups, 0) != 0;
  if (!shopOpen) SetShown(menuShopButton, false);

  SetShown(continueButton, false);
  gameManager = GetComponent<GameManager>();
  playerDeathManager = GetComponent<PlayerDeath>();
  SetShown(moveTutorial, false);

  const Camera& camera = scene().Part<Camera>();
  // Viewport x goes from 0 to 1 across the view: targets start at the x = 1 edge and count as
  // missed once they are beyond the x = 0 edge.
  enemySpawnPosition = camera.ViewportToWorldPoint({1, 0.4f});
  astroidSpawnPosition = camera.ViewportToWorldPoint({1, 0.6f});
  enemyEndPositionX = camera.ViewportToWorldPoint({0, 1}).x;

  for (const Ref<GameObject>* dialogue :
       {&astroidDialogue1,   &astroidDialogue2,   &expDialogue1,      &expDialogue2,
        &enemyShipDialogue1, &enemyShipDialogue2, &currencyDialogue1, &currencyDialogue2,
        &currencyDialogue3,  &endDialogue1,       &endDialogue2,      &endDialogue3,
        &shopDialogue1,      &shopDialogue2,      &powerupDialogue1,  &powerupDialogue2,
        &powerupDialogue3,   &powerupDialogue4,   &shopBackground,    &tutorialShopButton})
    SetShown(*dialogue, false);
}

void Tutorial_Game::HideDisplaysUntilTheirTutorial() {
  // A player whose shop tutorial could not buy the nuke flies regular runs, with the displays.
  if (Prefs::GetInt(keys::kTutorialPassedGameplay, 0) == 0 || PowerupTutorialDue())
    SetDisplaysShown(false);
}

void Tutorial_Game::Update() {
  // Once more on the first frame: the records show their labels when they start, after this.
  if (!displaysSettled) {
    displaysSettled = true;
    // A sequence already under way has hidden the displays itself and may be revealing them, so it
    // is left alone.
    if (!isTutorialActive) HideDisplaysUntilTheirTutorial();
  }
  // A sequence ends with the run: after the final death of the powerup tutorial the rank and
  // game-over screens follow, and the tutorial is offered again on the next run.
  if (!routine.Valid() || !RunEnded()) return;
  // A stopped routine never reaches the DisableDialogue() at the end of Say(), so an open dialogue
  // is closed here, which also sets time running again.
  StopRoutine(routine);
  routine = {};
  if (GameObject* dialogue = shownDialogue.Get()) DisableDialogue(dialogue);
  SetShown(moveTutorial, false);
}

void Tutorial_Game::OnDestroy() {
  // A scene left under a dialogue does not leave the next one frozen.
  if (frozeTheGame && engine().time.timeScale == 0) engine().time.timeScale = 1;
}

void Tutorial_Game::StartGameplayTutorial() {
  SetDisplaysShown(false);
  canContinue = false;
  isTutorialActive = true;
  // The handle is kept so that Update() can stop the sequence if the run ends first.
  routine = StartRoutine(GameplayTutorial());
}

void Tutorial_Game::StartPowerupTutorial() {
  // GameplayTutorial() enables the player itself; PowerupTutorial() does not, so it happens here.
  if (PlayerController* controller = Controller()) controller->EnablePlayer();
  SetDisplaysShown(false);
  canContinue = false;
  isTutorialActive = true;
  routine = StartRoutine(PowerupTutorial());
}

void Tutorial_Game::SetDisplaysShown(bool shown) {
  for (const Ref<GameObject>* display :
       {&coinsText, &gemsText, &scoreText, &highscoreText, &expBar, &expLevelText})
    SetShown(*display, shown);
}

// Null without a manager, which is also the case before Start(); callers check the result.
PlayerController* Tutorial_Game::Controller() const {
  GameManager* manager = gameManager.Get();
  return manager ? manager->playerController.Get() : nullptr;
}

void Tutorial_Game::EnableDialogue(GameObject* dialogue, float timeScale) {
  if (PlayerController* controller = Controller()) controller->DisablePlayer();
  // A press made before this dialogue came up must not dismiss it.
  canContinue = false;
  SetShown(continueButton, true);
  SetShown(dialogue, true);
  shownDialogue = dialogue;
  engine().time.timeScale = timeScale;
  // Lets OnDestroy() tell a freeze made here from one made by another screen.
  frozeTheGame = timeScale == 0;
}

void Tutorial_Game::DisableDialogue(GameObject* dialogue) {
  if (PlayerController* controller = Controller()) controller->EnablePlayer();
  engine().time.timeScale = 1;
  SetShown(dialogue, false);
  SetShown(continueButton, false);
  canContinue = false;
  shownDialogue = nullptr;
  frozeTheGame = false;
}

// Takes a Ref by value, so the coroutine holds its own copy across the waits and looks the object
// up again after each.
Routine Tutorial_Game::Say(Ref<GameObject> dialogue) {
  // With the regular death handling on (the powerup tutorial), a revive offer has its say
  // first: two frozen screens never share the screen.
  WaitUntil settled{[this] {
    PlayerDeath* death = playerDeathManager.Get();
    return !death || !death->ReviveShown();
  }};
  co_await settled;
  EnableDialogue(dialogue.Get(), 0);
  WaitUntil pressed{[this] { return canContinue; }};
  co_await pressed;
  DisableDialogue(dialogue.Get());
}

void Tutorial_Game::ResetPlayer() {
  if (PlayerDeath* death = playerDeathManager.Get()) death->RevivePlayer();
  canContinue = true;
}

bool Tutorial_Game::PlayerHit() const {
  GameManager* manager = gameManager.Get();
  CollisionLogic* collision = manager ? manager->playerCollision.Get() : nullptr;
  return collision && collision->PlayerDeath;
}

bool Tutorial_Game::RunEnded() const {
  GameManager* manager = gameManager.Get();
  return manager && (manager->RunStopped() || manager->GameOverShown());
}

bool Tutorial_Game::AttemptOver() const {
  if (PlayerHit()) return true;
  GameObject* object = tracked.Get();
  // Gone or destroyed means shot or collected; still present but beyond the edge means missed.
  // Attempt() tells the two apart.
  return !object || object->IsDestroyed() || object->transform.Position().x < enemyEndPositionX;
}

GameObject* Tutorial_Game::SpawnTracked(const Template& prefab, Vec2 at) {
  if (!prefab) {
    Log::Error("Tutorial_Game: a tutorial step has no template to spawn; the step passes");
    // With nothing tracked, AttemptOver() is true at once and Attempt() reports success unless the
    // ship is hit, so the sequence moves on instead of waiting for an object that will not come.
    tracked = nullptr;
    return nullptr;
  }
  // Spawned facing its flight, as the enemy spawner spawns them.
  GameObject* object = scene().Spawn(prefab, at, 0);
  tracked = object;
  return object;
}

// The pointer is to one of this component's flags, the same one the calling loop tests to decide
// on another round.
Routine Tutorial_Game::Attempt(bool* succeeded) {
  WaitUntil over{[this] { return AttemptOver(); }};
  co_await over;
  // Success takes both an object that is gone and a ship that was not hit: a target that vanishes
  // while PlayerHit() is true still counts as a failure.
  GameObject* object = tracked.Get();
  *succeeded = (!object || object->IsDestroyed()) && !PlayerHit();
  if (*succeeded) {
    tracked = nullptr;
    co_return;
  }
  co_await FailedAttempt();
}

Routine Tutorial_Game::FailedAttempt() {
  // A revive offer on screen is left to finish before the fade begins.
  WaitUntil settled{[this] {
    PlayerDeath* death = playerDeathManager.Get();
    return !death || !death->ReviveShown();
  }};
  co_await settled;
  float transition = 0;
  if (LevelLoader* loader = LevelLoader::Instance()) {
    // The callback runs later, when this component may be gone, so it holds a Ref and checks it
    // instead of capturing this.
    Ref<Tutorial_Game> self(this);
    loader->Fade([self] {
      if (Tutorial_Game* tutorial = self.Get()) tutorial->ResetPlayer();
    });
    transition = loader->transitionTime;
  } else {
    ResetPlayer();
  }
  // A missed target still exists beyond the edge; it is removed before the step spawns the next
  // one.
  if (GameObject* object = tracked.Get()) scene().Destroy(object);
  tracked = nullptr;
  // A transitionTime of 0.5 makes this one second; without a loader it is 0, as the reset has
  // already happened.
  WaitSeconds covered{2 * transition};
  co_await covered;
  // ResetPlayer() raised the flag, so it is lowered again and the repeated step starts with no
  // press pending.
  canContinue = false;
}

}  // namespace sv

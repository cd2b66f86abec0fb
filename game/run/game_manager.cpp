/*
 * Decides each frame which phase the game is in and acts on the change. Start collects the
 * components it works with and puts the scene into its waiting state: no EXP display, no player
 * movement. Update then polls the menu, the tutorials and the game-over screen, and from these
 * flags steers the ambient loop, StartTheGame and EndTheGame. Nothing calls back into this class
 * to start a run; leaving the menu is noticed on the next Update.
 */
#include "game/run/game_manager.h"

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/flow/tutorial_gates.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/progression/double_coins_system.h"
#include "game/run/collision_logic.h"
#include "game/run/enemy_spawner.h"
#include "game/run/exp_logic.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/run_item_spawner.h"
#include "game/services/audio_manager.h"

namespace sv {

namespace {

// The quiet loop under the menu and the game-over screen, and its fades in real seconds.
constexpr const char* kAmbientMusic = "Ambient";
constexpr float kAmbientFadeIn = 2.5f;
constexpr float kAmbientFadeOut = 1.0f;

}  // namespace

void GameManager::Start() {
  menuLogic = GetComponent<MenuLogic>();
  if (GameObject* player = scene().FindWithTag(tags::kPlayer)) {
    playerCollision = player->GetComponent<CollisionLogic>();
  }
  playerController = GetComponent<PlayerController>();

  // The bar and the label belong to ExpLogic; their objects are remembered here so that they can
  // be hidden now and shown again by StartTheGame.
  if (auto* exp = GetComponent<ExpLogic>()) {
    if (ProgressBarUI* bar = exp->InGameExpBar.Get()) expBar = &bar->gameObject();
    if (Text* label = exp->LevelText.Get()) expLevel = &label->gameObject();
  }
  if (GameObject* bar = expBar.Get()) bar->SetActive(false);
  if (GameObject* level = expLevel.Get()) level->SetActive(false);

  bIsPlaying = false;
  if (PlayerController* pc = playerController.Get()) pc->canMove = false;

  PhysicsWorld& physics = scene().Part<PhysicsWorld>();
  physics.IgnoreLayerCollision(kNoSelfCollisionLayer, kPassThroughLayer);
  physics.IgnoreLayerCollision(kNoSelfCollisionLayer, kNoSelfCollisionLayer);

  tutorialManager = GetComponent<TutorialGates>();
}

bool GameManager::GameOverShown() const {
  GameObject* canvas = gameoverCanvas.Get();
  return canvas && canvas->ActiveInHierarchy();
}

void GameManager::Update() {
  MenuLogic* menu = menuLogic.Get();
  TutorialGates* tutorial = tutorialManager.Get();
  bool inMenu = menu && menu->bInMenu;
  bool tutorialActive = tutorial && tutorial->isTutorialActive;
  const bool gameOver = GameOverShown();
  // Before a run starts: its music takes the channel over at once (a tutorial plays none).
  FollowAmbient(inMenu || gameOver);
  // bIsPlaying stays true after a run has ended, so the game-over screen does not start another
  // one here. When a tutorial takes the run's place it stays false, and the start is tried again
  // once isTutorialActive is false.
  if (!inMenu && !bIsPlaying && !tutorialActive) StartTheGame();
  // Repeats on every frame after the end, so a coin or EXP orb that appears later is removed as
  // well.
  if (runStopped || gameOver) EndTheGame();
}

void GameManager::FollowAmbient(bool wanted) {
  if (wanted == ambientAsked_) return;
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  // Stored after the check for an AudioManager: without one the request stays open and the next
  // frame asks again. Once stored, an unchanged wish returns early, so the fade is not restarted
  // every frame.
  ambientAsked_ = wanted;
  if (wanted) {
    audio->PlayAmbient(kAmbientMusic, kAmbientFadeIn);
  } else {
    audio->StopAmbient(kAmbientFadeOut);
  }
}

void GameManager::StartTheGame() {
  TutorialGates* tutorial = tutorialManager.Get();
  // Both tutorial branches return before bIsPlaying is set, so no spawner, run music or coin
  // tracking starts with them.
  if (Prefs::GetInt(profile_keys::kTutorialPassedGameplay, 0) == 0) {
    if (tutorial) tutorial->StartGameplayTutorial();
    return;
  }
  // The powerup tutorial needs three things at once: it has not been passed, the "Nuke!" card is
  // above level 0, and the shop tutorial has been passed. If one of them fails, the run starts
  // normally.
  if (Prefs::GetInt(profile_keys::kTutorialPassedPowerups, 0) == 0 &&
      Prefs::GetInt(profile_keys::CardLevelKey("Nuke!"), 0) > 0 &&
      Prefs::GetInt(profile_keys::kTutorialPassedShop, 0) > 0) {
    if (tutorial) tutorial->StartPowerupTutorial();
    return;
  }
  bIsPlaying = true;
  if (PlayerController* pc = playerController.Get(); pc && !pc->canMove) pc->EnablePlayer();
  if (GameObject* bar = expBar.Get()) bar->SetActive(true);
  if (GameObject* level = expLevel.Get()) level->SetActive(true);
  if (EnemySpawner* spawner = enemySpawner.Get()) spawner->StartSpawner();
  if (RunItemSpawner* items = itemSpawner.Get()) items->StartSpawner();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic("Main");
  if (DoubleCoinsSystem* offer = doubleCoinSystem.Get()) offer->StartCoinTracking();
}

void GameManager::EndTheGame() {
  if (EnemySpawner* spawner = enemySpawner.Get()) spawner->canSpawn = false;
  if (RunItemSpawner* items = itemSpawner.Get()) items->StopSpawner();
  for (GameObject* coin : scene().FindGameObjectsWithTag(tags::kCoin)) scene().Destroy(coin);
  for (GameObject* exp : scene().FindGameObjectsWithTag(tags::kEXP)) scene().Destroy(exp);
}

}  // namespace sv

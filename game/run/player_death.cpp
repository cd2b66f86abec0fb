/*
 * Takes the ship from a fatal hit to the rank screen. Update watches the collision flag and calls
 * KillPlayer, which either hands over to the revive popup and stops there, or goes on through
 * FinalDeath and a fade to OnPlayerDeath, where the screens switch and the run's EXP is passed on.
 * EndRun joins that path without offering the popup, and RevivePlayer takes the death back.
 */
#include "game/run/player_death.h"

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/progression/rankup_system.h"
#include "game/run/collision_logic.h"
#include "game/run/exp_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/game_manager.h"
#include "game/run/player_controller.h"
#include "game/run/resume_countdown.h"
#include "game/run/score_system.h"
#include "game/services/audio_manager.h"

namespace sv {

void PlayerDeath::Start() {
  SetShown(GameOverCanvas, false);
  SetShown(RankCanvas, false);
  playerController = GetComponent<PlayerController>();
  scoreController = GetComponent<ScoreSystem>();
  if (GameObject* player = Player.Get()) playerCollision = player->GetComponent<CollisionLogic>();
}

void PlayerDeath::Update() {
  PlayerController* controller = playerController.Get();
  CollisionLogic* collision = playerCollision.Get();
  // KillPlayer sets isDead through SetDead, so a collision flag that stays raised does not kill
  // the ship again on the next frame.
  if (!controller || !collision || controller->isDead || !collision->PlayerDeath) return;
  // Before the gameplay tutorial is passed a hit never kills: the tutorial revives the ship.
  if (Prefs::GetInt(profile_keys::kTutorialPassedGameplay, 0) > 0) KillPlayer();
}

void PlayerDeath::KillPlayer() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMusicWithFade(1);
  // The burst goes where the ship was hit.
  GameObject* player = Player.Get();
  if (PlayerExplosionPrefab && player) {
    scene().Spawn(PlayerExplosionPrefab, player->transform.Position(),
                  player->transform.Rotation());
  }
  if (PlayerController* controller = playerController.Get()) controller->SetDead(true);

  ExtraLifePopup* popup = ExtraLifePopupRef.Get();
  // While the revive is unused the run is not stopped and score recording stays as it was, so play
  // can go on after it. With no popup, or a used revive, the death is final at once.
  if (popup && !popup->IsReviveUsed) {
    popup->EnablePopup(this);
    return;
  }
  FinalDeath();
  FadeToRunEnd();
}

void PlayerDeath::FinalDeath() {
  if (ScoreSystem* score = scoreController.Get()) score->canRecordScore = false;
  if (GameManager* manager = GetComponent<GameManager>()) manager->StopTheRun();
}

void PlayerDeath::FadeToRunEnd() {
  // The callback may run after this component is gone, so it holds a Ref and checks it instead of
  // capturing the bare pointer.
  Ref<PlayerDeath> self(this);
  FadeThen("PlayerDeath", [self] {
    if (PlayerDeath* death = self.Get()) death->OnPlayerDeath();
  });
}

void PlayerDeath::OnPlayerDeath() {
  ScoreSystem* score = scoreController.Get();
  if (score) score->canRecordScore = false;
  runEnded_ = true;
  SetShown(GameOverCanvas, true);
  SetShown(RankCanvas, true);
  SetShown(GameUICanvas, false);

  int exp = 0;
  // Without an ExpLogic the rank screen is still updated, with 0 EXP.
  if (auto* expLogic = GetComponent<ExpLogic>()) exp = expLogic->TotalEXPEarnt;
  RankupSystem* rankup = RankCanvas ? RankCanvas->GetComponent<RankupSystem>() : nullptr;
  if (rankup) {
    rankup->UpdateRankSystem(exp);
  } else {
    Log::Warning("the end of the run found no rank screen; the run's EXP is not credited");
  }
  // Reports only while signed in to the game-services platform.
  if (score) score->ReportDistance();
}

void PlayerDeath::EndRun() {
  if (runEnded_) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMusicWithFade(1);
  if (PlayerController* controller = playerController.Get()) controller->SetDead(true);
  // Marks the revive as used, so a later KillPlayer would go straight to the final death instead
  // of opening the popup.
  if (ExtraLifePopup* popup = ExtraLifePopupRef.Get()) popup->IsReviveUsed = true;
  FinalDeath();
  FadeToRunEnd();
}

bool PlayerDeath::ReviveShown() const {
  ExtraLifePopup* popup = ExtraLifePopupRef.Get();
  if (!popup) return false;
  // Covers both stages, the offer and then the countdown's canvas, so PauseLogic::CanPause refuses
  // during either.
  if (popup->IsShown()) return true;
  ResumeCountdown* countdown = popup->resumeCountdown.Get();
  GameObject* screen = countdown ? countdown->canvas.Get() : nullptr;
  return screen && screen->ActiveInHierarchy();
}

void PlayerDeath::RevivePlayer() {
  for (GameObject* bullet : scene().FindGameObjectsWithTag(tags::kEnemyBullets))
    scene().Destroy(bullet);
  for (GameObject* enemy : scene().FindGameObjectsWithTag(tags::kEnemy)) scene().Destroy(enemy);
  // Both flags must be reset: with isDead cleared but this one still true, the next Update would
  // kill the ship again.
  if (CollisionLogic* collision = playerCollision.Get()) collision->PlayerDeath = false;
  if (PlayerController* controller = playerController.Get()) controller->SetDead(false);
  engine().time.timeScale = 1;
}

}  // namespace sv

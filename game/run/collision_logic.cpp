#include "game/run/collision_logic.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/names/tags.h"
#include "game/run/player_controller.h"
#include "game/run/run_stats.h"
#include "game/services/audio_manager.h"

namespace sv {

void CollisionLogic::Start() {
  if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
    playerController = scripts->GetComponent<PlayerController>();
  }
}

void CollisionLogic::OnTriggerEnter(Collider& other) {
  HitBy(other.gameObject());
}

void CollisionLogic::HitBy(GameObject& other) {
  if (PlayerController* controller = playerController.Get();
      controller && controller->IsInvincible())
    return;
  if (!other.CompareTag(tags::kEnemy) && !other.CompareTag(tags::kEnemyBullets)) return;
  // Destroyed outright: an enemy that rams the ship leaves no drops and no explosion.
  scene().Destroy(&other);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Player_Death");
  // One death however many killing contacts arrive before the flag is handled.
  if (!PlayerDeath) {
    if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
      if (auto* stats = scripts->GetComponent<RunStats>()) ++stats->deaths;
    }
  }
  PlayerDeath = true;
}

}  // namespace sv

#include "game/run/shown_while_playing.h"

#include "engine/core/scene.h"
#include "game/run/game_manager.h"
#include "game/run/player_controller.h"
#include "game/names/tags.h"

namespace sv {

void ShownWhilePlaying::Start() {
  if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
    gameManager = scripts->GetComponent<GameManager>();
    playerController = scripts->GetComponent<PlayerController>();
  }
}

bool ShownWhilePlaying::Playing() const {
  const GameManager* manager = gameManager.Get();
  const PlayerController* controller = playerController.Get();
  // The ship stays down from the final death on: a new run is a new scene.
  return manager && manager->bIsPlaying && controller && !controller->isDead;
}

void ShownWhilePlaying::Update() {
  GameObject* shown = target.Get();
  if (!shown) return;
  bool playing = Playing();
  if (shown->ActiveSelf() != playing) shown->SetActive(playing);
}

}  // namespace sv

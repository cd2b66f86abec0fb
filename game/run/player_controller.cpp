#include "game/run/player_controller.h"

namespace sv {

void PlayerController::EnablePlayer() {
  dragTime = 0;
  canShoot = true;
  grabbing = false;
  canMove = true;
}

void PlayerController::DisablePlayer() {
  canShoot = false;
  dragTime = 0;
  grabbing = false;
  canMove = false;
}

}  // namespace sv

/*
 * Counts down once per Update, then destroys the object it sits on.
 */
#include "game/run/explosion_logic.h"

#include "engine/core/scene.h"

namespace sv {

void ExplosionLogic::Update() {
  if (CountdownTimer > 0) {
    CountdownTimer -= 1;
  } else {
    scene().Destroy(&gameObject());
  }
}

}  // namespace sv

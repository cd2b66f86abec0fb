/*
 * Destroys a touching object only if it carries one of the two bullet tags; anything else is left
 * alone.
 */
#include "game/run/bullet_stopper.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/names/tags.h"

namespace sv {

void BulletStopper::OnTriggerEnter(Collider& other) {
  GameObject& object = other.gameObject();
  if (object.CompareTag(tags::kPlayerBullets) || object.CompareTag(tags::kEnemyBullets)) {
    scene().Destroy(&object);
  }
}

}  // namespace sv

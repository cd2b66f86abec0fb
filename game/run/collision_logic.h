#pragma once
#include "engine/core/component.h"

namespace sv {

class PlayerController;

// Notices the player ship being hit. Lives on the player ship object.
class CollisionLogic : public Component {
 public:
  bool PlayerDeath = false;  // set on a hit; read and cleared by the death handling
  Ref<PlayerController> playerController;
};

}  // namespace sv

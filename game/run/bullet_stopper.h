#pragma once
#include "engine/core/component.h"

namespace sv {

// A barrier that removes any bullet, the player's or an enemy's, that touches it.
class BulletStopper : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sv

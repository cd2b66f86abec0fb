#pragma once
#include "engine/core/component.h"

namespace sv {

class GameManager;
class PlayerController;

// Shows `target` only while a run is being played: hidden in the menu and the tutorials,
// while the ship is down (the revive offer) and from the final death on. Sits on an object
// that stays active, so it keeps watching while its target is hidden.
class ShownWhilePlaying : public Component {
 public:
  Ref<GameObject> target;

  void Start() override;
  void Update() override;

  bool Playing() const;

 private:
  Ref<GameManager> gameManager;
  Ref<PlayerController> playerController;
};

}  // namespace sv

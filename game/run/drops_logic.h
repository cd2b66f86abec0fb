#pragma once
#include "engine/core/component.h"
#include "game/content/enemy_catalogue.h"

namespace sv {

// A coin or EXP orb: it flies outwards in a random direction for WaitTime seconds at a speed
// drawn anew every frame, then homes in on the player ship and is collected on contact.
// Lives on the coin and EXP orb templates.
class DropsLogic : public Component {
 public:
  static constexpr float kHomingSpeed = 5;  // world units per second, never overshooting

  enItemType ItemType = enItemType::Coin;
  float WaitTime = 1;
  float minItemForce = 1;
  float maxItemForce = 10;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Collect();

  float WaitTimeLeft = 0;
  Ref<GameObject> Player;
};

}  // namespace sv

#pragma once
#include "engine/core/component.h"
#include "game/content/enemy_catalogue.h"
#include "game/services/currency_ledger.h"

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
  // What a coin orb counts for once collected; the enemy that drops it says.
  CoinSource source = CoinSource::PlayerKills;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Collect();

  float WaitTimeLeft = 0;
  Ref<GameObject> Player;
};

}  // namespace sv

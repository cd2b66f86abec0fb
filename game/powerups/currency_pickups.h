#pragma once
#include <string_view>

#include "game/powerups/item_pickup.h"

namespace sv {

// A pickup that pays into the wallet the moment it is collected and then goes: the reward
// stays even if the run ends in a death right after.
class CurrencyPickup : public ItemPickup {
 public:
  void UseItem(GameObject& _player) override;

 protected:
  CurrencyPickup(std::string_view walletKey, int amount) : walletKey_(walletKey), amount_(amount) {}

 private:
  std::string_view walletKey_;
  int amount_;
};

// One gem.
class Pickup_Cash : public CurrencyPickup {
 public:
  Pickup_Cash();
};

// A box of 100 coins.
class Pickup_SmallGoldBox : public CurrencyPickup {
 public:
  Pickup_SmallGoldBox();
};

// A box of 500 coins.
class Pickup_LargeGoldBox : public CurrencyPickup {
 public:
  Pickup_LargeGoldBox();
};

// One coin that bursts out in a random direction for a few frames, then homes in on the ship.
class Pickup_Coin : public CurrencyPickup {
 public:
  static constexpr float kHomingSpeed = 5;  // world units per second

  float WaitTime = 1;  // frames of free flight
  float minItemForce = 1;
  float maxItemForce = 10;

  Pickup_Coin();
  void Awake() override;
  // Replaces the drifting of other pickups, the bounds check included.
  void Update() override;

 private:
  float WaitTimeLeft = 0;
  Ref<GameObject> Player;
};

}  // namespace sv

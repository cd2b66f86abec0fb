#pragma once
#include "engine/core/routine.h"
#include "game/powerups/item_pickup.h"

namespace sv {

class PlayerController;
class PowerupManager;

// The shared pattern of the powerups that change one field of the player's controller for a
// time: the card's level is read when the pickup is made, the field takes the level's value
// when the timer begins and its neutral value when it ends.
class TimedStatPowerup : public ItemPickup {
 public:
  int powerupID = 0;
  int powerupLevel = 0;  // the card's level when the pickup was made

  void Awake() override;
  void OnDurationTimerBegin() override;
  void OnDurationTimerEnd() override;
  // A pickup that goes while its effect runs (the scene ends) puts the field back first.
  void OnDestroy() override;

 protected:
  explicit TimedStatPowerup(int id) : powerupID(id) {}
  // Sets the controller's field to the level's value, or back to neutral.
  virtual void Apply(PlayerController& controller, bool begin) = 0;
  // The card's stat at the captured level (the empty stat reads 0).
  float StatValue(std::string_view stat) const;
  PlayerController* Controller() const;
  PowerupManager* Manager() const;

 private:
  Ref<PlayerController> playerController_;
  Ref<PowerupManager> powerupManager_;
  bool running_ = false;
};

// Faster fire: the delay between shots is divided by the "Fire-rate" factor.
class Powerup_FireRate : public TimedStatPowerup {
 public:
  Powerup_FireRate() : TimedStatPowerup(1) {}

 protected:
  void Apply(PlayerController& controller, bool begin) override;
};

// Harder hits: every bullet's damage, in flight too, is multiplied by the "Damage" factor.
class Powerup_Damage : public TimedStatPowerup {
 public:
  Powerup_Damage() : TimedStatPowerup(2) {}

 protected:
  void Apply(PlayerController& controller, bool begin) override;
};

// More coins from each enemy destroyed: the "Coins" factor.
class Powerup_MultiplyCoins : public TimedStatPowerup {
 public:
  Powerup_MultiplyCoins() : TimedStatPowerup(3) {}

 protected:
  void Apply(PlayerController& controller, bool begin) override;
};

// More experience from each enemy destroyed: the "EXP" factor.
class Powerup_MultiplyExp : public TimedStatPowerup {
 public:
  Powerup_MultiplyExp() : TimedStatPowerup(4) {}

 protected:
  void Apply(PlayerController& controller, bool begin) override;
};

// Bullets fired while it lasts home in on enemies for their whole flight.
class Powerup_MagneticBullets : public TimedStatPowerup {
 public:
  Powerup_MagneticBullets() : TimedStatPowerup(5) {}

 protected:
  void Apply(PlayerController& controller, bool begin) override;
};

// Nothing hurts the ship for the level's time; it runs its own timer, without the ended sound.
class Powerup_Invincibility : public ItemPickup {
 public:
  static constexpr int kID = 8;
  int powerupLevel = 0;
  float warningTime = 5;

  void Awake() override;
  void UseItem(GameObject& _player) override;
  void OnDestroy() override;

 private:
  Routine Invincible();
  Ref<PlayerController> playerController_;
  bool running_ = false;
};

}  // namespace sv

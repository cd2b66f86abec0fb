#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

// The common base of everything that drifts across the play area toward small x: powerup and
// currency pickups, and the backdrop's planets, which use it only as a mover. Every frame it
// removes itself once wholly past the left edge, moves along its own -x axis while it may move,
// then lets the subclass act. The player's ship collects it on trigger contact.
class ItemPickup : public Component {
 public:
  float maxSpeed = 5;        // world units per second of game time
  bool isActivated = false;  // for powerups whose effect outlives the pickup's flight
  bool hasDuration = false;  // collecting it starts the duration timer
  float duration = 0;        // seconds of game time the timer waits
  bool canMove = true;       // cleared when the pickup is hidden

  // World point of the screen's top-right corner and half the sprite's bounds, both taken
  // before the first frame.
  Vec2 screenBounds;
  Vec2 spriteSize;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Collected by the player's ship: plays the collect sound, hides the pickup and starts the
  // duration timer when it has one. Subclasses call this first.
  virtual void UseItem(GameObject& _player);
  virtual void OnUpdate() {}
  virtual void OnDurationTimerBegin() {}
  virtual void OnDurationTimerEnd() {}

  // Turns off the collider and the sprite and stops the movement; the object stays as the
  // owner of the pickup's effect.
  void HidePowerup();

 private:
  void CheckOutOfBounds();
  void UpdateMovement();
  Routine DurationTimer();
};

}  // namespace sv

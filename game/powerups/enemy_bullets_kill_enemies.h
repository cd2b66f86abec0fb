#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

struct Sprite;

// The third quick slot's powerup: for `duration` seconds of game time every enemy bullet on
// screen, those already in flight and those fired meanwhile, turns against the enemies. A
// turned bullet swings round to fly toward +x with its climb or fall kept, takes `tint`, and
// from then on counts as one of the player's bullets: it deals `damage` to the first enemy it
// touches (its own shooter too) and passes harmlessly through the player ship. It is drawn
// as `turnedSprite`, a pale copy of the enemy bullet that the tint colours. A turned bullet
// stays turned after the time is up; it leaves the screen on the right.
class EnemyBulletsKillEnemies : public Component {
 public:
  float duration = 5;  // seconds of game time
  float damage = 30;   // dealt to an enemy, before the player's damage multipliers
  Color tint{0.3f, 0.9f, 1, 1};
  const Sprite* turnedSprite = nullptr;  // none keeps the bullet's own picture under the tint

  void Update() override;

  // Starts the turning with its sound; while it runs, a new start gives it its full time again.
  void Begin();
  bool IsRunning() const { return secondsLeft_ > 0; }
  float SecondsLeft() const { return secondsLeft_; }

  // Turns one enemy bullet against the enemies.
  void TurnBullet(GameObject& bullet) const;

 private:
  void TurnEveryEnemyBullet();

  float secondsLeft_ = 0;
};

}  // namespace sv

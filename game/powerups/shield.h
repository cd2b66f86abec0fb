#pragma once
#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace sv {

class CircleCollider;
class SpriteRenderer;

// A bubble that follows a ship and takes its hits: an enemy or enemy bullet that runs into it
// is removed outright (no drops, no explosion) and costs the bubble one life; the last life
// breaks it. Its picture shows the hits it has left. It protects only by being in the way, so
// it takes a size that encloses the ship's own outline.
class Shield : public Component {
 public:
  // Room between the ship's outline and the bubble's, so that an enemy meets the bubble at
  // least one physics step before it could meet the ship.
  static constexpr float kClearance = 0.3f;

  const Sprite* shieldSprite_lives1 = nullptr;
  const Sprite* shieldSprite_lives2 = nullptr;
  const Sprite* shieldSprite_lives3 = nullptr;
  Ref<GameObject> parent;  // the ship it follows
  int lives = 1;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void LoseLife();
  void SetLives(int _lives);
  // Follows `_parent` and takes the size that encloses its colliders with room to spare.
  void SetParent(GameObject& _parent);

 private:
  void UpdateSprite();
  Ref<SpriteRenderer> renderer_;
  Ref<CircleCollider> collider_;
};

}  // namespace sv

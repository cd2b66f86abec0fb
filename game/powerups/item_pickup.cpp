/*
 * Carries a pickup from its flight to its end. Each frame it tests the left edge, moves, then
 * calls OnUpdate. Contact with the player's ship runs UseItem, which hides the object instead of
 * destroying it, because the duration routine still has to run on it. That routine destroys the
 * object when the time is up; without hasDuration the subclass decides when it goes.
 */
#include "game/powerups/item_pickup.h"

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/run_stats.h"
#include "game/services/audio_manager.h"

namespace sv {

void ItemPickup::Start() {
  if (auto* renderer = gameObject().GetComponentInChildren<SpriteRenderer>(true)) {
    Rect bounds = renderer->Bounds();
    spriteSize = {bounds.w * 0.5f, bounds.h * 0.5f};
  }
}

void ItemPickup::Update() {
  CheckOutOfBounds();
  UpdateMovement();
  OnUpdate();
}

void ItemPickup::CheckOutOfBounds() {
  // Only x is tested: the play area is centred on x = 0 and everything leaves to the left,
  // past the left edge of the window as it is now.
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
  // With the right edge at 9 and a half width of 0.5, the pickup goes once its centre is below
  // -9.5.
  if (transform().Position().x < -screenBounds.x - spriteSize.x) scene().Destroy(&gameObject());
}

void ItemPickup::UpdateMovement() {
  if (!canMove) return;
  Transform& t = transform();
  // Rotation 0 drifts toward -x; a pickup turned by 90 degrees drifts down instead.
  t.SetPosition(t.Position() - Rotate({maxSpeed * engine().time.deltaTime, 0}, t.Rotation()));
}

void ItemPickup::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(tags::kPlayer)) UseItem(other.gameObject());
}

void ItemPickup::UseItem(GameObject&) {
  if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
    if (auto* stats = scripts->GetComponent<RunStats>()) ++stats->pickupsCollected;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Powerup_Collected");
  HidePowerup();
  if (hasDuration) StartRoutine(DurationTimer());
}

void ItemPickup::HidePowerup() {
  // With every collider off, the hidden pickup cannot be collected a second time.
  for (Collider* collider : gameObject().GetComponents<Collider>()) collider->SetEnabled(false);
  if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
  canMove = false;
}

Routine ItemPickup::DurationTimer() {
  // Runs before the wait is built, so a subclass can still set duration here, as
  // Powerup_SpraynPrey does.
  OnDurationTimerBegin();
  WaitSeconds wait{duration};
  co_await wait;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Powerup_Ended");
  OnDurationTimerEnd();
  scene().Destroy(&gameObject());
}

}  // namespace sv

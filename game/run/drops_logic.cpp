/*
 * Moves an orb through two phases and pays it out on contact. Awake picks a heading and starts the
 * countdown; Update flies along that heading while time is left, then steps toward the player.
 * Touching the player collects the orb in either phase, and without a player the orb destroys
 * itself.
 */
#include "game/run/drops_logic.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/run/exp_logic.h"
#include "game/services/audio_manager.h"

namespace sv {

void DropsLogic::Awake() {
  WaitTimeLeft = WaitTime;
  Player = scene().FindWithTag(tags::kPlayer);
  // Drawn from a 20 x 14 rectangle: directions toward its corners come up a little more often.
  Random& random = engine().random;
  float x = random.Range(-10.0f, 10.0f);
  float y = random.Range(-7.0f, 7.0f);
  transform().SetRotation(std::atan2(y, x) * kRadToDeg);
}

void DropsLogic::Update() {
  float dt = engine().time.deltaTime;
  WaitTimeLeft -= dt;
  // The frame that runs the countdown out already homes, since the test below accepts 0.
  if (WaitTimeLeft < 0) {
    WaitTimeLeft = 0;
  } else if (WaitTimeLeft > 0) {
    float speed = engine().random.Range(minItemForce, maxItemForce);
    transform().Translate(transform().Right() * (speed * dt));
  }
  GameObject* player = Player.Get();
  // A player already marked destroyed counts as gone, even if the reference still finds it.
  bool playerExists = player && !player->IsDestroyed();
  if (playerExists && WaitTimeLeft <= 0) {
    Vec2 here = transform().Position();
    transform().SetPosition(
        Vec2::MoveTowards(here, player->transform.Position(), kHomingSpeed * dt));
  }
  if (!playerExists) scene().Destroy(&gameObject());
}

void DropsLogic::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kPlayer)) return;
  // Collected once, however many contacts come before the orb is gone.
  if (gameObject().IsDestroyed()) return;
  Collect();
  scene().Destroy(&gameObject());
}

void DropsLogic::Collect() {
  if (ItemType == enItemType::EXP) {
    if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
      if (auto* exp = scripts->GetComponent<ExpLogic>()) exp->AddEXP();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Misc_ExpCollected");
  } else {
    // Into the profile at once: quitting mid-run keeps the coin.
    Prefs::SetInt(profile_keys::kMoney, Prefs::GetInt(profile_keys::kMoney, 0) + 1);
    // Counted for the source the dying enemy wrote on the orb, or PlayerKills if nothing did.
    CurrencyLedger::EarnCoins(source, 1);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Misc_CoinCollected");
  }
}

}  // namespace sv

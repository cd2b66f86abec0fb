/*
 * Pays collected pickups into the player's profile and moves the coin. UseItem adds a fixed amount
 * to the wallet key set by the constructor, books it in the ledger and removes the pickup. A coin
 * drifts in a random direction, then homes in on the player.
 */
#include "game/powerups/currency_pickups.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/services/currency_ledger.h"

namespace sv {

namespace keys = profile_keys;

void CurrencyPickup::UseItem(GameObject& _player) {
  ItemPickup::UseItem(_player);
  Prefs::SetInt(walletKey_, Prefs::GetInt(walletKey_, 0) + amount_);
  // Every key but gems is booked as coins, so a third currency needs its own branch.
  if (walletKey_ == keys::kGems) {
    CurrencyLedger::EarnGems(GemSource::Pickups, amount_);
  } else {
    CurrencyLedger::EarnCoins(CoinSource::Pickups, amount_);
  }
  scene().Destroy(&gameObject());
}

Pickup_Cash::Pickup_Cash() : CurrencyPickup(keys::kGems, 1) {}
Pickup_SmallGoldBox::Pickup_SmallGoldBox() : CurrencyPickup(keys::kMoney, 100) {}
Pickup_LargeGoldBox::Pickup_LargeGoldBox() : CurrencyPickup(keys::kMoney, 500) {}
Pickup_Coin::Pickup_Coin() : CurrencyPickup(keys::kMoney, 1) {}

void Pickup_Coin::Awake() {
  WaitTimeLeft = WaitTime;
  Player = scene().FindWithTag(tags::kPlayer);
  Random& random = engine().random;
  float x = random.Range(-10.0f, 10.0f);
  float y = random.Range(-7.0f, 7.0f);
  // Only the point's angle counts: (5, 5) turns the coin to 45 degrees, the direction Update
  // drifts it in.
  transform().SetRotation(std::atan2(y, x) * kRadToDeg);
}

void Pickup_Coin::Update() {
  float dt = engine().time.deltaTime;
  // With a WaitTime of 3 the coin drifts for two updates and homes from the third.
  WaitTimeLeft -= 1;  // counted in frames
  if (WaitTimeLeft < 0) {
    WaitTimeLeft = 0;
  } else if (WaitTimeLeft > 0) {
    float speed = engine().random.Range(minItemForce, maxItemForce);
    transform().Translate(transform().Right() * (speed * dt));
  }
  GameObject* player = Player.Get();
  if (!player || player->IsDestroyed()) {
    scene().Destroy(&gameObject());
    return;
  }
  if (WaitTimeLeft <= 0) {
    transform().SetPosition(
        Vec2::MoveTowards(transform().Position(), player->transform.Position(), kHomingSpeed * dt));
  }
}

}  // namespace sv

#include "game/powerups/powerup_list.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sv {

void PowerupList::Awake() {
  if (!ClaimInstance(*this)) return;
  if (resetPowerups) ResetPowerups();
}

std::vector<Card> PowerupList::GetUnlockedPowerups() const {
  std::vector<Card> unlocked;
  for (const Card& card : cards) {
    if (card.IsUnlocked()) unlocked.push_back(card);
  }
  return unlocked;
}

std::vector<Card> PowerupList::GetBoughtPowerups() const {
  std::vector<Card> bought;
  for (const Card& card : cards) {
    if (card.IsBought()) bought.push_back(card);
  }
  return bought;
}

Card PowerupList::GetPowerup(int _id) const {
  if (_id >= 0 && _id < static_cast<int>(cards.size())) return cards[static_cast<size_t>(_id)];
  Log::Warning("PowerupList: no card with id " + std::to_string(_id));
  return Card{};
}

void PowerupList::ResetPowerups() {
  for (const Card& card : cards) card.Reset();
}

bool PowerupList::AnyCardLevelsUpWithCoins() const {
  for (const Card& card : cards) {
    if (card.CanLevelUp_WithCoins()) return true;
  }
  return false;
}

}  // namespace sv

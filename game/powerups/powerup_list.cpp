/*
 * Answers questions about the card catalogue by walking the cards in order and asking each one for
 * its state. The lists it returns are copies, so they do not follow later changes to the
 * catalogue.
 */
#include "game/powerups/powerup_list.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

void PowerupList::Awake() {
  // A duplicate catalogue leaves here, before it could reset the levels.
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
  // With ten cards, ids 0 to 9 pass and 10 or -1 gets the empty card. The sign is tested before
  // the cast, which would turn -1 into a huge index.
  if (_id >= 0 && _id < static_cast<int>(cards.size())) return cards[static_cast<size_t>(_id)];
  Log::Warning("PowerupList: no card with id " + std::to_string(_id));
  return Card{};
}

void PowerupList::ResetPowerups() {
  std::vector<std::string> keys = LevelKeys();
  std::vector<IntWrite> writes;
  for (const std::string& key : keys) writes.emplace_back(key, 0);
  Prefs::SetInts(writes);
}

std::vector<std::string> PowerupList::LevelKeys() const {
  std::vector<std::string> keys;
  // Built from the card's name, not its id, so reordering the catalogue keeps the same keys.
  for (const Card& card : cards) keys.push_back(profile_keys::CardLevelKey(card.name));
  return keys;
}

bool PowerupList::AnyCardLevelsUpWithCoins() const {
  for (const Card& card : cards) {
    if (card.CanLevelUp_WithCoins()) return true;
  }
  return false;
}

}  // namespace sv

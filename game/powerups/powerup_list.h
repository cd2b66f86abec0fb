#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/single_instance.h"
#include "game/content/card.h"

namespace sv {

// The powerup card catalogue, one live instance for the life of the game: the first
// PowerupList created becomes Instance() and its object survives scene loads; a later one
// destroys its own object. Levels live in the profile; the list itself never changes.
class PowerupList : public Component, public SingleInstance<PowerupList> {
 public:
  bool resetPowerups = false;  // every card back to level 0 when the catalogue is created
  // Entry k has id k. Filled by the scene.
  std::vector<Card> cards;

  void Awake() override;

  const std::vector<Card>& GetPowerups() const { return cards; }
  // Copies of the unlocked cards, in catalogue order.
  std::vector<Card> GetUnlockedPowerups() const;
  // Copies of the unlocked cards at level 1 or more, in catalogue order.
  std::vector<Card> GetBoughtPowerups() const;
  // A copy of card `_id`; an id outside the catalogue gives an empty card and a warning.
  Card GetPowerup(int _id) const;
  // Every card back to level 0, all in one write.
  void ResetPowerups();
  // The profile key of every card's level, in catalogue order.
  std::vector<std::string> LevelKeys() const;
  // Some unlocked card can go up a level with the coins in the wallet.
  bool AnyCardLevelsUpWithCoins() const;

 private:
};

}  // namespace sv

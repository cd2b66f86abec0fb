#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sv {

// What the rank-up presentation shows of a powerup card that a rank unlocks.
struct CardUnlock {
  std::string name;
  std::string description;
  std::string icon;  // sprite name
};

// The cards whose unlock rank is `rank`, in catalogue order. The scene sets it from the card
// catalogue; left empty, a rank unlocks no cards.
using CardsUnlockedAt = std::function<std::vector<CardUnlock>(int rank)>;

}  // namespace sv

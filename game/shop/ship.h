#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/data/enum_name.h"

namespace sv {

// What a ship bonus's factor changes on the player ship.
enum class ShipBonusTypes : int32_t {
  FIRERATE_MULTIPLIER = 0,  // the guns' fire delay is divided by it
  DAMAGE_MULTIPLIER = 1,    // each player bullet's damage is multiplied by it
  EXP_MULTIPLIER = 2,       // the EXP orbs a destroyed enemy drops are multiplied by it
  COIN_MULTIPLIER = 3,      // the coins a destroyed enemy drops are multiplied by it
};

inline constexpr std::array<EnumName<ShipBonusTypes>, 4> kShipBonusTypeNames{{
    {"FIRERATE_MULTIPLIER", ShipBonusTypes::FIRERATE_MULTIPLIER},
    {"DAMAGE_MULTIPLIER", ShipBonusTypes::DAMAGE_MULTIPLIER},
    {"EXP_MULTIPLIER", ShipBonusTypes::EXP_MULTIPLIER},
    {"COIN_MULTIPLIER", ShipBonusTypes::COIN_MULTIPLIER},
}};

struct ShipBonus {
  ShipBonusTypes type = ShipBonusTypes::DAMAGE_MULTIPLIER;
  float multiplierValue = 1;
};

// One ship of the catalogue. Ownership lives in the profile ("Ship<id>Bought"); the operations
// below read and write it directly, so copies of a ship all see the same state.
struct Ship {
  int id = 0;                      // the ship's position in the catalogue
  std::string icon;                // sprite name for shop tiles and announcements
  std::string sprite;              // sprite name of the flying ship
  std::vector<ShipBonus> bonuses;  // applied in order; a later one of a type wins
  std::vector<Vec2> engineFire;    // one engine flame at each point, relative to the ship
  int cost_Coins = 0;
  int cost_Gems = 0;
  Vec2 colliderOffset;
  Vec2 colliderSize;

  bool IsBought() const;
  // The balance covers the price and the ship is not owned yet.
  bool CanBuy_WithCoins() const;
  bool CanBuy_WithGems() const;
  // Charges the price, then marks the ship owned; does nothing when it cannot be bought.
  void Buy_WithCoins() const;
  void Buy_WithGems() const;
  // Marks the ship not owned.
  void Reset() const;
};

}  // namespace sv

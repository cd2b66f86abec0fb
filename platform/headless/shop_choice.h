#pragma once
#include <vector>

namespace sv {

struct Card;
struct Ship;

// What the bot buys next in the shop, as a sensible player would: the next ship of the
// catalogue as soon as the wallet covers it (coins first, else gems), and otherwise the cheapest
// next level of an unlocked card that the coins cover (lowest catalogue position on a tie).
// Gems go to ships only: a casual player keeps them for the revives.
struct ShopChoice {
  enum class Kind { Nothing, Ship, Card };
  Kind kind = Kind::Nothing;
  int id = 0;  // the ship's or the card's catalogue position
  bool withGems = false;

  static ShopChoice Next(const std::vector<Ship>& ships, const std::vector<Card>& cards);
  bool Any() const { return kind != Kind::Nothing; }
};

}  // namespace sv

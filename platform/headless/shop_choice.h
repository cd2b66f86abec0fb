#pragma once
#include <vector>

namespace sv {

struct Card;
struct Ship;

// What the bot buys next in the shop, as a sensible player would: the next ship of the
// catalogue as soon as the wallet covers it (coins first, else gems); else the first card as soon
// as one is affordable; else nothing while the coins are close to the next ship's price (saving
// for it); else the cheapest next level of a card already bought (the cards the runs bring), and
// a new unlocked card only when none of those can go up. Gems go to ships only: a casual player
// keeps them for the revives.
struct ShopChoice {
  enum class Kind { Nothing, Ship, Card };
  Kind kind = Kind::Nothing;
  int id = 0;  // the ship's or the card's catalogue position
  bool withGems = false;

  // The share of the next ship's coin price from which the coins are saved for it.
  static constexpr double kSaveForShipShare = 0.6;

  static ShopChoice Next(const std::vector<Ship>& ships, const std::vector<Card>& cards);
  bool Any() const { return kind != Kind::Nothing; }
};

}  // namespace sv

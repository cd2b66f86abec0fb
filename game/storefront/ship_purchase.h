#pragma once
#include <string_view>

#include "game/shop/ship.h"

namespace sv {

// What a locked ship is sold for. A price of 0 in one currency means the ship is not sold for
// that currency; a ship with neither price is free and is taken through the coin offer.
bool OffersCoins(const Ship& ship);
bool OffersGems(const Ship& ship);
// The ship is not owned, sold for the currency and the wallet covers its price.
bool AffordableWithCoins(const Ship& ship);
bool AffordableWithGems(const Ship& ship);

// Charges `price` from the wallet under `walletKey`, marks the ship owned and equips it, in one
// all-or-nothing write: a game killed halfway never keeps the money without the ship. Nothing
// changes, and the answer is false, when the ship is owned already, the wallet falls short or
// the profile refused the write.
bool BuyAndEquipShip(const Ship& ship, std::string_view walletKey, int price);

// The starting ship is the player's once a ship screen has been shown.
void MarkStarterShipOwned();

}  // namespace sv

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/data/json_reader.h"

namespace sv {

// One gem pack as the store sells it.
struct StoreProductSettings {
  std::string pack;   // which of the game's packs: "gems25", "gems50" or "gems100"
  std::string id;     // the store's product id
  std::string title;  // the store's name of it: "25 Gems"
  bool available = true;
  // The price in each currency the store charges in: a currency code ("USD", "EUR", three
  // capital letters) and the price in that currency's minor units (cents). USD is always there.
  std::vector<std::pair<std::string, int>> prices;
};

// The "store" section of data/settings.json: the three gem packs, in the game's order.
struct StoreSettings {
  std::vector<StoreProductSettings> products;

  // The product of `pack`; the loader guarantees each pack is there once.
  const StoreProductSettings& Pack(const std::string& pack) const;
};

// The packs, in this order.
inline constexpr const char* kGemPackNames[] = {"gems25", "gems50", "gems100"};

// Throws ContentError naming the file and field of the first fault.
StoreSettings ReadStoreSettings(const JsonReader& section);

}  // namespace sv

#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/services/currency_ledger.h"
#include "game/shop/purchase_log.h"

namespace sv {

class Engine;

// The figures of a run as one line of JSON, for headless runs, tests and the bot.
// Keys keep their order from release to release; later features append keys.
struct RunReport {
  uint64_t frames = 0;
  double gameSeconds = 0;
  std::string state;  // "menu", "tutorial", "playing", "revive", "rank", "gameover"
  double distance = 0;
  int coins = 0;
  int gems = 0;
  int level = 1;
  int kills = 0;
  int deaths = 0;
  uint64_t seed = 0;
  int rank = 0;                         // the stored rank
  int rankExp = 0;                      // the stored EXP inside it
  int runCoins = 0;                     // coins gained since the run started
  int exp = 0;                          // EXP collected in the run
  int highestLevel = 1;                 // the highest in-run level reached
  int pickups = 0;                      // pickups collected in the run
  std::map<std::string, int> powerups;  // by card name: powerups begun in the run
  std::vector<Purchase> purchases;      // bought in the shop since the previous report
  std::vector<std::string> tutorials;   // passed so far: "gameplay", "shop", "powerups"
  CurrencyTally currency;               // coins and gems in and out since the previous report

  // Takes the shop's purchases and the wallets' tally since the previous report along.
  static RunReport Collect(Engine& engine, uint64_t frames, uint64_t seed);
  std::string ToJson() const;
};

// The run's state name as the report spells it.
std::string RunStateName(Engine& engine);

}  // namespace sv

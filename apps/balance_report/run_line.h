#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sv::balance {

// One bought thing as a run's line lists it.
struct BoughtItem {
  std::string item;      // "Ship 2", "Card Rapid Fire"
  std::string currency;  // "coins", "gems", "money"
  long long price = 0;
};

// The figures of one run's JSON line that the balance report reads.
struct RunLine {
  double distance = 0;
  long long kills = 0;
  long long runCoins = 0;
  long long exp = 0;
  long long rank = 0;
  long long highestLevel = 1;
  long long deaths = 0;
  std::vector<BoughtItem> purchases;
  std::map<std::string, long long> coinsFrom;        // by source name
  std::map<std::string, long long> coinOrbsDropped;  // by source name
  std::map<std::string, long long> gemsFrom;         // by source name
  long long coinsSpent = 0;
  std::map<std::string, long long> gemsSpent;  // by what they were spent on

  // Coins collected in the run itself: orbs and pickups.
  long long InRunCoins() const;
};

struct ParsedLine {
  std::optional<RunLine> line;
  std::string error;  // why the line was skipped, when it was
};

// Reads one line; anything that is not a run's object with the keys it needs, of the types they
// need (numbers finite and within range), is refused with the reason.
ParsedLine ParseRunLine(const std::string& text);

// Every run line of one player's session file, in order. A line that cannot be read is skipped
// and named in `warnings` as "FILE:LINE: reason".
std::vector<RunLine> ReadSession(const std::string& path, std::vector<std::string>& warnings);

}  // namespace sv::balance

#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace sv {

// Where a coin came from. An orb remembers the source of the enemy that dropped it and counts
// when the ship collects it.
enum class CoinSource {
  PlayerKills,      // orbs of enemies the player's weapons destroyed
  EnemyCollisions,  // orbs of enemies destroyed by another enemy, an asteroid or an enemy shot
  Pickups,          // coin pickups and gold boxes
  RankRewards,      // the coins a new rank pays
  ExpBeyondTop,     // EXP gained past the last rank, paid as coins
  DailyRewards,     // the calendar's coin days
  DoubleCoins,      // the video offer that doubles a run's coins
  Count
};

enum class GemSource {
  Pickups,       // gem pickups in the run
  RankRewards,   // the gems a new rank pays
  DailyRewards,  // the calendar's gem days
  Store,         // gem packs from the store
  Count
};

enum class GemSpending { Shop, Revives, Count };

constexpr size_t kCoinSources = static_cast<size_t>(CoinSource::Count);
constexpr size_t kGemSources = static_cast<size_t>(GemSource::Count);
constexpr size_t kGemSpendings = static_cast<size_t>(GemSpending::Count);

// The names the run's line gives them, in the order of the enumerations.
constexpr std::array<std::string_view, kCoinSources> kCoinSourceNames = {
    "player_kills",   "enemy_collisions", "pickups",     "rank_rewards",
    "exp_beyond_top", "daily_rewards",    "double_coins"};
constexpr std::array<std::string_view, kGemSources> kGemSourceNames = {"pickups", "rank_rewards",
                                                                       "daily_rewards", "store"};
constexpr std::array<std::string_view, kGemSpendings> kGemSpendingNames = {"shop", "revives"};

// What came into and went out of the wallets since the last report, by source.
struct CurrencyTally {
  std::array<long long, kCoinSources> coinsFrom{};
  // Coin orbs dropped, by the source they would count for once collected: the difference to
  // coinsFrom is what flew off unclaimed.
  std::array<long long, kCoinSources> coinOrbsDropped{};
  std::array<long long, kGemSources> gemsFrom{};
  long long coinsSpent = 0;  // in the shop
  std::array<long long, kGemSpendings> gemsSpent{};
};

// The game notes every change of the wallets here as it writes it; the session's run report
// takes the tally out. Counting only: it never touches the profile. Main thread only.
class CurrencyLedger {
 public:
  static void EarnCoins(CoinSource source, long long amount);
  static void DropCoinOrbs(CoinSource source, long long count);
  static void EarnGems(GemSource source, long long amount);
  static void SpendCoins(long long amount);
  static void SpendGems(GemSpending on, long long amount);
  // The tally since the last call; it starts again from nothing afterwards.
  static CurrencyTally Take();
};

}  // namespace sv

/*
 * Gathers the figures of a run from the stored profile, the components of the scripts object and
 * two logs into a plain struct, and writes that struct as JSON. A component that is not found
 * leaves its fields at their defaults, so a scene without a run still gives a complete report.
 * Collect is not a pure read, because it takes the purchases and the currency tally out of their
 * logs.
 */
#include "game/run/run_report.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/progression/double_coins_system.h"
#include "game/progression/post_run_screens.h"
#include "game/run/exp_logic.h"
#include "game/run/run_state_watch.h"
#include "game/run/run_stats.h"
#include "game/run/score_system.h"

namespace sv {
namespace {
GameObject* Scripts(Engine& engine) {
  return engine.scene().FindWithTag(tags::kScripts);
}

// Rounded so that the line is the same byte for byte on every machine.
double Round3(double v) {
  // Three decimals are kept: 12.34567 is scaled to 12345.67, rounded to 12346 and returned as
  // 12.346.
  return std::round(v * 1000.0) / 1000.0;
}

// Every name with its count, zeros too, so that every line has the same keys.
template <size_t N>
nlohmann::ordered_json Named(const std::array<std::string_view, N>& names,
                             const std::array<long long, N>& counts) {
  // The names and counts are matched by index, so both arrays must keep the same order; the shared
  // N makes the compiler check that their lengths agree.
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (size_t i = 0; i < N; ++i) o[std::string(names[i])] = counts[i];
  return o;
}
}  // namespace

std::string RunStateName(Engine& engine) {
  return std::string(RunStateWatch(engine).Name());
}

RunReport RunReport::Collect(Engine& engine, uint64_t frames, uint64_t seed) {
  RunReport r;
  r.frames = frames;
  r.gameSeconds = engine.time.time;
  r.state = RunStateName(engine);
  r.coins = Prefs::GetInt(profile_keys::kMoney, 0);
  r.gems = Prefs::GetInt(profile_keys::kGems, 0);
  r.seed = seed;
  r.rank = Prefs::GetInt(profile_keys::kRank, 0);
  r.rankExp = Prefs::GetInt(profile_keys::kCurrentEXP, 0);
  if (DoubleCoinsSystem* offer = PostRunScreens::Find(engine).offer)
    r.runCoins = offer->CoinsGainedThisRun();
  if (GameObject* scripts = Scripts(engine)) {
    if (auto* exp = scripts->GetComponent<ExpLogic>()) {
      r.level = exp->Level;
      r.exp = exp->TotalEXPEarnt;
      // The level never falls within a run, so the level now is the highest reached.
      r.highestLevel = exp->Level;
    }
    if (auto* score = scripts->GetComponent<ScoreSystem>()) r.distance = score->Score;
    if (auto* stats = scripts->GetComponent<RunStats>()) {
      r.kills = stats->kills;
      r.deaths = stats->deaths;
      r.pickups = stats->pickupsCollected;
      r.powerups = stats->powerupsBegun;
    }
  }
  // Both calls take rather than read, so an extra Collect made just for a look leaves the next
  // report without these entries.
  r.purchases = PurchaseLog::Take();
  r.currency = CurrencyLedger::Take();
  // In the order a first-time player meets them.
  const std::pair<std::string_view, const char*> passes[] = {
      {profile_keys::kTutorialPassedGameplay, "gameplay"},
      {profile_keys::kTutorialPassedShop, "shop"},
      {profile_keys::kTutorialPassedPowerups, "powerups"}};
  for (const auto& [key, name] : passes) {
    // A key that was never stored reads as 0, so its tutorial is left out.
    if (Prefs::GetInt(key, 0) > 0) r.tutorials.push_back(name);
  }
  return r;
}

std::string RunReport::ToJson() const {
  // The keys come out in the order they are added below, so moving a line changes the output.
  nlohmann::ordered_json j;
  j["frames"] = frames;
  j["game_seconds"] = Round3(gameSeconds);
  j["state"] = state;
  j["distance"] = Round3(distance);
  j["coins"] = coins;
  j["gems"] = gems;
  j["level"] = level;
  j["kills"] = kills;
  j["deaths"] = deaths;
  j["seed"] = seed;
  j["rank"] = rank;
  j["rank_exp"] = rankExp;
  j["run_coins"] = runCoins;
  j["exp"] = exp;
  j["highest_level"] = highestLevel;
  j["pickups"] = pickups;
  nlohmann::ordered_json begun = nlohmann::ordered_json::object();
  // Only names present in the map appear here, so a run without powerups writes an empty object.
  for (const auto& [name, count] : powerups) begun[name] = count;  // sorted by name
  j["powerups"] = begun;
  nlohmann::ordered_json bought = nlohmann::ordered_json::array();
  for (const Purchase& p : purchases) {
    nlohmann::ordered_json one;
    one["item"] = p.item;
    // A purchase with level 0 gets no level key, so a reader must treat that key as optional.
    if (p.level > 0) one["level"] = p.level;
    one["currency"] = p.currency;
    one["price"] = p.price;
    bought.push_back(std::move(one));
  }
  j["purchases"] = bought;
  j["tutorials"] = tutorials;
  j["coins_from"] = Named(kCoinSourceNames, currency.coinsFrom);
  j["coin_orbs_dropped"] = Named(kCoinSourceNames, currency.coinOrbsDropped);
  j["gems_from"] = Named(kGemSourceNames, currency.gemsFrom);
  j["coins_spent"] = currency.coinsSpent;
  j["gems_spent"] = Named(kGemSpendingNames, currency.gemsSpent);
  // Without an indent argument dump puts everything on a single line.
  return j.dump();
}

}  // namespace sv

/*
 * Reads the JSON lines of a bot session into RunLine records. ReadSession goes through a file and
 * passes each candidate line to ParseRunLine, which checks the fields through a Reader. The Reader
 * keeps the first error it meets, so a line gives either a full record or one reason for its
 * rejection. Rejected lines become warnings with path and line number, and reading goes on with
 * the next line.
 */
#include "apps/balance_report/run_line.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sv::balance {

namespace {
using nlohmann::json;

// Whole numbers up to this size are exact in a double and fit a long long, so the rounding below
// cannot overflow.
constexpr double kLargest = 1e15;  // beyond any count a session can reach

struct Reader {
  const json& object;
  std::string error;

  // Leaves out untouched unless the value is good. A missing optional field is no error, but one
  // that is present with a wrong type or range still rejects the line.
  bool Number(const char* key, double& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
      if (required && error.empty()) error = std::string("no \"") + key + "\"";
      return false;
    }
    if (!it->is_number()) {
      if (error.empty()) error = std::string("\"") + key + "\" is not a number";
      return false;
    }
    double v = it->get<double>();
    if (!std::isfinite(v) || std::abs(v) > kLargest) {
      if (error.empty()) error = std::string("\"") + key + "\" is out of range";
      return false;
    }
    out = v;
    return true;
  }

  void Count(const char* key, long long& out, bool required) {
    double v = 0;
    // Rounds to the nearest whole number, so 2.6 is read as 3.
    if (Number(key, v, required)) out = static_cast<long long>(std::llround(v));
  }

  // An object of counts by name; absent on lines of older builds.
  void Counts(const char* key, std::map<std::string, long long>& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_object()) {
      if (error.empty()) error = std::string("\"") + key + "\" is not an object";
      return;
    }
    for (const auto& [name, value] : it->items()) {
      if (!value.is_number() || !std::isfinite(value.get<double>()) ||
          std::abs(value.get<double>()) > kLargest) {
        if (error.empty()) error = std::string("\"") + key + "." + name + "\" is not a count";
        return;
      }
      // Entries read before a bad one stay in the map, which does no harm because ParseRunLine
      // drops the whole line on an error.
      out[name] = static_cast<long long>(std::llround(value.get<double>()));
    }
  }

  void Purchases(std::vector<BoughtItem>& out) {
    auto it = object.find("purchases");
    if (it == object.end()) return;
    if (!it->is_array()) {
      if (error.empty()) error = "\"purchases\" is not a list";
      return;
    }
    for (const json& one : *it) {
      if (!one.is_object()) {
        if (error.empty()) error = "a purchase is not an object";
        return;
      }
      BoughtItem b;
      auto item = one.find("item");
      auto currency = one.find("currency");
      if (item == one.end() || !item->is_string() || currency == one.end() ||
          !currency->is_string()) {
        if (error.empty()) error = "a purchase without its item or currency";
        return;
      }
      b.item = item->get<std::string>();
      b.currency = currency->get<std::string>();
      // A second Reader checks the purchase as an object of its own. Its error is passed on with
      // the item's name in front.
      Reader inner{one, {}};
      inner.Count("price", b.price, false);
      if (!inner.error.empty()) {
        if (error.empty()) error = "purchase " + b.item + ": " + inner.error;
        return;
      }
      out.push_back(std::move(b));
    }
  }
};
}  // namespace

// Leaves out rank rewards, daily rewards and the other sources not named here. A source missing
// from the line adds nothing.
long long RunLine::InRunCoins() const {
  long long sum = 0;
  for (const char* name : {"player_kills", "enemy_collisions", "pickups"}) {
    if (auto it = coinsFrom.find(name); it != coinsFrom.end()) sum += it->second;
  }
  return sum;
}

ParsedLine ParseRunLine(const std::string& text) {
  ParsedLine parsed;
  json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    parsed.error = "not JSON";
    return parsed;
  }
  if (!j.is_object()) {
    parsed.error = "not a JSON object";
    return parsed;
  }
  RunLine line;
  Reader r{j, {}};
  // The five fields marked true must be present. The others keep their defaults when absent.
  r.Number("distance", line.distance, true);
  r.Count("kills", line.kills, true);
  r.Count("run_coins", line.runCoins, true);
  r.Count("exp", line.exp, true);
  r.Count("rank", line.rank, true);
  r.Count("highest_level", line.highestLevel, false);
  r.Count("deaths", line.deaths, false);
  r.Count("coins_spent", line.coinsSpent, false);
  r.Purchases(line.purchases);
  r.Counts("coins_from", line.coinsFrom);
  r.Counts("coin_orbs_dropped", line.coinOrbsDropped);
  r.Counts("gems_from", line.gemsFrom);
  r.Counts("gems_spent", line.gemsSpent);
  // Tested only when nothing failed before, so that the first error is the one reported.
  if (r.error.empty() && (line.distance < 0 || line.rank < 0 || line.rank > 1000)) {
    r.error = "distance or rank out of range";
  }
  if (!r.error.empty()) {
    parsed.error = r.error;
    return parsed;
  }
  // Set only on success, which is how ReadSession tells a run from a rejected line.
  parsed.line = std::move(line);
  return parsed;
}

std::vector<RunLine> ReadSession(const std::string& path, std::vector<std::string>& warnings) {
  std::vector<RunLine> runs;
  std::ifstream in(path);
  if (!in) {
    warnings.push_back(path + ": cannot be read");
    return runs;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Blank lines are passed over without a warning but still counted, so the reported numbers
    // match the file. It also ensures that front() below has a character to read.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The program's other output (log lines) never starts a JSON object.
    if (text.front() != '{') {
      warnings.push_back(path + ":" + std::to_string(number) + ": not a run line, skipped");
      continue;
    }
    ParsedLine parsed = ParseRunLine(text);
    if (parsed.line) {
      runs.push_back(std::move(*parsed.line));
    } else {
      warnings.push_back(path + ":" + std::to_string(number) + ": " + parsed.error + ", skipped");
    }
  }
  return runs;
}

}  // namespace sv::balance

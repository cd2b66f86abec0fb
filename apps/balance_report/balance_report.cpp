/*
 * Turns bot sessions into a Markdown report, its SVG charts and a list of key figures. BuildReport
 * hands the input to a Builder used once, whose section methods write text, store charts and
 * figures in a shared report and leave their findings in member fields. The goals and the key
 * figure table are printed first but depend on those findings, so the other sections are written
 * to a separate stream beforehand and appended. KeyFiguresJson and ParseKeyFigures carry the
 * figures from one report to the next, where they are matched by key.
 */
#include "apps/balance_report/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/balance_report/stats.h"
#include "apps/balance_report/svg_chart.h"

namespace sv::balance {

// The section methods pick their heading by position, from 0 for the goals to 8 for the skipped
// lines. Inserting or moving an entry means changing those indexes too.
const std::vector<std::string> kSectionHeadings = {
    "## Goals",
    "## Key figures",
    "## Runs: distance, kills, coins and EXP",
    "## Where coins come from",
    "## Runs to the first card and the first paid ship",
    "## Runs spent at each rank",
    "## Gems: income and spending",
    "## Damage per second by level",
    "## Lines skipped"};

namespace {

// These names are looked up in each run's coinsFrom and coinOrbsDropped. Labels are matched by
// index, so both arrays must keep the same order and length. A source that is not listed here is
// missing from the table and also from the total the shares are taken of.
const char* const kCoinSources[] = {"player_kills", "enemy_collisions", "pickups",
                                    "rank_rewards", "exp_beyond_top",   "daily_rewards",
                                    "double_coins"};
const char* const kCoinSourceLabels[] = {"player kills", "enemy collisions", "pickups and boxes",
                                         "rank rewards", "EXP beyond top",   "daily rewards",
                                         "double coins"};
// Matched by index with the labels below, like the coin sources. Only names listed here count
// towards gem income.
const char* const kGemSources[] = {"pickups", "rank_rewards", "daily_rewards", "store"};
const char* const kGemSourceLabels[] = {"pickups", "rank rewards", "daily rewards", "store"};
const char* const kGemSpendings[] = {"shop", "revives"};

// A value within 1e-9 of a whole number is printed without decimals and others with one, so 12
// gives "12" and 12.34 gives "12.3". From 1e12 up the decimal is kept even for whole values.
std::string Fmt(double v) {
  char buffer[48];
  if (std::abs(v - std::round(v)) < 1e-9 && std::abs(v) < 1e12) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
  }
  return buffer;
}

std::string Capitalised(std::string text) {
  // Subtracting 32 turns an ASCII lower case letter into its capital: 'd' is 100 and 'D' is 68.
  // Text such as "EXP" passes through unchanged.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// Takes a part and its whole, so a fraction is passed with a whole of 1: Percent(0.25, 1) gives
// "25.0 %". A whole of zero or less gives "-" instead of a division by zero.
std::string Percent(double part, double whole) {
  if (whole <= 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f %%", 100.0 * part / whole);
  return buffer;
}

// A name the run did not report counts as 0, so lines without a given source still add up.
long long CountOf(const std::map<std::string, long long>& counts, const std::string& key) {
  auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// The cells follow the column order of kSummaryHeader. An empty sample shows dashes, so that it is
// not mistaken for measured zeros.
std::string SummaryRow(const std::string& name, const Summary& s) {
  if (s.count == 0) return "| " + name + " | - | - | - | - | - | - |\n";
  return "| " + name + " | " + Fmt(s.median) + " | " + Fmt(s.q1) + " | " + Fmt(s.q3) + " | " +
         Fmt(s.min) + " | " + Fmt(s.max) + " | " + Fmt(s.mean) + " |\n";
}

const char* kSummaryHeader =
    "| | median | lower quartile | upper quartile | least | most | mean |\n"
    "|---|---:|---:|---:|---:|---:|---:|\n";

// Keeps a reference to the input and pointers to its runs, so the input must outlive the builder
// and its vectors must not change meanwhile. Build moves the report out, which makes an instance
// good for one call.
class Builder {
 public:
  explicit Builder(const ReportInput& input) : in_(input) {
    for (const PlayerSession& p : in_.players) {
      milestones_.push_back(MilestonesOf(p));
      // Flattens the runs of all players into one list, in player order. Sections that count runs
      // use this list, and those that count players use milestones_.
      for (const RunLine& r : p.runs) runs_.push_back(&r);
    }
  }

  Report Build() {
    std::ostringstream md;
    md << "# Balance report\n\n"
       << in_.players.size() << " bot players from fresh profiles, " << runs_.size()
       << " runs in all (" << in_.warnings.size() << " lines skipped). Coins per run are those "
       << "collected in the run itself: orbs and pickups.\n\n";
    if (!in_.about.empty()) md << "Played by `" << in_.about << "`.\n\n";
    // The goals come first but read what the sections below work out.
    std::ostringstream body;
    // Each section writes to body, and the order of these calls is also the order of the key
    // figures in the table and in the JSON.
    Runs(body);
    CoinSources(body);
    FirstPurchases(body);
    Ranks(body);
    Gems(body);
    Dps(body);
    Skipped(body);
    // Has to come after the sections: called earlier, Goals would judge the fields' starting
    // values and KeyFigures would print an empty table.
    Goals(md);
    KeyFigures(md);
    md << body.str();
    report_.markdown = md.str();
    // report_ is a member, so a plain return would copy the text and the charts.
    return std::move(report_);
  }

 private:
  std::vector<double> PerRun(const std::function<double(const RunLine&)>& f) const {
    std::vector<double> v;
    v.reserve(runs_.size());
    for (const RunLine* r : runs_) v.push_back(f(*r));
    return v;
  }

  // The link uses the bare file name, so the Markdown file must lie in the same directory as the
  // charts. A second chart under the same name would replace the first.
  void Chart(std::ostringstream& md, const std::string& file, std::string svg,
             const std::string& alt) {
    report_.charts[file] = std::move(svg);
    md << "![" << alt << "](" << file << ")\n\n";
  }

  // The key is what a later report looks the figure up by, so renaming one loses its comparison
  // with older summaries. The label is only shown and can change freely.
  void Figure(const std::string& key, const std::string& label, std::optional<double> value) {
    report_.keyFigures.push_back({key, label, value});
  }

  // Keeps "nobody got there" apart from a true median of 0, such as a purchase made before any
  // run.
  static std::optional<double> MedianOf(const Summary& s) {
    return s.count > 0 ? std::optional<double>(s.median) : std::nullopt;
  }

  void Runs(std::ostringstream& md) {
    md << kSectionHeadings[2] << "\n\n";
    struct Measure {
      const char* key;
      const char* name;
      const char* unit;
      std::function<double(const RunLine&)> of;
    };
    // The order matters: the chart loop below draws the first four entries, so the highest level
    // gets a table row but no histogram.
    const Measure measures[] = {
        {"distance", "distance", "km", [](const RunLine& r) { return r.distance; }},
        {"kills", "kills", "enemies", [](const RunLine& r) { return double(r.kills); }},
        {"coins", "coins", "coins", [](const RunLine& r) { return double(r.InRunCoins()); }},
        {"exp", "EXP", "EXP", [](const RunLine& r) { return double(r.exp); }},
        {"level", "highest level", "level",
         [](const RunLine& r) { return double(r.highestLevel); }}};
    md << kSummaryHeader;
    // Keeps each sample for its histogram, so the runs are not walked a second time. The pointers
    // refer to the local measures array and are valid only within this method.
    std::vector<std::pair<const Measure*, std::vector<double>>> values;
    for (const Measure& m : measures) {
      values.emplace_back(&m, PerRun(m.of));
      Summary s = Summarise(values.back().second);
      md << SummaryRow(std::string(m.name) + " (" + m.unit + ")", s);
      // Without runs these keys are left out of the key figures altogether, not added with an
      // empty value.
      if (s.count == 0) continue;
      Figure(std::string(m.key) + "_median", std::string(m.name) + " per run, median", s.median);
      Figure(std::string(m.key) + "_q1", std::string(m.name) + " per run, lower quartile", s.q1);
      Figure(std::string(m.key) + "_q3", std::string(m.name) + " per run, upper quartile", s.q3);
    }
    md << "\n";
    for (size_t i = 0; i < 4; ++i) {
      const Measure& m = *values[i].first;
      Chart(md, std::string("run_") + m.key + ".svg",
            SvgChart::Histogram(values[i].second, 24,
                                {Capitalised(m.name) + " per run", m.unit, "runs"}),
            std::string(m.name) + " per run");
    }
    DistanceBuckets(md);
  }

  // Coins per run by how far the run went: a longer run should always pay more.
  void DistanceBuckets(std::ostringstream& md) {
    md << "### Coins per run by distance\n\n";
    std::vector<double> distance = PerRun([](const RunLine& r) { return r.distance; });
    // The maximum of an empty sample cannot be dereferenced below. Leaving here keeps
    // bucketsChecked_ at 0, which Goals reports as too few runs.
    if (distance.empty()) {
      md << "No runs.\n\n";
      return;
    }
    double far = *std::max_element(distance.begin(), distance.end());
    // The upper end is at least 1, so that the range has some width even when no run got that far.
    std::vector<double> edges = NiceTicks(0, std::max(far, 1.0), 8);
    std::vector<BoxGroup> groups;
    // Neighbouring edges make one bucket, so n edges give n - 1 groups, and group i spans edges i
    // and i + 1.
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
      groups.push_back({TickText(edges[i]) + "-" + TickText(edges[i + 1]) + " km", {}});
    }
    for (const RunLine* r : runs_) {
      // A distance on an edge goes to the upper bucket, except that the last one also takes its
      // own end. With edges 0, 5 and 10, a run of 5 lands in 5-10 and so does a run of 10.
      size_t at = 0;
      while (at + 1 < groups.size() && r->distance >= edges[at + 1]) ++at;
      groups[at].values.push_back(double(r->InRunCoins()));
    }
    md << "| distance | runs | median coins | lower quartile | upper quartile | coins per km |\n"
       << "|---|---:|---:|---:|---:|---:|\n";
    // Starts below zero so that a first bucket with a median of 0 coins still counts as a rise.
    double lastMedian = -1;
    bucketsRise_ = true;
    int counted = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      const BoxGroup& g = groups[i];
      Summary s = Summarise(g.values);
      // Coins per km divide the median by the middle of the bucket, not by the distances flown: a
      // median of 30 in the bucket 5-10 gives 30 / 7.5 = 4.
      double mid = (edges[i] + edges[i + 1]) / 2;
      if (s.count == 0) {
        md << "| " << g.label << " | 0 | - | - | - | - |\n";
        continue;
      }
      md << "| " << g.label << " | " << s.count << " | " << Fmt(s.median) << " | " << Fmt(s.q1)
         << " | " << Fmt(s.q3) << " | " << Fmt(mid > 0 ? s.median / mid : 0) << " |\n";
      // Buckets with too few runs to say anything are left out of the check.
      if (s.count < 5) continue;
      ++counted;
      // Equal medians fail the check as well. The comparison is with the last bucket that had
      // enough runs, so a thin bucket in between is bridged.
      if (s.median <= lastMedian) bucketsRise_ = false;
      lastMedian = s.median;
    }
    // Goals needs at least two counted buckets before it gives a verdict, since a single one has
    // nothing to rise from.
    bucketsChecked_ = counted;
    md << "\n";
    Chart(
        md, "coins_by_distance.svg",
        SvgChart::BoxPlot(groups, {"Coins per run by distance", "distance flown (runs)", "coins"}),
        "coins per run by distance");
  }

  void CoinSources(std::ostringstream& md) {
    md << kSectionHeadings[3] << "\n\n";
    std::map<std::string, double> earned;
    std::map<std::string, double> dropped;
    double total = 0;
    for (const RunLine* r : runs_) {
      // The operator[] calls create an entry for each listed source, even at 0.
      for (const char* s : kCoinSources) {
        earned[s] += double(CountOf(r->coinsFrom, s));
        dropped[s] += double(CountOf(r->coinOrbsDropped, s));
      }
    }
    for (const char* s : kCoinSources) total += earned[s];
    // At least 1, so that a report without runs shows 0 per run instead of dividing by zero.
    double runs = std::max<double>(double(runs_.size()), 1);
    md << "| source | coins | share | per run | orbs dropped | orbs not collected |\n"
       << "|---|---:|---:|---:|---:|---:|\n";
    std::vector<Bar> bars;
    for (size_t i = 0; i < std::size(kCoinSources); ++i) {
      const std::string s = kCoinSources[i];
      // Only these two sources have the orb columns filled. The uncollected share is what was
      // dropped but not earned: 200 dropped and 150 earned gives 25.0 %. It is floored at 0 for
      // the case where more was earned than dropped.
      bool orbs = s == "player_kills" || s == "enemy_collisions";
      md << "| " << kCoinSourceLabels[i] << " | " << Fmt(earned[s]) << " | "
         << Percent(earned[s], total) << " | " << Fmt(earned[s] / runs) << " | "
         << (orbs ? Fmt(dropped[s]) : "-") << " | "
         << (orbs ? Percent(std::max(dropped[s] - earned[s], 0.0), dropped[s]) : "-") << " |\n";
      bars.push_back({kCoinSourceLabels[i], {earned[s] / runs}});
      Figure("coins_share_" + s,
             std::string("share of coins from ") + kCoinSourceLabels[i] + " (%)",
             total > 0 ? 100.0 * earned[s] / total : 0);
    }
    md << "| all | " << Fmt(total) << " | | " << Fmt(total / runs) << " | | |\n\n";
    Figure("coins_earned_per_run", "coins earned per run, all sources", total / runs);
    double spent = 0;
    for (const RunLine* r : runs_) spent += double(r->coinsSpent);
    md << "Coins spent in the shop: " << Fmt(spent) << " (" << Fmt(spent / runs)
       << " per run).\n\n";
    Chart(md, "coin_sources.svg",
          SvgChart::Bars(bars, {}, {"Where coins come from", "source", "coins per run"}),
          "coins per run by source");
    // A fraction from 0 to 1, unlike the coins_share_ figures, which are percentages. Goals turns
    // it into a percentage.
    playerShare_ = total > 0 ? earned["player_kills"] / total : 0;
    // With no coins at all the goal counts as not met. A tie does too, because the loop clears the
    // flag for another source that earned just as much.
    playerKillsLargest_ = total > 0;
    for (const char* s : kCoinSources) {
      if (std::string(s) != "player_kills" && earned[s] >= earned["player_kills"])
        playerKillsLargest_ = false;
    }
  }

  void FirstPurchases(std::ostringstream& md) {
    md << kSectionHeadings[4] << "\n\n";
    std::vector<double> card;
    std::vector<double> ship;
    int inFirstVisit = 0;
    for (const Milestones& m : milestones_) {
      // Only players who made the purchase enter the sample, so the medians say nothing about the
      // others. The row labels therefore give the count, as in "3 of 8 players".
      if (m.firstCard) card.push_back(*m.firstCard);
      if (m.firstPaidShip) ship.push_back(*m.firstPaidShip);
      if (m.FirstCardInFirstShopVisit()) ++inFirstVisit;
    }
    const size_t players = milestones_.size();
    md << "Runs played before the purchase.\n\n" << kSummaryHeader;
    Summary c = Summarise(card);
    Summary s = Summarise(ship);
    md << SummaryRow("first card (" + std::to_string(card.size()) + " of " +
                         std::to_string(players) + " players)",
                     c)
       << SummaryRow("first paid ship (" + std::to_string(ship.size()) + " of " +
                         std::to_string(players) + " players)",
                     s)
       << "\n";
    md << inFirstVisit << " of " << players
       << " players bought a card in their first shop visit.\n\n";
    Figure("first_card_runs_median", "runs to the first card, median", MedianOf(c));
    Figure("first_paid_ship_runs_median", "runs to the first paid ship, median", MedianOf(s));
    Figure("first_card_in_first_visit_share", "players with a card in the first shop visit (%)",
           players ? 100.0 * inFirstVisit / double(players) : 0);
    Figure("players_with_paid_ship_share", "players who bought a paid ship (%)",
           players ? 100.0 * double(ship.size()) / double(players) : 0);
    // One player without a card in the first visit is enough to miss this goal. firstCardSeen_
    // lets Goals say "no card bought" instead of a plain "no".
    cardInFirstVisit_ = players > 0 && inFirstVisit == static_cast<int>(players);
    firstCardSeen_ = !card.empty();
    // Stricter than the median shown beside it: every player must have bought a ship, after at
    // most five runs. A median of 4 can thus stand next to "no" when one player needed 6.
    shipWithinFive_ = players > 0 && ship.size() == players &&
                      std::all_of(ship.begin(), ship.end(), [](double v) { return v <= 5; });
    shipMedian_ = ship.empty() ? std::nullopt : std::optional<double>(s.median);
    shipShare_ = players ? double(ship.size()) / double(players) : 0;
    std::vector<Bar> bars;
    int most = 0;
    for (double v : card) most = std::max(most, int(v));
    for (double v : ship) most = std::max(most, int(v));
    // Each run count from 0 to the largest gets a slot, also when nobody bought then, so the axis
    // has no gaps. The exact comparison of doubles works because the slots are whole numbers.
    for (int runs = 0; runs <= most; ++runs) {
      auto count = [runs](const std::vector<double>& values) {
        return double(std::count(values.begin(), values.end(), double(runs)));
      };
      bars.push_back({std::to_string(runs), {count(card), count(ship)}});
    }
    Chart(md, "first_purchases.svg",
          SvgChart::Bars(bars, {"first card", "first paid ship"},
                         {"Runs before the first card and the first paid ship",
                          "runs played before the purchase", "players"}),
          "runs to the first card and the first paid ship");
  }

  void Ranks(std::ostringstream& md) {
    md << kSectionHeadings[5] << "\n\n"
       << "Runs it took to go from the rank before to this one, over the players who reached "
          "it.\n\n"
       << "| rank | players | median runs | lower quartile | upper quartile | runs to reach, "
          "median |\n|---:|---:|---:|---:|---:|---:|\n";
    std::vector<Bar> bars;
    rankUpsSteady_ = true;
    int steadyChecked = 0;
    // Two samples per rank: spent holds the runs between the rank before and this one, reach the
    // runs from the start of the profile until this rank.
    for (int r = 1; r <= kTopRank; ++r) {
      std::vector<double> spent;
      std::vector<double> reach;
      for (const Milestones& m : milestones_) {
        if (auto n = m.RunsAtRank(r)) spent.push_back(*n);
        if (auto n = m.runsToRank[static_cast<size_t>(r)]) reach.push_back(*n);
      }
      Summary s = Summarise(spent);
      Summary t = Summarise(reach);
      if (s.count == 0) {
        md << "| " << r << " | 0 | - | - | - | - |\n";
      } else {
        md << "| " << r << " | " << s.count << " | " << Fmt(s.median) << " | " << Fmt(s.q1) << " | "
           << Fmt(s.q3) << " | " << Fmt(t.median) << " |\n";
      }
      // Pushed for unreached ranks too, so that the axis shows every rank up to the top.
      bars.push_back({std::to_string(r), {s.median}});
      if (r <= 10) {
        // One rank through 10 that nobody reached, or whose median lies outside 1 to 3, fails the
        // whole goal. The same limits stand in the chart's goal band and in the text of the goal
        // row, so they must be changed together.
        if (spent.empty() || s.median < 1 || s.median > 3) rankUpsSteady_ = false;
        if (!spent.empty()) ++steadyChecked;
        if (!spent.empty()) {
          rankGapLow_ = std::min(rankGapLow_, s.median);
          rankGapHigh_ = std::max(rankGapHigh_, s.median);
        }
      }
      if (r == 10) rank10_ = reach.empty() ? std::nullopt : std::optional<double>(t.median);
      if (r == kTopRank) {
        // Follows kTopRank, while the key, the label and the goal row say rank 30 in fixed text. A
        // different top rank would need those changed as well.
        rank30_ = reach.empty() ? std::nullopt : std::optional<double>(t.median);
        rank30Players_ = static_cast<int>(reach.size());
      }
    }
    std::vector<double> last;
    for (const PlayerSession& p : in_.players) {
      // A player without runs has no last rank, and back() on an empty vector is undefined.
      if (!p.runs.empty()) last.push_back(double(p.runs.back().rank));
    }
    finalRank_ = Summarise(last);
    md << "\nRank after the last run: median " << Fmt(finalRank_.median) << ", quartiles "
       << Fmt(finalRank_.q1) << " to " << Fmt(finalRank_.q3) << ".\n\n";
    Figure("rank_final_median", "rank after the last run, median", MedianOf(finalRank_));
    Figure("rank10_runs_median", "runs to reach rank 10, median", rank10_);
    Figure("rank30_runs_median", "runs to reach rank 30, median", rank30_);
    Chart(md, "rank_runs.svg",
          SvgChart::Bars(bars, {}, {"Runs spent at each rank", "rank reached", "runs, median"},
                         GoalBand{1, 3, "the goal through rank 10, one to three runs a rank"}),
          "runs spent at each rank");
  }

  void Gems(std::ostringstream& md) {
    md << kSectionHeadings[6] << "\n\n| | gems | per run |\n|---|---:|---:|\n";
    double runs = std::max<double>(double(runs_.size()), 1);
    std::vector<Bar> bars;
    double income = 0;
    double spending = 0;
    for (size_t i = 0; i < std::size(kGemSources); ++i) {
      double sum = 0;
      for (const RunLine* r : runs_) sum += double(CountOf(r->gemsFrom, kGemSources[i]));
      income += sum;
      md << "| from " << kGemSourceLabels[i] << " | " << Fmt(sum) << " | " << Fmt(sum / runs)
         << " |\n";
      // Two series share the chart: income fills the first value and leaves the second at 0, and
      // spending does the reverse, so each bar takes the colour of its kind.
      bars.push_back({std::string("from ") + kGemSourceLabels[i], {sum / runs, 0}});
    }
    for (const char* s : kGemSpendings) {
      double sum = 0;
      for (const RunLine* r : runs_) sum += double(CountOf(r->gemsSpent, s));
      spending += sum;
      md << "| spent on " << s << " | " << Fmt(sum) << " | " << Fmt(sum / runs) << " |\n";
      bars.push_back({std::string("on ") + s, {0, sum / runs}});
    }
    md << "| income, all | " << Fmt(income) << " | " << Fmt(income / runs) << " |\n"
       << "| spending, all | " << Fmt(spending) << " | " << Fmt(spending / runs) << " |\n\n";
    Figure("gems_income_per_run", "gems earned per run", income / runs);
    Figure("gems_spent_per_run", "gems spent per run", spending / runs);
    Chart(md, "gems.svg",
          SvgChart::Bars(bars, {"income", "spending"},
                         {"Gems: income and spending", "", "gems per run"}),
          "gem income and spending");
  }

  void Dps(std::ostringstream& md) {
    md << kSectionHeadings[7] << "\n\n";
    if (in_.dps.empty()) {
      // dpsDrops_ stays empty on this path. Goals tests in_.dps itself, so the missing data is not
      // reported as a goal met.
      md << "Not worked out: " << (in_.dpsNote.empty() ? "no weapons" : in_.dpsNote) << ".\n\n";
      return;
    }
    md << "From the weapons' fire patterns, every bullet hitting, before card and ship "
          "multipliers.\n\n| level | bullet kind | bullets per shot | shots per second | damage "
          "per "
          "second |\n|---:|---:|---:|---:|---:|\n";
    std::vector<Bar> bars;
    double previous = 0;
    for (const LevelDps& d : in_.dps) {
      md << "| " << d.level << " | " << d.bullet << " | " << d.bullets << " | "
         << Fmt(d.shotsPerSecond) << " | " << Fmt(d.damagePerSecond) << " |\n";
      bars.push_back({std::to_string(d.level), {d.damagePerSecond}});
      // Compares with the level just before, not with the best so far: 100, 80, 90 records level 2
      // only. Starting from 0 keeps the first level from being flagged.
      if (d.damagePerSecond < previous) dpsDrops_.push_back(d.level);
      previous = d.damagePerSecond;
    }
    md << "\n";
    Chart(md, "dps_by_level.svg",
          SvgChart::Bars(bars, {}, {"Damage per second by in-run level", "level", "damage / s"}),
          "damage per second by level");
  }

  void Skipped(std::ostringstream& md) {
    md << kSectionHeadings[8] << "\n\n";
    if (in_.warnings.empty()) {
      md << "None.\n";
      return;
    }
    // Lists at most 20 lines and sums up the rest, so 25 warnings end with "and 5 more".
    size_t shown = std::min<size_t>(in_.warnings.size(), 20);
    for (size_t i = 0; i < shown; ++i) md << "- " << in_.warnings[i] << "\n";
    if (shown < in_.warnings.size()) md << "- and " << in_.warnings.size() - shown << " more\n";
  }

  // Judges the fields the sections left behind, so it adds no measurements of its own beyond
  // recounting the first-visit cards. Some rows replace yes or no with a note when there was too
  // little to judge.
  void Goals(std::ostringstream& md) {
    md << kSectionHeadings[0] << "\n\n| goal | measured | met |\n|---|---|---|\n";
    auto row = [&md](const std::string& goal, const std::string& measured, const char* met) {
      md << "| " << goal << " | " << measured << " | " << met << " |\n";
    };
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    int players = static_cast<int>(milestones_.size());
    int inFirst = 0;
    for (const Milestones& m : milestones_) inFirst += m.FirstCardInFirstShopVisit() ? 1 : 0;
    row("first card bought in the first shop visit",
        std::to_string(inFirst) + " of " + std::to_string(players) + " players",
        firstCardSeen_ ? yes(cardInFirstVisit_) : "no card bought");
    row("first paid ship within five runs",
        shipMedian_ ? "median " + Fmt(*shipMedian_) + " runs, " + Percent(shipShare_, 1) +
                          " of players bought one"
                    : "no paid ship bought",
        yes(shipWithinFive_));
    row("a rank-up every 1 to 3 runs through rank 10",
        rankGapHigh_ >= rankGapLow_
            ? "median runs per rank " + Fmt(rankGapLow_) + " to " + Fmt(rankGapHigh_)
            : "no rank reached",
        yes(rankUpsSteady_));
    std::string rank30 =
        rank30_
            ? "median " + Fmt(*rank30_) + " runs (" + std::to_string(rank30Players_) + " players)"
            : "not reached; median rank " + Fmt(finalRank_.median) + " after the last run";
    // The median is held to exactly 150 despite the "about" in the text, so 151 gives "no". A rank
    // that nobody reached also gives "no".
    row("rank 30 within about 150 runs", rank30, rank30_ ? yes(*rank30_ <= 150) : "no");
    row("a longer run pays more (median coins rise bucket by bucket)",
        std::to_string(bucketsChecked_) + " distance buckets of 5 runs or more",
        bucketsChecked_ >= 2 ? yes(bucketsRise_) : "too few runs");
    row("the player's shooting earns the most coins",
        Percent(playerShare_, 1) + " of all coins from player kills", yes(playerKillsLargest_));
    if (in_.dps.empty()) {
      row("in-run levels never lower the damage per second", "not worked out", "-");
    } else {
      std::string drops;
      for (int l : dpsDrops_) drops += (drops.empty() ? "" : ", ") + std::to_string(l);
      row("in-run levels never lower the damage per second",
          drops.empty() ? "never lower" : "lower at level " + drops, yes(dpsDrops_.empty()));
    }
    md << "\n";
  }

  void KeyFigures(std::ostringstream& md) {
    md << kSectionHeadings[1] << "\n\n";
    // Without earlier figures the table has two columns instead of four, and the rows below must
    // match the header chosen here.
    bool compare = !in_.before.empty();
    md << (compare ? "| figure | now | before | change |\n|---|---:|---:|---:|\n"
                   : "| figure | value |\n|---|---:|\n");
    for (const KeyFigure& f : report_.keyFigures) {
      md << "| " << f.label << " | " << (f.value ? Fmt(*f.value) : "-");
      if (compare) {
        auto it = in_.before.find(f.key);
        // A figure new to this report shows dashes for both the earlier value and the change. One
        // that exists only in the earlier report is not listed, because the loop follows the
        // current figures.
        if (it == in_.before.end()) {
          md << " | - | -";
        } else if (!f.value) {
          md << " | " << Fmt(it->second) << " | -";
        } else {
          // Fmt writes the minus sign itself, so only the plus is added: 12 after 10.5 shows
          // "+1.5" and an unchanged figure shows "+0".
          md << " | " << Fmt(it->second) << " | " << (*f.value >= it->second ? "+" : "")
             << Fmt(*f.value - it->second);
        }
      }
      md << " |\n";
    }
    md << "\nThe same figures are in `summary.json`; `--before OLD/summary.json` sets them beside "
          "an earlier report's.\n\n";
  }

  const ReportInput& in_;
  std::vector<Milestones> milestones_;
  std::vector<const RunLine*> runs_;
  Report report_;
  // From here down are the findings handed from the sections to Goals and the key figures. The
  // starting values stand when a section returns early, so they have to read as "not met" or
  // "nothing measured".
  bool bucketsRise_ = false;
  int bucketsChecked_ = 0;
  double playerShare_ = 0;
  bool playerKillsLargest_ = false;
  bool cardInFirstVisit_ = false;
  bool firstCardSeen_ = false;
  bool shipWithinFive_ = false;
  std::optional<double> shipMedian_;
  double shipShare_ = 0;
  bool rankUpsSteady_ = false;
  // The limits start crossed, low above high. They come into order with the first measured rank,
  // which is how Goals tells that there is a range to print.
  double rankGapLow_ = 1e18;
  double rankGapHigh_ = -1e18;
  std::optional<double> rank10_;
  std::optional<double> rank30_;
  int rank30Players_ = 0;
  Summary finalRank_;
  std::vector<int> dpsDrops_;
};

}  // namespace

Report BuildReport(const ReportInput& input) {
  return Builder(input).Build();
}

std::string KeyFiguresJson(const std::vector<KeyFigure>& figures) {
  // The ordered type keeps the keys in the order they were added, where the plain json type would
  // sort them.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const KeyFigure& f : figures) {
    // A figure the session never reached (no ship bought, rank 30 not reached) is null.
    if (f.value) {
      // Rounds to three decimals, so 12.34567 is stored as 12.346. A later comparison works with
      // these rounded values.
      j[f.key] = std::round(*f.value * 1000.0) / 1000.0;
    } else {
      j[f.key] = nullptr;
    }
  }
  return j.dump(2) + "\n";
}

// The error is set only when the text is not a JSON object and is not cleared otherwise, so the
// caller should pass an empty string.
std::map<std::string, double> ParseKeyFigures(const std::string& text, std::string& error) {
  std::map<std::string, double> figures;
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return figures;
  }
  for (const auto& [key, value] : j.items()) {
    // The nulls that KeyFiguresJson writes for unreached figures drop out here, so they appear as
    // "-" in the next report.
    if (value.is_number() && std::isfinite(value.get<double>())) figures[key] = value.get<double>();
  }
  return figures;
}

}  // namespace sv::balance

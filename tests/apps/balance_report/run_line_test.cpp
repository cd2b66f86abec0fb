/*
 * Checks the balance report's figures from raw log text up to damage per second. ParseRunLine
 * turns one JSON line into a run or an error, and ReadSession turns a whole file into runs plus
 * warnings for what it skips. MilestonesOf depends on the runs being in the order played. The last
 * two tests leave the logs aside and rate fire patterns, first invented ones and then the shipped
 * data.
 */
#include "apps/balance_report/run_line.h"

#include <gtest/gtest.h>

#include <fstream>

#include "apps/balance_report/level_dps.h"
#include "apps/balance_report/session_history.h"
#include "game/content/content_dir.h"
#include "game/run/shooting_logic.h"
#include "tests/support/temp_dir.h"

namespace sv::balance {
namespace {

const char* kGoodLine =
    R"({"distance":51.5,"kills":13,"run_coins":56,"exp":70,"rank":2,"highest_level":5,)"
    R"("purchases":[{"item":"Card Nuke!","level":1,"currency":"coins","price":100}],)"
    R"("coins_from":{"player_kills":21,"enemy_collisions":35,"pickups":4},"coins_spent":100})";

TEST(RunLine, ReadsTheFiguresTheReportNeeds) {
  ParsedLine parsed = ParseRunLine(kGoodLine);
  ASSERT_TRUE(parsed.line) << parsed.error;
  EXPECT_DOUBLE_EQ(parsed.line->distance, 51.5);
  EXPECT_EQ(parsed.line->rank, 2);
  ASSERT_EQ(parsed.line->purchases.size(), 1u);
  EXPECT_EQ(parsed.line->purchases[0].item, "Card Nuke!");
  EXPECT_EQ(parsed.line->purchases[0].price, 100);
  // The sum of coins_from, 21 + 35 + 4, and not the 56 of run_coins.
  EXPECT_EQ(parsed.line->InRunCoins(), 60);
  EXPECT_EQ(parsed.line->coinsSpent, 100);
}

TEST(RunLine, RefusesHostileLinesWithTheReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // Supplies the remaining figures and the closing brace, so that a case built on it is wrong only
  // in the part written before it.
  const std::string tail = R"(,"kills":1,"run_coins":1,"exp":1,"rank":1})";
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"distance\":", "not JSON"},
      {"[1,2,3]", "not a JSON object"},
      {R"({"kills":1,"run_coins":1,"exp":1,"rank":1})", "no \"distance\""},
      {R"({"distance":"far")" + tail, "\"distance\" is not a number"},
      {R"({"distance":1e300)" + tail, "\"distance\" is out of range"},
      {R"({"distance":-4)" + tail, "out of range"},
      {R"({"distance":1,"kills":1,"run_coins":1,"exp":1,"rank":99999})", "out of range"},
      {R"({"distance":1,"purchases":{})" + tail, "\"purchases\" is not a list"},
      {R"({"distance":1,"purchases":[7])" + tail, "a purchase is not an object"},
      {R"({"distance":1,"purchases":[{"item":3,"currency":"coins"}])" + tail,
       "a purchase without its item or currency"},
      {R"({"distance":1,"purchases":[{"item":"Ship 2","currency":"coins","price":"x"}])" + tail,
       "purchase Ship 2: \"price\" is not a number"},
      {R"({"distance":1,"coins_from":[1])" + tail, "\"coins_from\" is not an object"},
      {R"({"distance":1,"coins_from":{"pickups":"lots"})" + tail,
       "\"coins_from.pickups\" is not a count"},
  };
  for (const Case& c : cases) {
    ParsedLine parsed = ParseRunLine(c.text);
    EXPECT_FALSE(parsed.line) << c.text;
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << " -> " << parsed.error;
  }
}

TEST(RunLine, SessionFileSkipsBadLinesNamingFileAndLine) {
  testing::TempDir dir;
  std::string path = dir.File("player_000.jsonl");
  {
    // The enclosing block ends the stream's life, which flushes and closes the file before
    // ReadSession opens it.
    std::ofstream out(path);
    out << kGoodLine << "\n"
        << "starvane: a log line\n"
        << "\n"
        << "{\"distance\":\n"
        << std::string("{\"distance\":1,\"kills\":2,\"run_coins\":3,\"exp\":4,\"rank\":1}\n")
        << std::string(1, '\0') << "\x7f{garbage\n";
  }
  std::vector<std::string> warnings;
  std::vector<RunLine> runs = ReadSession(path, warnings);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].kills, 2);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], path + ":2: not a run line, skipped");
  EXPECT_EQ(warnings[1], path + ":4: not JSON, skipped");
  EXPECT_EQ(warnings[2], path + ":6: not a run line, skipped");

  warnings.clear();
  EXPECT_TRUE(ReadSession(dir.File("missing.jsonl"), warnings).empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("missing.jsonl: cannot be read"), std::string::npos);
}

// Purchases on a line are those made before that run and after the previous one, while the rank is
// the one held when the run ended.
RunLine Line(long long rank, std::vector<BoughtItem> bought = {}) {
  RunLine line;
  line.rank = rank;
  line.purchases = std::move(bought);
  return line;
}

TEST(SessionHistory, MilestonesCountTheRunsPlayedBefore) {
  // Run 1 reaches rank 2; the gift ship (price 0) and a card are bought after it; run 2 stays;
  // a paid ship after run 3; run 4 reaches rank 3.
  PlayerSession session{"p",
                        {Line(2), Line(2, {{"Ship 1", "coins", 0}, {"Card Nuke!", "coins", 100}}),
                         Line(2), Line(3, {{"Ship 2", "gems", 50}})}};
  Milestones m = MilestonesOf(session);
  EXPECT_EQ(m.firstShopVisit, 1);
  EXPECT_EQ(m.firstCard, 1);
  EXPECT_TRUE(m.FirstCardInFirstShopVisit());
  EXPECT_EQ(m.firstPaidShip, 3);
  EXPECT_EQ(m.runsToRank[1], 1);
  EXPECT_EQ(m.runsToRank[2], 1);
  EXPECT_EQ(m.runsToRank[3], 4);
  EXPECT_FALSE(m.runsToRank[4]);
  // Runs at a rank are the difference between neighbouring runsToRank entries: 1 - 0 for rank 1, 1
  // - 1 for rank 2, 4 - 1 for rank 3. Rank 4 was not reached and has no value, which is different
  // from 0.
  EXPECT_EQ(m.RunsAtRank(1), 1);
  EXPECT_EQ(m.RunsAtRank(2), 0);  // two ranks in one run
  EXPECT_EQ(m.RunsAtRank(3), 3);
  EXPECT_FALSE(m.RunsAtRank(4));

  // A first visit that buys only a ship is not a card bought in the first visit.
  Milestones late =
      MilestonesOf({"q", {Line(0, {{"Ship 2", "coins", 900}}), Line(0, {{"Card A", "coins", 1}})}});
  EXPECT_EQ(late.firstShopVisit, 0);
  EXPECT_EQ(late.firstCard, 1);
  EXPECT_FALSE(late.FirstCardInFirstShopVisit());
}

TEST(LevelDps, FollowsBulletsDamageAndDelayDivisor) {
  Weapons weapons;
  weapons.bullets = {{"a", 10, 10, {}}, {"b", 10, 14, {}}};
  // The first number picks the bullet, counting from 1; the list has one entry per bullet fired;
  // the last number divides the delay. The second pattern fires b for 14 damage and cuts 0.4 to
  // 0.2, which makes 5 shots a second.
  weapons.firePatterns = {{1, {0}, 1}, {2, {0}, 2}, {1, {1, -1}, 1}, {9, {0}, 1}};
  std::vector<LevelDps> levels = DpsByLevel(weapons, 0.4);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_DOUBLE_EQ(levels[0].damagePerSecond, 25);  // 10 x 1 x 2.5 shots
  EXPECT_DOUBLE_EQ(levels[1].damagePerSecond, 70);  // 14 x 1 x 5 shots
  EXPECT_DOUBLE_EQ(levels[2].damagePerSecond, 50);  // 10 x 2 x 2.5 shots
  EXPECT_EQ(levels[2].bullets, 2);
  EXPECT_DOUBLE_EQ(levels[3].damagePerSecond, 0);  // a bullet kind that is not there
  // A delay of 0 gives no usable rate of fire, so no levels come back.
  EXPECT_TRUE(DpsByLevel(weapons, 0).empty());
}

TEST(LevelDps, ShippedLevelsNeverLowerTheDamagePerSecond) {
  std::vector<LevelDps> levels =
      DpsByLevel(LoadWeapons(ContentDir(STARVANE_SOURCE_DIR "/data")), ShootingLogic::fireDelay);
  ASSERT_EQ(levels.size(), 9u);
  for (size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GE(levels[i].damagePerSecond, levels[i - 1].damagePerSecond)
        << "level " << levels[i].level << " against level " << levels[i - 1].level;
  }
  // Neighbouring levels may tie in the loop, so this check is what rules out a completely flat
  // table.
  EXPECT_GT(levels.back().damagePerSecond, levels.front().damagePerSecond);
}

}  // namespace
}  // namespace sv::balance

/*
 * Runs the balance script once as a separate process and checks the files it leaves in a temporary
 * folder. The suite setup stores the process result and the folder, and both tests read them, so
 * neither test may change that output. Each test first asserts exit status zero, because the files
 * mean nothing after a failed run. One test follows the report to its charts and summary; the
 * other replays the line files as a running ledger.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "apps/balance_report/balance_report.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a missing report shows up as headings
// not found and a missing summary as a JSON parse error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Two bot players, two runs each, played by the real program and reported once for the suite.
class TinyBalanceSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::string build = fs::path(STARVANE_BINARY).parent_path().string();
    result_ = new ProgramResult(RunCommand(std::string(STARVANE_SOURCE_DIR) +
                                               "/scripts/balance 2 2 --jobs 2 --out " +
                                               dir_->File("report") + " --build " + build,
                                           600));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
  }
  static fs::path Out() { return dir_->Path() / "report"; }

  // Static because GoogleTest builds a new fixture object for each test, while the run has to
  // outlive them all.
  static TempDir* dir_;
  static ProgramResult* result_;
};

TempDir* TinyBalanceSession::dir_ = nullptr;
ProgramResult* TinyBalanceSession::result_ = nullptr;

TEST_F(TinyBalanceSession, ReportHasEverySectionAndEveryChartIsWellFormedSvg) {
  ASSERT_EQ(result_->status, 0) << result_->out;
  std::string report = ReadAll(Out() / "report.md");
  for (const std::string& heading : balance::kSectionHeadings) {
    // The newlines on both sides make the heading match only as a whole line, not as part of a
    // sentence or a longer heading.
    EXPECT_NE(report.find("\n" + heading + "\n"), std::string::npos) << heading;
  }
  EXPECT_NE(report.find("2 bot players from fresh profiles, 4 runs in all"), std::string::npos)
      << report.substr(0, 400);

  // Every chart the report shows is there and parses as an SVG document.
  std::regex image(R"(!\[[^\]]*\]\(([^)]+\.svg)\))");
  int charts = 0;
  // ElementTree puts the namespace into the tag name, so a root without the SVG namespace fails
  // too. A failed assertion names the file and makes the exit status nonzero.
  std::string checker =
      "python3 -c \"import sys, xml.etree.ElementTree as E\n"
      "for f in sys.argv[1:]:\n"
      "    root = E.parse(f).getroot()\n"
      "    assert root.tag == '{http://www.w3.org/2000/svg}svg', f\n"
      "    assert len(list(root.iter('{http://www.w3.org/2000/svg}text'))) >= 3, f\"";
  for (auto it = std::sregex_iterator(report.begin(), report.end(), image);
       it != std::sregex_iterator(); ++it) {
    fs::path chart = Out() / (*it)[1].str();
    ASSERT_TRUE(fs::exists(chart)) << chart;
    checker += " " + chart.string();
    ++charts;
  }
  // With no charts matched, the Python loop would have nothing to check and still exit with zero.
  EXPECT_GE(charts, 8);
  ProgramResult parsed = RunCommand(checker);
  EXPECT_EQ(parsed.status, 0) << parsed.out;

  auto summary = nlohmann::json::parse(ReadAll(Out() / "summary.json"));
  EXPECT_TRUE(summary["distance_median"].is_number());
}

// Every coin and gem the wallets gained or lost between two lines is accounted for by source.
TEST_F(TinyBalanceSession, EveryLinesSourcesAddUpToItsWallets) {
  ASSERT_EQ(result_->status, 0) << result_->out;
  int lines = 0;
  for (const auto& entry : fs::directory_iterator(Out() / "lines")) {
    std::ifstream in(entry.path());
    std::string text;
    // Each file starts from empty wallets, so its first line must account for its whole balance.
    long long coins = 0;
    long long gems = 0;
    while (std::getline(in, text)) {
      auto j = nlohmann::json::parse(text);
      long long earned = 0;
      for (const auto& [source, amount] : j["coins_from"].items())
        earned += amount.get<long long>();
      long long gemsEarned = 0;
      for (const auto& [source, amount] : j["gems_from"].items())
        gemsEarned += amount.get<long long>();
      long long gemsSpent = 0;
      for (const auto& [on, amount] : j["gems_spent"].items()) gemsSpent += amount.get<long long>();
      // With 100 coins on the previous line, 50 earned and 30 spent, this line must show 120: 120
      // - 100 equals 50 - 30.
      EXPECT_EQ(j["coins"].get<long long>() - coins, earned - j["coins_spent"].get<long long>())
          << entry.path() << ": " << text;
      EXPECT_EQ(j["gems"].get<long long>() - gems, gemsEarned - gemsSpent) << text;
      // A coin orb counts once collected: never more collected than dropped.
      for (const char* source : {"player_kills", "enemy_collisions"}) {
        EXPECT_LE(j["coins_from"][source], j["coin_orbs_dropped"][source]) << text;
      }
      coins = j["coins"];
      gems = j["gems"];
      ++lines;
    }
  }
  // Two players with two runs each give four lines; an empty folder would otherwise pass
  // unchecked.
  EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace sv::testing

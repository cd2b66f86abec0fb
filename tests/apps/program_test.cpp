#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/autoplay_bot.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/program_run.h"

namespace sv::testing {
namespace {

std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  size_t begin = text.rfind('\n', end);
  return text.substr(begin == std::string::npos ? 0 : begin + 1,
                     end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

TEST(Program, HeadlessRunPrintsItsFiguresAsOneJsonLine) {
  TempDir dir;
  std::string data = std::string(STARVANE_SOURCE_DIR) + "/data";
  ProgramResult r = RunProgram("--headless --frames 45 --seed 9 --log-level error --data " + data +
                               " --profile " + dir.File("p.db"));
  ASSERT_EQ(r.status, 0) << r.out;
  auto json = nlohmann::json::parse(LastLine(r.out));
  EXPECT_EQ(json["frames"], 45);
  EXPECT_EQ(json["seed"], 9);
  EXPECT_EQ(json["state"], "menu");
  EXPECT_NEAR(json["game_seconds"].get<double>(), 0.75, 1e-9);
  for (const char* key : {"distance", "coins", "gems", "level", "kills", "deaths"})
    EXPECT_TRUE(json.contains(key)) << key;
}

TEST(Program, BadDataFileStopsWithStatusTwoNamingFileAndField) {
  TempDir dir;
  std::filesystem::copy(std::string(STARVANE_SOURCE_DIR) + "/data", dir.Path() / "data",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directory_symlink(std::string(STARVANE_SOURCE_DIR) + "/assets",
                                            dir.Path() / "assets");
  std::string ships = (dir.Path() / "data" / "ships.json").string();
  std::ifstream in(ships);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  auto at = text.find("\"cost_Coins\"");
  ASSERT_NE(at, std::string::npos);
  auto colon = text.find(':', at);
  auto comma = text.find_first_of(",\n}", colon);
  text.replace(colon + 1, comma - colon - 1, " \"lots\"");
  std::ofstream(ships) << text;

  ProgramResult r = RunProgram("--headless --frames 5 --data " + (dir.Path() / "data").string() +
                               " --profile " + dir.File("p.db"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("ships.json"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/ships/0/cost_Coins"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("expected"), std::string::npos) << r.out;
}

// Bad data stops the real program before its first frame: status 2 and a single line. A FIFO in
// place of a file used to block the start for ever, a number beyond a double to abort it.
struct BadFile {
  const char* name;
  const char* file;
  const char* find;     // text in the file to replace; empty: a FIFO replaces the file
  const char* replace;  // what goes in its place
  const char* line;     // the whole output after "starvane: <data>/"
};

class ProgramBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ProgramBadFile, StopsWithStatusTwoAndOneLine) {
  const BadFile& c = GetParam();
  TempDir dir;
  const std::filesystem::path data = dir.Path() / "data";
  std::filesystem::copy(std::string(STARVANE_SOURCE_DIR) + "/data", data,
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directory_symlink(std::string(STARVANE_SOURCE_DIR) + "/assets",
                                            dir.Path() / "assets");
  const std::filesystem::path file = data / c.file;
  if (std::string(c.find).empty()) {
    std::filesystem::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  } else {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.find;
    text.replace(at, std::string(c.find).size(), c.replace);
    std::ofstream(file) << text;
  }
  // `timeout` turns a start that blocks into a failure instead of a hung suite.
  ProgramResult r = RunProgram("--data " + data.string() + " --headless --frames 1 --profile " +
                               dir.File("p.db"));
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.out, "starvane: " + file.string() + ": " + c.line + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramBadFile,
    ::testing::Values(
        BadFile{"start_far_off_the_playfield", "tuning.json", "[-6.0, 0.0]", "[-6.0e9, 0.0]",
                "/playerShip/startPosition: expected a position with |x| <= 19.2 and |y| <= 10.8 "
                "(twice the visible area), found [-6000000000.0,0.0]"},
        BadFile{"number_beyond_a_double", "sounds.json",
                "\"sfxMasterVolume\": ", "\"sfxMasterVolume\": 1e400, \"x\": ",
                "/sfxMasterVolume: expected a number a double can hold (at most about 1.8e308), "
                "found 1e400"},
        BadFile{"fifo_for_the_music", "music.json", "", "",
                "expected a regular file, found a FIFO"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second start reads what the first one drew and synthesised, and puts up the same frame.
TEST(Program, ASecondStartFromTheCacheShowsTheSameMenu) {
  TempDir dir;
  const std::string args = "--headless --frames 2 --seed 4 --log-level debug --data " +
                           std::string(STARVANE_SOURCE_DIR) + "/data --profile " +
                           dir.File("p.db") + " --cache " + dir.File("cache") + " --screenshot ";
  ProgramResult cold = RunProgram(args + dir.File("cold.png"));
  ASSERT_EQ(cold.status, 0) << cold.out;
  ProgramResult warm = RunProgram(args + dir.File("warm.png"));
  ASSERT_EQ(warm.status, 0) << warm.out;
  EXPECT_EQ(cold.out.find("from " + dir.File("cache")), std::string::npos) << cold.out;
  for (const char* read : {"sound effects from", "music \"Main\" from"}) {
    EXPECT_NE(warm.out.find(read), std::string::npos) << read << "\n" << warm.out;
  }
  EXPECT_EQ(warm.out.find("[warning]"), std::string::npos) << warm.out;
  auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string coldPicture = bytes(dir.File("cold.png"));
  EXPECT_FALSE(coldPicture.empty());
  EXPECT_TRUE(coldPicture == bytes(dir.File("warm.png")));
}

// With --runs the bot plays each run to its game-over screen, retries, and the program prints a
// line per run. The bot takes the revive as a player would: a free video whenever one is
// offered, gems only for a good run; every revived run ends on a second death.
TEST(Program, AutoplayRunsRetryFromGameOverAndReportEachRun) {
  TempDir dir;
  {
    auto store = SqliteProfileStore::Open(dir.File("p.db"));
    ASSERT_TRUE(store);
    store->SetInt("Gems", 100);
    store->SetInt("TutorialPassed_Gameplay", 1);
  }
  std::string data = std::string(STARVANE_SOURCE_DIR) + "/data";
  ProgramResult r = RunProgram("--headless --autoplay --runs 3 --frames 90000 --seed 4 --data " +
                               data + " --profile " + dir.File("p.db"));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    if (line.starts_with("{")) lines.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(lines.size(), 3u) << r.out;
  int revived = 0;
  for (const auto& line : lines) {
    EXPECT_EQ(line["state"], "gameover") << line.dump();
    int deaths = line["deaths"];
    EXPECT_TRUE(deaths == 1 || deaths == 2) << line.dump();
    revived += deaths == 2;
    if (line["gems_spent"]["revives"].get<int>() > 0) {
      EXPECT_GE(line["distance"].get<double>(), AutoplayBot::kGoodRunKm) << line.dump();
    }
  }
  EXPECT_GT(revived, 0) << "a revive is offered in every run: none was taken";
  EXPECT_LT(lines[0]["frames"].get<int>(), lines[1]["frames"].get<int>());
  EXPECT_LT(lines[1]["frames"].get<int>(), lines[2]["frames"].get<int>());
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("{")) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// --frames bounds the whole session: the runs stop when the frames are spent, and the run in
// play is reported as it stands.
TEST(Program, FramesBoundAWholeSessionOfRuns) {
  TempDir dir;
  const int frames = 13000;
  ProgramResult r =
      RunProgram("--headless --autoplay --runs 1000 --frames " + std::to_string(frames) +
                 " --seed 4 --log-level error --data " + std::string(STARVANE_SOURCE_DIR) +
                 "/data --profile " + dir.File("p.db"));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> lines = JsonLines(r.out);
  ASSERT_FALSE(lines.empty()) << r.out;
  EXPECT_LT(lines.size(), 1000u);
  // The runs that ended within the frames were reported at their game-over screens.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["state"], "gameover") << lines[i].dump();
    EXPECT_LT(lines[i]["frames"].get<int>(), frames);
  }
  // The last one stopped where the frames ran out: in play, or, when they ran out between runs
  // (a visit to the shop), the last run ended at its game-over screen before them.
  if (lines.back()["state"] == "gameover") {
    EXPECT_LT(lines.back()["frames"].get<int>(), frames) << lines.back().dump();
  } else {
    EXPECT_EQ(lines.back()["frames"], frames) << lines.back().dump();
  }
}

// A program built or copied away from the source tree still finds the tree's data.
TEST(Program, AProgramAwayFromItsSourceTreeFindsTheTreesData) {
  TempDir dir;
  const std::string copy = dir.File("starvane");
  std::filesystem::copy_file(STARVANE_BINARY, copy);
  ProgramResult r =
      RunCommand("env -u STARVANE_DATA " + copy +
                 " --headless --frames 3 --log-level error --profile " + dir.File("p.db"));
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<nlohmann::json> lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0]["frames"], 3);
}

// Over a profile that owns timed powerup cards the bot flies into the pickups whose way is
// clear, so a seeded session begins powerups; the same seed over the same profile gives the
// same line.
TEST(Program, AutoplayCollectsThePickupsOfBoughtCards) {
  TempDir dir;
  {
    auto store = SqliteProfileStore::Open(dir.File("p.db"));
    ASSERT_TRUE(store);
    store->SetInt("Rank", 25);
    store->SetInt("Gems", 100);
    for (const char* passed :
         {"TutorialPassed_Gameplay", "TutorialPassed_Shop", "TutorialPassed_Powerups"})
      store->SetInt(passed, 1);
    for (const char* card :
         {"Rapid Fire", "Heavy Rounds", "Gold Rush", "Quick Study", "Seeker Rounds"})
      store->SetInt(std::string("Card_") + card + "_Level", 2);
  }
  std::filesystem::copy_file(dir.File("p.db"), dir.File("again.db"));
  std::string data = std::string(STARVANE_SOURCE_DIR) + "/data";
  std::string lines[2];
  const char* profiles[] = {"p.db", "again.db"};
  for (int i = 0; i < 2; ++i) {
    ProgramResult r = RunProgram(
        "--headless --autoplay --frames 4800 --seed 9 --log-level error "
        "--data " +
        data + " --profile " + dir.File(profiles[i]));
    ASSERT_EQ(r.status, 0) << r.out;
    lines[i] = LastLine(r.out);
  }
  EXPECT_EQ(lines[0], lines[1]);
  auto json = nlohmann::json::parse(lines[0]);
  EXPECT_GE(json["pickups"].get<int>(), 1) << lines[0];
  int begun = 0;
  for (const auto& [name, count] : json["powerups"].items()) begun += count.get<int>();
  EXPECT_GE(begun, 1) << lines[0];
}

}  // namespace
}  // namespace sv::testing

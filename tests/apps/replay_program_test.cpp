/*
 * Runs the real program to check that a recorded bot session can be played back, and that a replay
 * which differs or does not fit is reported. The suite setup records one session from a prepared
 * profile, and the tests share that result and its folder. Edited writes changed copies beside the
 * recording, so the original stays as it was for the next test. PlayBack then runs the program on
 * a replay, and the tests tell the outcomes apart by status: 0 agrees, 1 desync, 2 refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/store/prefs.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// One session recorded by the program (the bot on a profile that is not fresh: coins to
// spend, the gameplay tutorial passed), then played back by it in each test.
class ReplayProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    std::string profile = dir->File("player.db");
    {
      // The block destroys the store before RunProgram starts, so the test no longer holds the
      // profile when the program opens it.
      auto store = SqliteProfileStore::Open(profile);
      store->SetInt("Money", 480);
      store->SetInt("TutorialPassed_Gameplay", 1);
      // The space and the percent sign are there to be escaped: the replay separates its fields
      // with spaces, so they must appear as %20 and %25.
      store->SetString("Player Note", "a b%c");
    }
    // A failed recording is not caught here; each test asserts the recorded status first, so that
    // it does not go on to read a replay that may not exist.
    recorded = new ProgramResult(
        RunProgram("--headless --autoplay --runs 2 --frames 1500 --seed 5 --date 2026-12-24 "
                   "--cache off --log-level error --data " +
                   Data() + " --profile " + profile + " --record " + Replay()));
  }
  static void TearDownTestSuite() {
    delete recorded;
    delete dir;
  }
  static std::string Data() { return std::string(STARVANE_SOURCE_DIR) + "/data"; }
  static std::string Replay() { return dir->File("session.replay"); }

  // Plays `path` back with its scratch folder made under `scratch`.
  static ProgramResult PlayBack(const std::string& path, const TempDir& scratch) {
    // No profile is passed, and TMPDIR points at the test's own folder, so whatever playback
    // leaves behind shows up there.
    return RunCommand("env TMPDIR=" + scratch.Path().string() + " " + STARVANE_BINARY +
                      " --cache off --log-level error --data " + Data() + " --replay " + path);
  }
  // The replay with one line changed by `edit`.
  static std::string Edited(const std::string& name,
                            const std::function<std::string(std::string)>& edit) {
    std::string path = dir->File(name);
    WriteAll(path, edit(ReadAll(Replay())));
    return path;
  }

  // Static because gtest builds a new fixture object for each test, while the recording is made
  // once for the suite.
  static TempDir* dir;
  static ProgramResult* recorded;
};
TempDir* ReplayProgram::dir = nullptr;
ProgramResult* ReplayProgram::recorded = nullptr;

TEST_F(ReplayProgram, ARecordedSessionPlaysBackFromItsOwnProfileOnAScratchOne) {
  ASSERT_EQ(recorded->status, 0) << recorded->out;
  std::string text = ReadAll(Replay());
  EXPECT_NE(text.find("\npref int Money 480\n"), std::string::npos) << "the starting profile";
  EXPECT_NE(text.find("\npref string Player%20Note a%20b%25c\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Replay() + ".part"));
  TempDir scratch;
  ProgramResult r = PlayBack(Replay(), scratch);
  EXPECT_EQ(r.status, 0) << r.out;
  // A digest closes every 60 frames, at 59, 119 and so on up to 1499, so 1500 frames give 25.
  EXPECT_NE(r.out.find("plays as recorded: 1500 frames, 25 digests agree"), std::string::npos)
      << r.out;
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Path())) << "the scratch profile is removed";
  auto player = SqliteProfileStore::Open(dir->File("player.db"));
  EXPECT_EQ(player->GetString("Player Note", ""), "a b%c") << "the player's profile is kept";
}

// A pointer move of the bot's, nudged: the first digest after it says what differs.
TEST_F(ReplayProgram, OneInputChangedIsADesyncAtTheFirstDigestAfterIt) {
  ASSERT_EQ(recorded->status, 0) << recorded->out;
  uint64_t changed = 0;
  std::string path = Edited("nudged.replay", [&](std::string text) {
    // Group 1 is the frame and group 2 the x coordinate; the match stops at the space after x.
    std::regex move(R"(\n(\d+) move ([-0-9.e]+) )");
    for (std::sregex_iterator it(text.begin(), text.end(), move), end; it != end; ++it) {
      uint64_t frame = std::stoull((*it)[1]);
      if (frame < 700) continue;
      changed = frame;
      float x = std::stof((*it)[2]) + 150;
      // Replaces the digits of x alone, leaving the frame, the rest of the line and all later
      // input as recorded.
      return text.substr(0, (*it)[2].first - text.begin()) + std::to_string(x) +
             text.substr((*it)[2].second - text.begin());
    }
    // No move was found: the text goes back unchanged and `changed` stays 0, which the assertion
    // below catches.
    return text;
  });
  ASSERT_GT(changed, 0u) << "the bot moved the ship after frame 700";
  // The last frame of the 60-frame block holding the move: a move at 725 gives 725 / 60 * 60 + 59
  // = 779.
  uint64_t expected = changed / 60 * 60 + 59;
  TempDir scratch;
  ProgramResult r = PlayBack(path, scratch);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("replay: desync at frame " + std::to_string(expected) + ": "),
            std::string::npos)
      << "move at frame " << changed << ":\n"
      << r.out;
  EXPECT_NE(r.out.find("record the replay again"), std::string::npos) << r.out;
}

TEST_F(ReplayProgram, AReplayOfAnotherBuildOrFormatIsRefusedWithAMessage) {
  ASSERT_EQ(recorded->status, 0) << recorded->out;
  struct Case {
    const char* name;
    std::regex line;
    const char* replacement;
    const char* says;
  };
  const Case cases[] = {
      {"other_build.replay", std::regex("\nbuild [^\n]*\n"), "\nbuild starvane 0.0.1-elsewhere\n",
       "line 2: recorded by build \"starvane 0.0.1-elsewhere\""},
      {"other_format.replay", std::regex("^starvane-replay 1\n"), "starvane-replay 2\n",
       "line 1: a replay of format 2; this build reads format 1"},
  };
  for (const Case& c : cases) {
    std::string path = Edited(
        c.name, [&](std::string text) { return std::regex_replace(text, c.line, c.replacement); });
    TempDir scratch;
    ProgramResult r = PlayBack(path, scratch);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    EXPECT_NE(r.out.find("record it again"), std::string::npos) << c.name << ": " << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path())) << c.name;
  }
}

}  // namespace
}  // namespace sv::testing

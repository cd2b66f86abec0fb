/*
 * Checks how command-line arguments become ProgramOptions, or an error that names the offending
 * option. One long command line covers the accepted forms, and a table covers the refused ones.
 * ParseCommandLine takes plain strings and returns options and error together, so the tests need
 * no running program.
 */
#include "apps/starvane/command_line.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(CommandLine, UnderstandsTheProgramsOptions) {
  auto parsed = ParseCommandLine({"--window",
                                  "800x600",
                                  "--headless",
                                  "--frames",
                                  "90",
                                  "--seed",
                                  "7",
                                  "--autoplay",
                                  "--runs",
                                  "3",
                                  "--profile",
                                  "/tmp/p.db",
                                  "--data",
                                  "d",
                                  "--cache",
                                  "/tmp/c",
                                  "--screenshot",
                                  "s.png",
                                  "--audio-capture",
                                  "a.wav",
                                  "--log-level",
                                  "warning",
                                  "--date",
                                  "2024-02-29",
                                  "--fullscreen"});
  // An empty error is the sign of success; the options are read only after this holds.
  ASSERT_EQ(parsed.error, "");
  const ProgramOptions& o = parsed.options;
  EXPECT_EQ(o.windowWidth, 800);
  EXPECT_EQ(o.windowHeight, 600);
  // seedGiven tells a seed that was asked for apart from one that was left out, which the number
  // alone does not show.
  EXPECT_TRUE(o.headless && o.autoplay && o.fullscreen && o.seedGiven);
  EXPECT_EQ(o.frames, 90u);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.runs, 3);
  EXPECT_EQ(o.profilePath, "/tmp/p.db");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.cacheDir, "/tmp/c");
  EXPECT_EQ(o.screenshotPath, "s.png");
  EXPECT_EQ(o.audioCapturePath, "a.wav");
  EXPECT_EQ(o.logLevel, LogLevel::Warning);
  // 2024 is a leap year, so 29 February is accepted here, while the same day in 2023 is among the
  // refused cases.
  EXPECT_EQ(o.date, (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(ParseCommandLine({}).options.date, std::nullopt) << "the system's date by default";
}

// Covers unknown options, missing or empty values, malformed numbers and options that exclude each
// other. A well-formed value can still be refused: 10x10 parses as a size but is not accepted as a
// window.
TEST(CommandLine, RejectsBadValuesNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    // Where two options clash, this is the one the message must name: with a replay and a seed, it
    // is the seed.
    const char* mentions;
  };
  const Case cases[] = {
      {{"--window", "big"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--runs", "0"}, "--runs"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--teleport"}, "--teleport"},
      {{"--cache"}, "--cache"},
      {{"--cache", ""}, "--cache"},
      {{"--date"}, "--date"},
      {{"--date", "2023-02-29"}, "--date"},
      {{"--date", "24/12/2026"}, "--date"},
      {{"--date", "2026-12-24x"}, "--date"},
      {{"--date", "tomorrow"}, "--date"},
      {{"--record"}, "--record"},
      {{"--replay"}, "--replay"},
      // A replay says how its session began: nothing may say otherwise.
      {{"--replay", "r", "--autoplay"}, "--autoplay"},
      {{"--replay", "r", "--seed", "3"}, "--seed"},
      {{"--replay", "r", "--profile", "p.db"}, "--profile"},
      {{"--replay", "r", "--record", "s"}, "--record"},
      {{"--replay", "r", "--date", "2026-12-24"}, "--date"},
      {{"--record", "r", "--scene", "CustomiseShip"}, "--scene"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    // Arguments accepted by mistake fail here too, because an empty error does not contain the
    // option's name.
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
        << c.args[0] << ": " << parsed.error;
  }
}

}  // namespace
}  // namespace sv

/*
 * Checks that a replay survives being written as text and parsed again, that malformed text and
 * unsuitable files are refused with a reason, and that two digests are compared field by field.
 * Sample() feeds the round trip, the malformed cases and the good file on disk. The malformed
 * cases edit its text, so changing a value or adding a line there also shifts the search strings
 * and line numbers they expect.
 */
#include "platform/headless/replay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/input/input.h"
#include "platform/headless/replay_digest.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

constexpr const char* kBuild = "starvane 9.9.9";

// A replay with every kind of line in it.
Replay Sample() {
  Replay r;
  r.build = kBuild;
  // The largest 64-bit value, so the "huge seed" case below overflows by adding just one.
  r.seed = 18446744073709551615ull;
  r.date = *ParseIsoDate("2026-12-24");
  r.width = 720;
  r.height = 1280;
  r.windowPaced = true;
  // Values are kept as text, so they compare exactly. The third entry puts a space in the key and
  // "=", a literal "%20" and non-ASCII bytes in the value, which must all come back unchanged from
  // a format that writes a space as %20.
  r.profile = {{"int", "Money", "-42"},
               {"float", "MusicVolume", "0.3"},
               {"string", "Card_Rapid Fire_Name", "a=b %20 \xc3\xa9"}};
  using K = InputEvent::Kind;
  auto input = [](uint64_t frame, InputEvent e) {
    Replay::Event out;
    out.frame = frame;
    out.input = e;
    return out;
  };
  // Frames may repeat but not go back. The odd fractions need enough digits written to restore the
  // same float, and Slot3 is key 11, the highest accepted, so the malformed case needs only 12.
  r.events = {input(0, {K::Press, {640.33334f, 1e-7f}}),
              input(0, {K::Move, {-0.5f, 359.99997f}}),
              input(3, {K::Release, {1, 2}}),
              input(3, {K::KeyDown, {}, static_cast<int>(Key::Slot3)}),
              input(4, {K::KeyUp, {}, static_cast<int>(Key::Back)}),
              input(4, {K::AllKeysUp, {}}),
              input(5, {K::Stick, {-1, 0.25f}}),
              input(59, {K::Focus, {}, 0, false})};
  // These three kinds carry their data outside `input`, so each sets `kind` itself and fills just
  // its own members.
  Replay::Event session;
  session.frame = 59;
  session.kind = Replay::Event::Kind::Session;
  session.session = "load-game";
  Replay::Event dt;
  dt.frame = 60;
  dt.kind = Replay::Event::Kind::Dt;
  dt.dt = 0.0166673f;
  Replay::Event screen;
  screen.frame = 60;
  screen.kind = Replay::Event::Kind::Screen;
  screen.width = 1024;
  screen.height = 768;
  r.events.push_back(session);
  r.events.push_back(dt);
  r.events.push_back(screen);
  // The second digest is on frame 119, the last of 120 frames counted from 0. It lies later than
  // any event, so it is what makes "end 100" too early below.
  r.digests = {{59, {{"scene", "game"}, {"ship", "-5.31,0"}, {"hash", "00ff"}}},
               {119, {{"scene", "Customise Ship"}, {"coins", "120"}}}};
  r.frames = 120;
  return r;
}

TEST(ReplayFile, WritesAndReadsBackEveryKindOfLineExactly) {
  Replay r = Sample();
  // Parsing gets the same build name that the sample carries, so the build cannot be the cause of
  // a refusal.
  ReplayRead read = ParseReplay(ReplayText(r), kBuild);
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(*read.replay, r);
}

// Any file may be handed to --replay: each bad one is refused naming its line, never read
// beyond what it says.
TEST(ReplayFile, RefusesMalformedTextNamingTheLine) {
  const std::string good = ReplayText(Sample());
  // Swaps the first occurrence of `from` in a fresh copy of the good text, so each case has a
  // single fault. If the text is no longer there, the check fails and names it, rather than
  // leaving a case that tests nothing.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "line 1: the file ends here"},
      {"garbage", "\x7f\x45\x4c\x46\x02\x01", "line 1: not a replay"},
      {"NUL in a line", std::string("starvane-replay 1\0x", 19), "line 1: a NUL character"},
      {"truncated", good.substr(0, good.rfind('\n', good.size() / 2) + 1),
       "before its \"end\" line"},
      {"no end", replace("end 120\n", ""), "before its \"end\" line"},
      {"text after the end", good + "3 press 1 1\n", "text after the \"end\" line"},
      {"huge seed", replace("seed 18446744073709551615", "seed 18446744073709551616"),
       "line 3: the seed"},
      {"bad date", replace("date 2026-12-24", "date 2026-02-30"), "line 4: the date"},
      {"giant window", replace("window 720x1280", "window 99999x1280"), "line 5: the window"},
      {"bad pace", replace("pace window", "pace warp"), "line 6: the pace"},
      {"giant profile count", replace("profile 3", "profile 999999999999"),
       "line 7: the profile's count"},
      {"short profile", replace("profile 3", "profile 4"), "line 11: expected \"pref"},
      {"pref of no type", replace("pref int Money", "pref long Money"), "line 8: a pref of type"},
      {"int pref beyond an int", replace("Money -42", "Money 99999999999"), "line 8: the int"},
      {"bad escape", replace("Card_Rapid%20Fire", "Card_Rapid%2"), "line 10: the pref's key"},
      {"frame going back", replace("5 stick", "2 stick"), "line 17: frame 2 comes after frame 4"},
      {"huge frame", replace("59 digest", "99999999999999999999 digest"), "a frame number"},
      {"unknown event", replace("5 stick", "5 teleport"), "no event is called \"teleport\""},
      {"NaN position", replace("3 release 1 2", "3 release nan 2"), "the position"},
      {"far position", replace("3 release 1 2", "3 release 1e9 2"), "the position"},
      {"stick beyond 1", replace("5 stick -1 0.25", "5 stick -3 0.25"), "the stick's axes"},
      {"key beyond the keys", replace("key-down 11", "key-down 12"), "<key 0 to 11>"},
      {"tiny screen", replace("60 screen 1024x768", "60 screen 10x768"), "the screen is not"},
      {"negative dt", replace("60 dt 0.0166673", "60 dt -1"), "a frame's dt"},
      {"second digest", replace("59 digest", "59 digest a=b\n59 digest"),
       "a second digest for frame 59"},
      {"digest field", replace("coins=120", "coins"), "a digest field is not name=value"},
      {"end too far", replace("end 120", "end 99999999999"), "expected \"end <frames>\""},
      {"end before events", replace("end 120", "end 100"), "before its last event"},
      {"long field", replace("scene=game", "scene=" + std::string(1025, 'g')), "at most 1024"},
      {"long line", replace("scene=game", "scene=" + std::string(1 << 20, 'g')), "characters"},
  };
  for (const Case& c : cases) {
    ReplayRead read = ParseReplay(c.text, kBuild);
    EXPECT_FALSE(read.replay) << c.what;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << c.what << ": " << read.error;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with "line ".
    EXPECT_EQ(read.error.rfind("line ", 0), 0u) << c.what << ": " << read.error;
  }
}

TEST(ReplayFile, ReadsOnlyARegularFileOfAReplaysSize) {
  TempDir dir;
  std::string fifo = dir.File("fifo");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // reader that simply opened and read it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string giant = dir.File("giant");
  { std::ofstream(giant) << "starvane-replay 1\n"; }
  // Extends the file to one byte over the limit without writing that much data. Its first line is
  // a valid header, so the size is what must be reported.
  ASSERT_EQ(truncate(giant.c_str(), static_cast<off_t>(Replay::kMaxBytes + 1)), 0);
  std::string good = dir.File("good");
  { std::ofstream(good) << ReplayText(Sample()); }
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {dir.File("missing"), "cannot be opened"},
      {dir.Path().string(), "is not a regular file"},
      {fifo, "is not a regular file"},
      {giant, "a replay is at most"},
  };
  for (const Case& c : cases) {
    ReplayRead read = ReadReplayFile(c.path, kBuild);
    EXPECT_FALSE(read.replay) << c.path;
    EXPECT_NE(read.error.find(c.says), std::string::npos) << c.path << ": " << read.error;
  }
  // The control: a regular file of normal size gets through the same call, so the refusals above
  // come from the files themselves.
  EXPECT_TRUE(ReadReplayFile(good, kBuild).replay);
}

TEST(ReplayDigest, NamesEachFieldThatDiffers) {
  Replay::Digest recorded{59, {{"scene", "game"}, {"coins", "120"}, {"hash", "aa"}}};
  Replay::Digest same = recorded;
  EXPECT_EQ(DigestDifference(same, recorded), std::nullopt);
  Replay::Digest now{59, {{"scene", "game"}, {"coins", "118"}, {"hash", "bb"}}};
  // The new value comes first and the recorded one second. The equal scene is left out, and
  // differences are joined by "; ".
  EXPECT_EQ(DigestDifference(now, recorded), "coins 118, recorded 120; hash bb, recorded aa");
  // A field missing from the new digest counts as a difference and is shown as "(none)".
  Replay::Digest fewer{59, {{"scene", "game"}}};
  EXPECT_EQ(DigestDifference(fewer, recorded),
            "coins (none), recorded 120; hash (none), recorded aa");
}

}  // namespace
}  // namespace sv::testing

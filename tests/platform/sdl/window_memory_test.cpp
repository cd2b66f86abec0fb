/*
 * Checks how the window's size and full-screen state are saved to a text file and read back. Note
 * takes the current state and a time in seconds, and its first call sets the state that later ones
 * are compared with. A change is written once it has settled, or at once by Flush; Read then
 * returns the state, or nothing when there is no usable file. The remaining tests feed the parser
 * and the reader broken input and count the warnings.
 */
#include "platform/sdl/window_memory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

using namespace std::string_literals;
using testing::LogCapture;
using testing::TempDir;

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
  // so the file is complete on return.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(WindowMemory, WhatIsWrittenOpensTheNextLaunchAsItWasLeft) {
  TempDir dir;
  const WindowState states[] = {{600, 900, false}, {2400, 1080, true}, {1024, 768, false}};
  for (const WindowState& left : states) {
    WindowMemory memory(dir.File("p_window.txt"));
    memory.Note({1280, 720, false}, 0);  // as it opened: not a change
    memory.Note(left, 1);
    memory.Flush();
    LogCapture log;
    // A new object on the same file plays the next launch, so the state can only come from disk.
    std::optional<WindowState> read = WindowMemory(dir.File("p_window.txt")).Read();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, left);
    EXPECT_TRUE(log.Lines().empty());
  }
  EXPECT_FALSE(WindowMemory(dir.File("none_window.txt")).Read());
}

struct HostileCase {
  const char* name;
  std::string text;
  WindowState expected;
  size_t warnings;
};

TEST(WindowMemory, HostileOrBrokenValuesAreKeptSaneAndSaidInTheLog) {
  // A readable number out of range is moved to the nearest limit with a warning. A side that is
  // missing or unreadable drops the size altogether, giving 0 by 0. In the binary case the s
  // suffix keeps the text after the embedded zero byte, which a plain literal would cut off.
  const HostileCase cases[] = {
      {"plain", "width=1024\nheight=768\nfullscreen=1\n", {1024, 768, true}, 0},
      {"spaces, comments, CRLF",
       "# kept by the game\r\n width = 800 \r\nheight=600\r\n",
       {800, 600, false},
       0},
      {"tiny", "width=1\nheight=0\n", {kRememberedMinWidth, kRememberedMinHeight, false}, 2},
      {"huge", "width=99999\nheight=16385\n", {kRememberedMaxSide, kRememberedMaxSide, false}, 2},
      {"negative", "width=-1280\nheight=720\n", {kRememberedMinWidth, 720, false}, 1},
      {"overflowing", "width=99999999999999999999999\nheight=720\n", {0, 0, false}, 2},
      {"not numbers", "width=wide\nheight=7e2\nfullscreen=yes\n", {0, 0, false}, 3},
      {"one side only", "height=720\n", {0, 0, false}, 1},
      {"unknown and binary",
       "colour=red\n\x01\xff\xfe\0zz\nwidth=900\nheight=700\n"s,
       {900, 700, false},
       2},
      {"empty", "", {0, 0, false}, 0},
  };
  for (const HostileCase& c : cases) {
    LogCapture log;
    EXPECT_EQ(ParseWindowState(c.text, "test"), c.expected) << c.name;
    EXPECT_EQ(log.Matching(LogLevel::Warning, {"window settings test"}).size(), c.warnings)
        << c.name;
  }
}

TEST(WindowMemory, AFileThatIsNotOursIsIgnoredWithALogLine) {
  TempDir dir;
  WriteText(dir.File("big_window.txt"), std::string(100000, 'w'));
  // A folder is a path that exists but cannot be read as a file.
  std::filesystem::create_directory(dir.File("folder_window.txt"));
  for (const char* name : {"big_window.txt", "folder_window.txt"}) {
    LogCapture log;
    EXPECT_FALSE(WindowMemory(dir.File(name)).Read()) << name;
    EXPECT_EQ(log.Matching(LogLevel::Warning, {"window settings", name}).size(), 1u) << name;
  }
}

// A drag on the window's edge changes its size every frame: it is written once it holds still,
// and a change still moving when the game closes is written then.
TEST(WindowMemory, AChangeIsWrittenOnceTheWindowHoldsStill) {
  TempDir dir;
  const std::string file = dir.File("p_window.txt");
  WindowMemory memory(file);
  memory.Note({1280, 720, false}, 0);
  memory.Note({1280, 720, false}, 5);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the window as it opened is no change";

  double t = 10;
  // The loop makes 25 calls, the last with a size of 800 at t - 1/60, since t steps once more on
  // leaving.
  for (int w = 1280; w >= 800; w -= 20, t += 1.0 / 60) memory.Note({w, 720, false}, t);
  EXPECT_FALSE(std::filesystem::exists(file)) << "still moving";
  // Time runs from the last change, so this is kSettleSeconds - 0.05 + 1/60, about 0.03 s too
  // early. The next call is past the limit, and repeating an unchanged size is what triggers the
  // write.
  memory.Note({800, 720, false}, t + WindowMemory::kSettleSeconds - 0.05);
  EXPECT_FALSE(std::filesystem::exists(file));
  memory.Note({800, 720, false}, t + WindowMemory::kSettleSeconds + 0.05);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(*WindowMemory(file).Read(), (WindowState{800, 720, false}));

  // Full screen, and the game closes at once.
  memory.Note({800, 720, true}, t + 1);
  // Flush writes the pending change without waiting for it to settle.
  memory.Flush();
  EXPECT_EQ(*WindowMemory(file).Read(), (WindowState{800, 720, true}));

  // A write that cannot happen is said once, not every frame.
  WindowMemory blocked(dir.File("no/such/folder/p_window.txt"));
  LogCapture log;
  blocked.Note({1280, 720, false}, 0);
  // About 180 calls with one steady size, then a Flush that still has the change unsaved, must
  // give a single warning between them.
  for (double s = 0; s < 3; s += 1.0 / 60) blocked.Note({640, 480, false}, s);
  blocked.Flush();
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"cannot be written"}).size(), 1u);
}

}  // namespace
}  // namespace sv

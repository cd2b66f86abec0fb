#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/calendar.h"

namespace sv {

// What the player or a script asked for on the command line.
struct ProgramOptions {
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowGiven = false;  // --window: this size, not the remembered one
  bool fullscreen = false;
  std::string profilePath;  // empty: the default profile location
  std::string dataDir;      // empty: found next to the program
  std::string cacheDir;     // empty: STARVANE_CACHE_DIR, else the user's cache folder; "off"
  uint64_t seed = 0;
  bool seedGiven = false;
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after this many frames
  bool autoplay = false;
  int runs = 1;
  std::string screenshotPath;
  std::string scene;  // empty: the main menu's scene
  std::string audioCapturePath;
  std::string recordPath;            // --record: write a replay of the session here
  std::string replayPath;            // --replay: play this replay back and check it
  std::optional<CalendarDate> date;  // the calendar's today; nothing: the system's local date
  LogLevel logLevel = LogLevel::Info;
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  ProgramOptions options;
  std::string error;  // empty when the line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace sv

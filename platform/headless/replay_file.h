#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/services/calendar.h"

namespace sv {

// A recorded session, as --record writes it and --replay reads it: where it started (the
// build, the seed, the date, the window and the profile) and, by frame, every input, each
// frame's length when the frames were not fixed, and a digest of the game every second.
//
// The file is text, one thing a line:
//   starvane-replay 1
//   build starvane 0.1.0
//   seed 7
//   date 2026-12-24
//   window 1280x720
//   pace fixed                       (or "window": every frame has its dt line)
//   profile 2                        (the number of pref lines that follow)
//   pref int Rank 3                  (keys and text values are %-escaped)
//   pref string Name Ada%20Lovelace
//   12 press 640 360                 (frame, then the event; see InputEventWord)
//   12 session load-game             (what the bot's session did that no input can)
//   59 dt 0.0166667
//   59 screen 1024x768               (the window was resized to this during frame 59)
//   59 digest scene=game state=playing ... hash=9f03c1d2aa01b3e4
//   end 3600                         (the frames recorded; always the last line)
struct Replay {
  static constexpr int kFormat = 1;
  // Limits a file from anywhere must stay within.
  static constexpr uint64_t kMaxBytes = 64ull << 20;
  static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 10;  // ten hours
  static constexpr size_t kMaxWord = 1024;  // a key, a text value, a digest field, unescaped
  static constexpr size_t kMaxLine = 1 << 20;
  static constexpr size_t kMaxDigestFields = 64;
  static constexpr float kMaxPosition = 1e6f;

  struct ProfileValue {
    std::string type;  // "int", "float" or "string"
    std::string key;
    std::string value;  // as text: a whole number, a float, or the string itself
    bool operator==(const ProfileValue&) const = default;
  };
  // A digest: named fields (scene, run state, coins, ...) and a hash of the whole scene last,
  // so a desync names what differs.
  struct Digest {
    uint64_t frame = 0;
    std::vector<std::pair<std::string, std::string>> fields;
    bool operator==(const Digest&) const = default;
  };
  struct Event {
    enum class Kind { Input, Session, Dt, Screen };
    uint64_t frame = 0;
    Kind kind = Kind::Input;
    InputEvent input;
    std::string session;        // Session: the event's name
    float dt = 0;               // Dt: the frame's real seconds
    int width = 0, height = 0;  // Screen: the size the screen took during the frame
    bool operator==(const Event&) const = default;
  };

  int format = kFormat;
  std::string build;
  uint64_t seed = 0;
  CalendarDate date;
  int width = 1280, height = 720;
  bool windowPaced = false;  // true: frames were as long as the window made them (dt lines)
  std::vector<ProfileValue> profile;
  std::vector<Event> events;    // by frame, in the order they happened
  std::vector<Digest> digests;  // by frame
  uint64_t frames = 0;

  bool operator==(const Replay&) const = default;
};

struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;  // why not, naming the line: "line 12: ..."
};

// Reads a replay from its text. `build` is the identity this program has: a replay of another
// build, or of another format, is refused with a message saying so.
ReplayRead ParseReplay(std::string_view text, std::string_view build);
// Reads the file at `path`: only a regular file of at most Replay::kMaxBytes is read.
ReplayRead ReadReplayFile(const std::string& path, std::string_view build);

// Text for each part of a replay file, as ParseReplay reads it back.
std::string ReplayHeaderText(const Replay& replay);  // up to and including the pref lines
std::string ReplayEventLine(const Replay::Event& event);
std::string ReplayDigestLine(const Replay::Digest& digest);
std::string ReplayEndLine(uint64_t frames);
// The whole file.
std::string ReplayText(const Replay& replay);

// %-escapes bytes a line cannot hold as they are (space, '%', '=', controls, non-ASCII).
std::string EscapeReplayWord(std::string_view text);

}  // namespace sv

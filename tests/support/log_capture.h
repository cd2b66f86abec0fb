/*
 * Replaces the engine's log sink with one that stores lines in memory, so a test can check what
 * was logged, and builds paths to test data. The constructor keeps the sink it displaced and the
 * destructor puts it back. Nested captures must therefore end in reverse order of creation.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace sv::testing {

// Collects every log line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  // The installed sink captures `this`, and a copy would restore the previous sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  // The lines of `level` that contain every one of `parts`.
  std::vector<std::string> Matching(LogLevel level,
                                    std::initializer_list<std::string_view> parts) const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
      if (l.level != level) continue;
      bool all = true;
      // With no parts, `all` stays true and each line of the level matches.
      for (std::string_view p : parts) all = all && l.text.find(p) != std::string::npos;
      if (all) out.push_back(l.text);
    }
    return out;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

inline std::string TestDataPath(const std::string& relative) {
  return std::string(STARVANE_SOURCE_DIR) + "/tests/data/" + relative;
}

}  // namespace sv::testing

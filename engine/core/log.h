#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace sv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The debug log. Lines go to stderr (or a test's sink) as "[level] text".
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Replaces the stderr sink; an empty sink restores it. Returns the previous sink.
  static Sink SetSink(Sink sink);
  static bool ParseLevel(std::string_view name, LogLevel& out);
};

}  // namespace sv

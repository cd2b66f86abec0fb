/*
 * Writes log lines to one process-wide sink, or to stderr while none is set. The level threshold
 * holds back stderr lines alone; a sink gets them all.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace sv {
namespace {
LogLevel gLevel = LogLevel::Info;
Log::Sink gSink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    default:
      return "off";
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  if (gSink) {
    gSink(level, text);
    return;
  }
  if (level < gLevel) return;
  // The view need not end in a zero byte, so its length bounds the print.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetLevel(LogLevel level) {
  gLevel = level;
}
LogLevel Log::Level() {
  return gLevel;
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(gSink);
  gSink = std::move(sink);
  return old;
}

// Matches the lower-case names exactly, "off" included; on other text `out` keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  for (int i = 0; i <= 4; ++i) {
    if (name == LevelName(static_cast<LogLevel>(i))) {
      out = static_cast<LogLevel>(i);
      return true;
    }
  }
  return false;
}

}  // namespace sv

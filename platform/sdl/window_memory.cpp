/*
 * Keeps the window's size and full-screen flag in a small text file between runs. Read checks and
 * loads the file and hands its text to ParseWindowState, which warns about bad lines and carries
 * on. Note is fed the current state with a time, and writes through Flush only when a change has
 * stayed the same long enough. FormatWindowState and ParseWindowState must agree on the keys.
 */
#include "platform/sdl/window_memory.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/cache/file_bytes.h"
#include "engine/core/log.h"
#include "engine/data/json_pointer.h"

namespace sv {
namespace {

// Far more than the three lines it holds: anything bigger is not ours.
constexpr std::uintmax_t kMostFileBytes = 4096;

// Dropping '\r' lets files with CRLF line ends parse.
std::string_view Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Empty text, "12px" and numbers too big for long long give nothing. A negative number does parse,
// leaving the caller's clamp to deal with it. Reading wider than int lets 5000000000 be clamped
// rather than refused.
std::optional<long long> WholeNumber(std::string_view text) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

}  // namespace

std::string FormatWindowState(const WindowState& state) {
  return "width=" + std::to_string(state.width) + "\nheight=" + std::to_string(state.height) +
         "\nfullscreen=" + (state.fullscreen ? "1" : "0") + "\n";
}

WindowState ParseWindowState(std::string_view text, const std::string& source) {
  WindowState state;
  std::optional<int> width, height;
  auto complain = [&](int line, const std::string& what) {
    Log::Warning("window settings " + source + ", line " + std::to_string(line) + ": " + what);
  };
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline empties the text, which ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    // Without '=' the whole line is the key and the value is empty, so a bare "width" is reported
    // as not a number.
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(eq + 1));
    const std::string shown = "\"" + PrintableText(line.substr(0, 80)) + "\"";
    if (key == "width" || key == "height") {
      const bool isWidth = key == "width";
      std::optional<long long> v = WholeNumber(value);
      if (!v) {
        complain(lineNumber, shown + " is not a whole number of pixels; ignored");
        continue;
      }
      const long long low = isWidth ? kRememberedMinWidth : kRememberedMinHeight;
      long long kept = std::clamp<long long>(*v, low, kRememberedMaxSide);
      if (kept != *v)
        complain(lineNumber, shown + " is outside " + std::to_string(low) + " to " +
                                 std::to_string(kRememberedMaxSide) + "; taken as " +
                                 std::to_string(kept));
      (isWidth ? width : height) = static_cast<int>(kept);
    } else if (key == "fullscreen") {
      if (value == "0" || value == "1") {
        state.fullscreen = value == "1";
      } else {
        complain(lineNumber, shown + " is neither 0 nor 1; ignored");
      }
    } else {
      complain(lineNumber, shown + " is not a window setting; ignored");
    }
  }
  // One side alone is dropped, but a full-screen flag already read is kept.
  if (width && height) {
    state.width = *width;
    state.height = *height;
  } else if (width || height) {
    Log::Warning("window settings " + source + ": a size needs both width and height; ignored");
  }
  return state;
}

std::optional<WindowState> WindowMemory::Read() const {
  std::error_code ec;
  // A missing file gives nothing without a warning, unlike one that is too big or unreadable.
  if (!std::filesystem::exists(file_, ec)) return std::nullopt;
  const std::string name = file_.string();
  std::uintmax_t size = std::filesystem::file_size(file_, ec);
  if (ec || size > kMostFileBytes) {
    Log::Warning("window settings " + name + ": " +
                 (ec ? "cannot tell its size (" + ec.message() + ")"
                     : std::to_string(size) + " bytes is not a window settings file") +
                 "; opening the window as the command line says");
    return std::nullopt;
  }
  std::string bytes, error;
  if (!ReadFileBytes(file_, bytes, error)) {
    Log::Warning("window settings " + name + " cannot be read (" + error +
                 "); opening the window as the command line says");
    return std::nullopt;
  }
  return ParseWindowState(bytes, name);
}

void WindowMemory::Note(const WindowState& now, double seconds) {
  // The first state seen becomes the baseline and is not written.
  if (!written_) {
    written_ = now;
    return;
  }
  // Going back to the last written state cancels a pending change.
  if (now == *written_) {
    pending_.reset();
    return;
  }
  // Each new value restarts the clock, so dragging a window edge writes the settled size rather
  // than every step.
  if (!pending_ || !(*pending_ == now)) {
    pending_ = now;
    pendingSince_ = seconds;
    return;
  }
  // The wait is checked only here, so Note must keep being called while the state is unchanged.
  if (seconds - pendingSince_ >= kSettleSeconds) Flush();
}

// Writes a pending change without waiting for it to settle; with nothing pending it does nothing.
void WindowMemory::Flush() {
  if (!pending_) return;
  WindowState state = *pending_;
  pending_.reset();
  // A failed write is said once, not again every moment for the same window.
  Write(state);
  written_ = state;
}

void WindowMemory::Write(const WindowState& state) {
  std::string error;
  if (!WriteFileAtomically(file_, FormatWindowState(state), error))
    Log::Warning("window settings cannot be written to " + file_.string() + ": " + error);
}

}  // namespace sv
